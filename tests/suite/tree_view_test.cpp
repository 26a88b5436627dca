/*
 * Builds the same four-node tree before each test and checks it through key lookup, the links
 * between nodes, selection and the drawn text. A child is added under the key of a parent that
 * must already be there. The click handler records the keys it receives, which lets a test tell a
 * person's click from a selection set by code.
 */
#include "suite/controls/tree_view.h"

#include <gtest/gtest.h>

#include "suite/base/error.h"

namespace {

using suite::TreeNode;
using suite::TreeView;

// The leaves below a node, depth first, walked by child count, first child and next sibling as
// the mapping lists walk them.
void CollectLeafKeys(TreeView& tree, const std::string& key, std::vector<std::string>& out) {
    TreeNode& node = tree.Node(key);
    if (node.Children() == 0) out.push_back(node.Key);
    // Children are counted from 1, so child i lies i - 1 steps of Next behind the first: under
    // Root, i = 2 takes one step to nd_02. A leaf has none and skips the loop.
    for (int i = 1; i <= node.Children(); ++i) {
        TreeNode* child = node.Child();
        for (int step = 1; step < i; ++step) child = child->Next();
        CollectLeafKeys(tree, child->Key, out);
    }
}

struct TreeTest : ::testing::Test {
    TreeView tree;
    std::vector<std::string> clicks;
    void SetUp() override {
        tree.NodeClick = [&](TreeNode& node) { clicks.push_back(node.Key); };
        tree.Style = 1;
        // Root alone is set expanded; the drawing checks rely on nd_01 staying collapsed.
        tree.AddRoot("Root", "材料分项指标").Expanded = true;
        tree.AddChild("Root", "nd_01", "(01)钢材");
        tree.AddChild("Root", "nd_02", "(02)油料");
        tree.AddChild("nd_01", "nd_0101", "(0101)板材");
    }
};

TEST_F(TreeTest, NodesKeepTheirOrderAndChildren) {
    EXPECT_EQ(tree.Count(), 4);
    TreeNode& root = tree.Node("Root");
    EXPECT_EQ(root.Children(), 2);
    EXPECT_EQ(root.Child()->Key, "nd_01");
    EXPECT_EQ(root.Child()->Next()->Key, "nd_02");
    EXPECT_EQ(root.Child()->Next()->Next(), nullptr);
    EXPECT_EQ(tree.Node("ND_0101").Parent(), &tree.Node("nd_01"));  // keys without regard to case
    std::vector<std::string> leaves;
    CollectLeafKeys(tree, "Root", leaves);
    // nd_0101 comes before nd_02 because the walk finishes everything below nd_01 before it moves
    // to the sibling.
    EXPECT_EQ(leaves, (std::vector<std::string>{"nd_0101", "nd_02"}));
}

TEST_F(TreeTest, MissingAndRepeatedKeysThrow) {
    EXPECT_THROW(tree.Node("nd_09"), suite::Error);
    EXPECT_EQ(tree.Find("nd_09"), nullptr);
    EXPECT_THROW(tree.AddChild("Root", "ND_01", "again"), suite::Error);
    EXPECT_THROW(tree.AddChild("nd_09", "nd_0901", "orphan"), suite::Error);
    // Both refused adds, a key differing only in case and a missing parent, leave the count
    // unchanged.
    EXPECT_EQ(tree.Count(), 4);
}

TEST_F(TreeTest, APersonsClickSelectsAndRaisesTheModulesChoiceDoesNot) {
    EXPECT_EQ(tree.SelectedItem(), nullptr);
    tree.SetSelectedItem(&tree.Node("Root"));
    EXPECT_TRUE(tree.Node("Root").Selected());
    EXPECT_TRUE(clicks.empty());
    tree.UserClick("nd_02");
    EXPECT_EQ(tree.SelectedItem()->Key, "nd_02");
    EXPECT_FALSE(tree.Node("Root").Selected());
    EXPECT_EQ(clicks, (std::vector<std::string>{"nd_02"}));
    EXPECT_THROW(tree.UserClick("nd_09"), suite::Error);
    // The failed click keeps the earlier selection.
    EXPECT_EQ(tree.SelectedItem()->Key, "nd_02");

    std::string screen = tree.Draw();
    EXPECT_NE(screen.find("  *"), std::string::npos);
    EXPECT_NE(screen.find(" +(01)钢材"), std::string::npos);  // collapsed with a child
    EXPECT_EQ(screen.find("板材"), std::string::npos);

    tree.Clear();
    // The selection must go with the nodes, or it would point at one that no longer exists.
    EXPECT_EQ(tree.SelectedItem(), nullptr);
    EXPECT_EQ(tree.Count(), 0);
}

}  // namespace

/*
 * Builds a tree whose nodes all live in one container of the view; the root list, child lists, key
 * map and selection only point into it. An addition checks the key, stores the node, then links it
 * to its siblings and notes its position there, which lets a step to the next sibling index
 * straight into the list. Clear ends every node at once, so pointers kept from before it must not
 * be used.
 */
#include "suite/controls/tree_view.h"

#include <functional>

#include "suite/base/error.h"
#include "suite/base/text.h"

namespace suite {

TreeNode* TreeNode::Next() const {
    const std::vector<TreeNode*>& siblings = parent_ ? parent_->children_ : view_->roots_;
    return position_ + 1 < siblings.size() ? siblings[position_ + 1] : nullptr;
}

bool TreeNode::Selected() const { return view_ && view_->selected_ == this; }

void TreeNode::SetSelected(bool selected) {
    // Deselecting a node that is not the selected one leaves the other node's selection alone.
    if (selected)
        view_->selected_ = this;
    else if (Selected())
        view_->selected_ = nullptr;
}

void TreeView::Clear() {
    nodes_.clear();
    roots_.clear();
    byKey_.clear();
    selected_ = nullptr;
}

namespace {

}  // namespace

TreeNode* TreeView::Find(const std::string& key) {
    auto it = byKey_.find(Lower(key));
    return it == byKey_.end() ? nullptr : it->second;
}

TreeNode& TreeView::Node(const std::string& key) {
    TreeNode* node = Find(key);
    if (!node) throw Error(35601, "找不到节点: " + key);
    return *node;
}

TreeNode& TreeView::Add(TreeNode* parent, const std::string& key, const std::string& text) {
    if (Find(key)) throw Error(35602, "节点关键字重复: " + key);
    TreeNode& node = nodes_.emplace_back();
    node.Key = key;
    node.Text = text;
    node.view_ = this;
    node.parent_ = parent;
    byKey_[Lower(key)] = &node;
    std::vector<TreeNode*>& siblings = parent ? parent->children_ : roots_;
    node.position_ = siblings.size();
    siblings.push_back(&node);
    return node;
}

TreeNode& TreeView::AddRoot(const std::string& key, const std::string& text) { return Add(nullptr, key, text); }

TreeNode& TreeView::AddChild(const std::string& parentKey, const std::string& key, const std::string& text) {
    // Node runs first, so a missing parent throws before anything is stored.
    return Add(&Node(parentKey), key, text);
}

void TreeView::SetSelectedItem(TreeNode* node) { selected_ = node; }

void TreeView::UserClick(const std::string& key) {
    TreeNode& node = Node(key);
    selected_ = &node;
    if (NodeClick) NodeClick(node);
}

std::string TreeView::Draw() const {
    std::string out;
    std::function<void(const TreeNode&, int)> draw = [&](const TreeNode& n, int depth) {
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + (n.Selected() ? "*" : " ") +
               (n.Children() > 0 && !n.Expanded ? "+" : " ") + n.Text + "  [" + n.Key + "]\n";
        // A collapsed node hides its whole subtree; each level indents by two spaces, so depth 2
        // starts after four.
        if (n.Expanded)
            for (TreeNode* c = n.Child(); c; c = c->Next()) draw(*c, depth + 1);
    };
    for (const TreeNode* r : roots_) draw(*r, 0);
    return out;
}

}  // namespace suite

// The tree view: nodes by key in insertion order, each with its children, one selected node and
// the NodeClick event of a person's click. Keys are unique without regard to case; finding a key
// that is not there throws suite::Error, as does adding a key twice or under a missing parent.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace suite {

class TreeView;

class TreeNode {
public:
    std::string Key;
    std::string Text;
    bool Expanded = false;

    int Children() const { return static_cast<int>(children_.size()); }
    TreeNode* Child() const { return children_.empty() ? nullptr : children_.front(); }  // first child
    TreeNode* Next() const;                                                                // next sibling
    TreeNode* Parent() const { return parent_; }
    bool Selected() const;
    void SetSelected(bool selected);

private:
    friend class TreeView;
    TreeView* view_ = nullptr;
    TreeNode* parent_ = nullptr;
    size_t position_ = 0;  // among its siblings
    std::vector<TreeNode*> children_;
};

class TreeView {
public:
    std::function<void(TreeNode&)> NodeClick;
    int Style = 0;  // display setting, kept
    bool Enabled = true;

    void Clear();
    TreeNode& AddRoot(const std::string& key, const std::string& text);
    TreeNode& AddChild(const std::string& parentKey, const std::string& key, const std::string& text);
    TreeNode& Node(const std::string& key);  // throws when missing
    TreeNode* Find(const std::string& key);
    int Count() const { return static_cast<int>(nodes_.size()); }
    const std::vector<TreeNode*>& Roots() const { return roots_; }

    // The module's choice of a node: no event. nullptr clears the selection.
    TreeNode* SelectedItem() const { return selected_; }
    void SetSelectedItem(TreeNode* node);

    // A person clicks a node: it is selected, then NodeClick runs.
    void UserClick(const std::string& key);

    // The tree as indented text; "*" marks the selected node, "+" a collapsed node with children.
    std::string Draw() const;

private:
    friend class TreeNode;
    TreeNode& Add(TreeNode* parent, const std::string& key, const std::string& text);

    std::deque<TreeNode> nodes_;  // node addresses stay valid as nodes are added
    std::vector<TreeNode*> roots_;
    std::map<std::string, TreeNode*> byKey_;  // lower-case key
    TreeNode* selected_ = nullptr;
};

}  // namespace suite

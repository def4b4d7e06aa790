// The tree view: nodes with a text and a data text, in the order added; items of
// other controls (the list view's rows) can be dropped on its nodes.
#pragma once

#include "win/Controls.h"
#include "win/DragDrop.h"

#include <commctrl.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace vcl {

class TTreeView;
class TTreeNodes;

class TTreeNode {
  public:
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    TTreeView* TreeView() const { return &tree_; }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    // What the program keeps with the node (a section's reference ...).
    const std::string& Data() const { return data_; }
    void SetData(const std::string& data) { data_ = data; }

    TTreeNode* Parent() const { return parent_; }
    // 0 for a node at the top.
    int Level() const;
    // Place among the nodes of the same parent.
    int Index() const;
    int Count() const { return static_cast<int>(children_.size()); }
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node of the whole tree, children first.
    TTreeNode* GetNext() const;

    bool Selected() const;
    // Fires the tree's OnChange when the selection changes.
    void SetSelected(bool selected);
    bool Expanded() const;
    void Expand(bool recurse);
    void Collapse(bool recurse);
    void MakeVisible();
    // Takes the node and its children out of the tree and frees them.
    void Delete();
    HTREEITEM ItemId() const { return id_; }

  private:
    friend class TTreeNodes;
    friend class TTreeView;
    TTreeNode(TTreeView& tree, TTreeNode* parent, std::string text)
        : tree_(tree), parent_(parent), text_(std::move(text)) {}
    std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;

    TTreeView& tree_;
    TTreeNode* parent_;
    HTREEITEM id_ = nullptr;
    std::string text_, data_;
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

class TTreeNodes {
  public:
    // A new last node at the level of the sibling (the top level for nullptr).
    TTreeNode* Add(TTreeNode* sibling, const std::string& text);
    // A new last child of the parent (a top-level node for nullptr).
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    void Delete(TTreeNode* node);
    // Removes every node without OnChange.
    void Clear();
    // Nodes of the whole tree.
    int Count() const { return static_cast<int>(byId_.size()); }
    // The node at that place of the whole tree, children first.
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstNode() const { return top_.empty() ? nullptr : top_.front().get(); }
    // The node of a system item; nullptr when it is none of this tree's.
    TTreeNode* Find(HTREEITEM id) const;
    void BeginUpdate();
    void EndUpdate();

  private:
    friend class TTreeNode;
    friend class TTreeView;
    explicit TTreeNodes(TTreeView& tree) : tree_(tree) {}
    TTreeNode* Insert(TTreeNode* parent, const std::string& text);
    void Forget(TTreeNode& node);

    TTreeView& tree_;
    std::vector<std::unique_ptr<TTreeNode>> top_;
    std::unordered_map<HTREEITEM, TTreeNode*> byId_;
    int updating_ = 0;
};

using TTVChangedEvent = std::function<void(TObject* sender, TTreeNode* node)>;

class TTreeView : public TControl, public TDropTarget {
  public:
    explicit TTreeView(TControl* parent);
    ~TTreeView() override;

    TTreeNodes& Items() { return items_; }
    TTreeNode* Selected() const;
    // Fires OnChange when the selection changes.
    void SetSelected(TTreeNode* node);
    // The node whose text or picture lies under the point (client coordinates).
    TTreeNode* GetNodeAt(int x, int y) const;
    // The node shown as the place of a drop while items are dragged over it.
    TTreeNode* DropTarget() const;
    void FullExpand();
    void FullCollapse();
    // Captions are never edited in place here.
    bool ReadOnly() const { return true; }
    void SetReadOnly(bool) {}
    bool IsEditing() const { return false; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    int Indent() const;
    void SetIndent(int pixels);

    // A node became the selected one (also by the keyboard, and when the selected
    // node was deleted).
    TTVChangedEvent OnChange;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

    bool DragOver(TObject* source, POINT at, TDragState state) override;
    void DragDrop(TObject* source, POINT at) override;

  protected:
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool WantsChars() const override { return true; }

  private:
    friend class TTreeNode;
    friend class TTreeNodes;
    void SetDropTarget(TTreeNode* node);

    TTreeNodes items_;
    bool hideSelection_ = true;
    bool clearing_ = false;
    TTreeNode* dropTarget_ = nullptr;
};

} // namespace vcl

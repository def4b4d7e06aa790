/*
 * Wraps the system tree-view control. Each TTreeNode mirrors one system item through its id_ and
 * is owned by a unique_ptr, either in its parent's children_ or in the top_ list of TTreeNodes.
 * TTreeNodes also keeps byId_, a map from system id back to node, which notifications and hit
 * tests use to turn an HTREEITEM into a node. Selection, expansion and indent are read from or
 * sent to the window rather than stored. The drop-target highlight is the exception: TTreeView
 * tracks it itself in dropTarget_.
 */
#include "win/TreeViews.h"

#include <algorithm>

namespace vcl {

// ---- TTreeNode ----

std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const {
    // Root-level nodes have no parent_, so their siblings are the tree's top_ list.
    return parent_ ? parent_->children_ : tree_.items_.top_;
}

void TTreeNode::SetText(const std::string& text) {
    text_ = text;
    TVITEMA item{};
    item.mask = TVIF_TEXT;
    item.hItem = id_;
    // Points at text_, which already holds the new string, so the text stays valid for the
    // duration of the send.
    item.pszText = const_cast<char*>(text_.c_str());
    SendMessageA(tree_.Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

int TTreeNode::Level() const {
    int level = 0;
    // Counts ancestors: a root-level node is level 0 and its child is level 1.
    for (TTreeNode* node = parent_; node; node = node->parent_)
        ++level;
    return level;
}

int TTreeNode::Index() const {
    // Linear search of the owning list; -1 is returned only if the node is absent from it.
    const auto& siblings = Siblings();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return children_[static_cast<size_t>(index)].get();
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& siblings = Siblings();
    int index = Index();
    // For the last sibling, index + 1 equals the size, giving nullptr; with 3 siblings, index 2
    // gives 3 < 3, which is false.
    return index + 1 < static_cast<int>(siblings.size()) ? siblings[static_cast<size_t>(index) + 1].get()
                                                         : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    int index = Index();
    return index > 0 ? Siblings()[static_cast<size_t>(index) - 1].get() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
    // Pre-order step: the first child if there is one, else the next sibling of this node or of
    // the nearest ancestor that has one; after the last node this returns nullptr.
    if (!children_.empty()) return children_.front().get();
    for (const TTreeNode* node = this; node; node = node->parent_)
        if (TTreeNode* next = node->GetNextSibling()) return next;
    return nullptr;
}

bool TTreeNode::Selected() const {
    // Without a window this is false, so asking never creates a handle.
    return tree_.HandleAllocated() &&
           reinterpret_cast<HTREEITEM>(SendMessageA(tree_.Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0)) == id_;
}

void TTreeNode::SetSelected(bool selected) {
    // Deselecting sends a null caret only when this node holds it, so deselecting an unselected
    // node leaves the current selection alone.
    if (selected)
        SendMessageA(tree_.Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(id_));
    else if (Selected())
        SendMessageA(tree_.Handle(), TVM_SELECTITEM, TVGN_CARET, 0);
}

bool TTreeNode::Expanded() const {
    return SendMessageA(tree_.Handle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(id_), TVIS_EXPANDED) &
           TVIS_EXPANDED;
}

void TTreeNode::Expand(bool recurse) {
    SendMessageA(tree_.Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(id_));
    // Recursion expands every descendant, including ones under collapsed nodes.
    if (recurse)
        for (auto& child : children_)
            child->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
    SendMessageA(tree_.Handle(), TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(id_));
    if (recurse)
        for (auto& child : children_)
            child->Collapse(true);
}

void TTreeNode::MakeVisible() {
    SendMessageA(tree_.Handle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(id_));
}

void TTreeNode::Delete() {
    // Goes through TTreeNodes so the map and the owner list stay in step; the node is destroyed by
    // this call, so nothing may touch it afterwards.
    tree_.items_.Delete(this);
}

// ---- TTreeNodes ----

TTreeNode* TTreeNodes::Insert(TTreeNode* parent, const std::string& text) {
    // The unique_ptr owns the node until it is pushed, so if the insert throws, the node is freed.
    std::unique_ptr<TTreeNode> node(new TTreeNode(tree_, parent, text));
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent ? parent->id_ : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(node->text_.c_str());
    // The node pointer travels with the system item as its item data.
    insert.item.lParam = reinterpret_cast<LPARAM>(node.get());
    auto id = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree_.Handle(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    if (!id) throw Exception("Cannot insert a tree node");
    node->id_ = id;
    byId_[id] = node.get();
    // Appending matches TVI_LAST, so list order equals display order under each parent.
    auto& siblings = parent ? parent->children_ : top_;
    siblings.push_back(std::move(node));
    return siblings.back().get();
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
    // Gives the new node the same parent as sibling and places it last among them; a null sibling
    // adds it at root level.
    return Insert(sibling ? sibling->parent_ : nullptr, text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    return Insert(parent, text);
}

void TTreeNodes::Forget(TTreeNode& node) {
    // The system removes an item's children with it, so the whole subtree leaves the map, and the
    // drop target is cleared if it was anywhere in that subtree.
    byId_.erase(node.id_);
    if (tree_.dropTarget_ == &node) tree_.dropTarget_ = nullptr;
    for (auto& child : node.children_)
        Forget(*child);
}

void TTreeNodes::Delete(TTreeNode* node) {
    if (!node) return;
    // The tree may select another node (OnChange) while this one still exists.
    SendMessageA(tree_.Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node->id_));
    Forget(*node);
    auto& siblings = node->Siblings();
    // Erasing the owning pointer destroys the node and its whole subtree.
    siblings.erase(
        std::find_if(siblings.begin(), siblings.end(), [node](const auto& p) { return p.get() == node; }));
}

void TTreeNodes::Clear() {
    // clearing_ makes Notify ignore selection changes while the system deletes every item and the
    // map still holds them.
    tree_.clearing_ = true;
    SendMessageA(tree_.Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    tree_.clearing_ = false;
    byId_.clear();
    top_.clear();
    tree_.dropTarget_ = nullptr;
}

TTreeNode* TTreeNodes::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    // Counts in pre-order across all levels: with root A holding child B, followed by root C,
    // index 2 is C; the cost grows with index.
    TTreeNode* node = GetFirstNode();
    for (int i = 0; i < index; ++i)
        node = node->GetNext();
    return node;
}

TTreeNode* TTreeNodes::Find(HTREEITEM id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void TTreeNodes::BeginUpdate() {
    // Nesting counter: only the outermost BeginUpdate turns redraw off. After Begin, Begin, End
    // the count is 1 and redraw stays off.
    if (updating_++ == 0) SendMessageA(tree_.Handle(), WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate() {
    // A surplus EndUpdate at zero is ignored; the last one turns redraw back on and repaints the
    // whole control to show changes made in between.
    if (updating_ == 0 || --updating_ > 0) return;
    SendMessageA(tree_.Handle(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_.Handle(), nullptr, TRUE);
}

// ---- TTreeView ----

TTreeView::TTreeView(TControl* parent) : TControl(parent, parent), items_(*this) {
    width_ = 121;
    height_ = 97;
    tabStop_ = true;
    parentColor_ = false;
    color_ = clWindow;
    // Creating the window here lets nodes be inserted right after construction.
    CreateHandle();
}

TTreeView::~TTreeView() = default;

void TTreeView::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = WC_TREEVIEWA;
    params.SystemClass = true;
    params.Style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP |
                    (hideSelection_ ? 0 : TVS_SHOWSELALWAYS);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TTreeView::SetHideSelection(bool value) {
    hideSelection_ = value;
    // Clears the bit, then sets it again only when the selection should stay visible, matching
    // CreateParams.
    LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(TVS_SHOWSELALWAYS);
    SetWindowLongPtrA(Handle(), GWL_STYLE, style | (value ? 0 : TVS_SHOWSELALWAYS));
    Invalidate();
}

int TTreeView::Indent() const {
    // Returns 0 without a window instead of creating one.
    return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, TVM_GETINDENT, 0, 0)) : 0;
}

void TTreeView::SetIndent(int pixels) {
    SendMessageA(Handle(), TVM_SETINDENT, static_cast<WPARAM>(pixels), 0);
}

TTreeNode* TTreeView::Selected() const {
    if (!hwnd_) return nullptr;
    return items_.Find(reinterpret_cast<HTREEITEM>(SendMessageA(hwnd_, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

void TTreeView::SetSelected(TTreeNode* node) {
    SendMessageA(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node ? node->id_ : nullptr));
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const {
    if (!hwnd_) return nullptr;
    TVHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    SendMessageA(hwnd_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return (hit.flags & TVHT_ONITEM) ? items_.Find(hit.hItem) : nullptr;
}

TTreeNode* TTreeView::DropTarget() const {
    return dropTarget_;
}

// Through the item's state: the system's drop selection cannot be taken away again.
void TTreeView::SetDropTarget(TTreeNode* node) {
    // On the first send, state is still zero, which removes the highlight from the old target.
    if (node == dropTarget_) return;
    TVITEMA item{};
    item.mask = TVIF_STATE;
    item.stateMask = TVIS_DROPHILITED;
    if (dropTarget_) {
        item.hItem = dropTarget_->id_;
        SendMessageA(Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    dropTarget_ = node;
    if (node) {
        item.hItem = node->id_;
        item.state = TVIS_DROPHILITED;
        SendMessageA(Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void TTreeView::FullExpand() {
    for (auto& node : items_.top_)
        node->Expand(true);
}

void TTreeView::FullCollapse() {
    for (auto& node : items_.top_)
        node->Collapse(true);
}

bool TTreeView::DragOver(TObject* source, POINT at, TDragState state) {
    POINT client = ScreenToClient(at);
    // Accepts by default only when a handler is assigned; the handler may change accept.
    bool accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, source, client.x, client.y, state, accept);
    // On leaving, the highlight is removed whatever the handler decided.
    if (state == dsDragLeave) accept = false;
    SetDropTarget(accept ? GetNodeAt(client.x, client.y) : nullptr);
    return accept;
}

void TTreeView::DragDrop(TObject* source, POINT at) {
    // The highlight is gone before OnDragDrop runs.
    SetDropTarget(nullptr);
    POINT client = ScreenToClient(at);
    if (OnDragDrop) OnDragDrop(this, source, client.x, client.y);
}

bool TTreeView::Notify(UINT message, WPARAM, LPARAM lParam, LRESULT&) {
    if (message != WM_NOTIFY) return false;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    switch (header->code) {
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW: {
        // Both text variants are handled the same way; while Clear is running, the event is
        // swallowed.
        if (clearing_) return true;
        // Find gives nullptr when the new item is not in the map, which OnChange receives as is.
        TTreeNode* node = items_.Find(reinterpret_cast<NMTREEVIEWA*>(lParam)->itemNew.hItem);
        if (OnChange) OnChange(this, node);
        return true;
    }
    case NM_CLICK:
        Click();
        return true;
    case NM_DBLCLK:
        if (OnDblClick) OnDblClick(this);
        return true;
    default:
        return false;
    }
}

} // namespace vcl

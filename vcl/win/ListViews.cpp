/*
 * Implements a list view over the system control while keeping the items, sub-items and columns in
 * C++ objects, and answers the control's display requests (LVN_GETDISPINFO) from them instead of
 * storing text in the control. Items live in TListItems as unique_ptrs whose index_ Renumber keeps
 * equal to their vector position. Normal rows point back to their item through lParam; in
 * owner-data mode the control holds only a row count. In that mode each change to the item list
 * first snapshots selection and focus into remap_ (BeginRemap), queries answer from the snapshot,
 * and CommitRemap later resets the count and restores the states, waiting until the last
 * EndUpdate. changingItems_ silences OnChange and OnSelectItem while the view changes states
 * itself; Notify turns control notifications into events, and WndProc drives a mouse drag to
 * TDropTarget controls.
 */
#include "win/ListViews.h"

#include "rtl/Strings.h"
#include "win/ImgList.h"

#include <algorithm>

namespace vcl {

// Sub-items kept in the item; every change redraws the row.
class TSubItems : public TStrings {
  public:
    // Every change goes through Changed, which redraws the owning item's row and reports ctText.
    explicit TSubItems(TListItem& item) : item_(item) {}
    int Count() const override { return static_cast<int>(lines_.size()); }
    std::string Get(int index) const override {
        CheckIndex(index, Count());
        return lines_[static_cast<size_t>(index)];
    }
    void Put(int index, const std::string& text) override {
        CheckIndex(index, Count());
        lines_[static_cast<size_t>(index)] = text;
        Changed();
    }
    void Insert(int index, const std::string& text) override {
        // The bound is Count() + 1, so inserting at the end is allowed.
        CheckIndex(index, Count() + 1);
        lines_.insert(lines_.begin() + index, text);
        Changed();
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        lines_.erase(lines_.begin() + index);
        Changed();
    }
    void Clear() override {
        lines_.clear();
        Changed();
    }
    // Unlike Get, it returns nullptr for an out-of-range index instead of raising, so a column
    // with no sub-item shows empty text.
    const std::string* Find(int index) const {
        return index >= 0 && index < Count() ? &lines_[static_cast<size_t>(index)] : nullptr;
    }

  private:
    void Changed();
    TListItem& item_;
    std::vector<std::string> lines_;
};

namespace {

// Stable, bottom-up: every merge step compares two elements and moves one, so
// any answers of the comparison, even contradicting ones, end in a permutation.
void MergeSort(std::vector<size_t>& order, const std::function<int(size_t, size_t)>& compare) {
    size_t n = order.size();
    std::vector<size_t> merged(n);
    // Runs of width 1, 2, 4 and so on are merged in passes; for n = 5 the passes merge
    // {0,1}{2,3}{4}, then [0,4) with [4,5) as a lone run, then [0,4) with [4,5).
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // mid and hi are clamped to n, so a short or unpaired last run is copied straight
            // through.
            size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                merged[k++] = compare(order[i], order[j]) > 0 ? order[j++] : order[i++];
            while (i < mid)
                merged[k++] = order[i++];
            while (j < hi)
                merged[k++] = order[j++];
        }
        // Each pass writes every slot of merged, so the old order can serve as the scratch vector
        // for the next pass.
        order.swap(merged);
    }
}

int CALLBACK CompareByIndex(LPARAM a, LPARAM b, LPARAM) {
    // index_ already holds each item's new position, so subtracting positions makes the control's
    // rows take the same order as items_.
    return reinterpret_cast<TListItem*>(a)->Index() - reinterpret_cast<TListItem*>(b)->Index();
}

bool SameFont(TFont& a, TFont& b) {
    // Compares the fields that make up a font handle's cache key; colour goes to the control
    // through clrText instead.
    return a.Name() == b.Name() && a.Height() == b.Height() && a.Style() == b.Style() &&
           a.Charset() == b.Charset();
}

} // namespace

// ---- TListColumn, TListColumns ----

void TListColumn::Apply() {
    HWND wnd = view_.Handle();
    // With no window only the fields are kept, and AfterRecreate sends them once a window exists.
    if (!wnd) return;
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = const_cast<char*>(caption_.c_str());
    column.cx = width_;
    column.fmt = alignment_ == taRightJustify ? LVCFMT_RIGHT
                 : alignment_ == taCenter     ? LVCFMT_CENTER
                                              : LVCFMT_LEFT;
    SendMessageA(wnd, LVM_SETCOLUMNA, static_cast<WPARAM>(index_), reinterpret_cast<LPARAM>(&column));
}

void TListColumn::SetCaption(const std::string& caption) {
    caption_ = caption;
    Apply();
}

int TListColumn::Width() const {
    // hwnd_ is read directly, so with no window the stored width is answered.
    HWND wnd = view_.hwnd_;
    // With a window the live width is answered, which includes a divider the user dragged.
    return wnd ? static_cast<int>(SendMessageA(wnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index_), 0))
               : width_;
}

void TListColumn::SetWidth(int width) {
    width_ = width;
    if (HWND wnd = view_.Handle()) SendMessageA(wnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index_), width);
}

void TListColumn::SetAlignment(TAlignment alignment) {
    // Apply sends width_, so the live width is captured first; otherwise a width the user dragged
    // would be reset.
    width_ = Width();
    alignment_ = alignment;
    Apply();
}

TListColumn* TListColumns::Add() {
    // The new column goes at the end, so its index is the old count.
    int index = Count();
    columns_.push_back(std::unique_ptr<TListColumn>(new TListColumn(view_, index)));
    TListColumn* column = columns_.back().get();
    LVCOLUMNA info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    // The column starts with an empty caption and left alignment; the setters fill it in
    // afterwards.
    info.pszText = const_cast<char*>("");
    info.cx = column->width_;
    info.fmt = LVCFMT_LEFT;
    SendMessageA(view_.Handle(), LVM_INSERTCOLUMNA, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&info));
    return column;
}

TListColumn* TListColumns::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return columns_[static_cast<size_t>(index)].get();
}

void TListColumns::Clear() {
    // Deleting from the last column down keeps the lower indexes valid for each LVM_DELETECOLUMN.
    for (int i = Count() - 1; i >= 0; --i)
        SendMessageA(view_.Handle(), LVM_DELETECOLUMN, static_cast<WPARAM>(i), 0);
    columns_.clear();
}

// ---- TListItem ----

void TSubItems::Changed() {
    // Redraw comes first so the row shows the new text before OnChange handlers run.
    item_.Redraw();
    item_.Changed(ctText);
}

TListItem::TListItem(TListView& view) : view_(view), subItems_(std::make_unique<TSubItems>(*this)) {}

TListItem::~TListItem() = default;

void TListItem::Redraw() {
    // Skipped during BeginUpdate, since WM_SETREDRAW is off then and the last EndUpdate repaints
    // everything; the item's index is passed as both the first and the last row.
    if (view_.hwnd_ && !view_.items_.updating_)
        SendMessageA(view_.hwnd_, LVM_REDRAWITEMS, static_cast<WPARAM>(index_), index_);
}

void TListItem::Changed(TItemChange change) {
    // changingItems_ keeps bulk state changes made by the view itself from reaching OnChange.
    if (view_.OnChange && !view_.changingItems_) view_.OnChange(&view_, this, change);
}

void TListItem::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Redraw();
    Changed(ctText);
}

void TListItem::SetImageIndex(int index) {
    if (index == imageIndex_) return;
    imageIndex_ = index;
    Redraw();
    Changed(ctImage);
}

bool TListItem::Selected() const {
    // While a remap is pending the control's rows no longer match items_, so the answer comes from
    // the snapshot.
    if (view_.remap_.active) {
        const auto& set = view_.remap_.selected;
        return std::find(set.begin(), set.end(), this) != set.end();
    }
    return view_.hwnd_ &&
           (SendMessageA(view_.hwnd_, LVM_GETITEMSTATE, static_cast<WPARAM>(index_), LVIS_SELECTED) &
            LVIS_SELECTED);
}

void TListItem::SetSelected(bool selected) {
    if (view_.remap_.active) {
        const bool was = Selected();
        if (was == selected) return;
        auto& set = view_.remap_.selected;
        if (selected) {
            // In single-select mode the new item replaces the whole set.
            if (!view_.multiSelect_) set.clear();
            set.push_back(this);
        } else {
            set.erase(std::remove(set.begin(), set.end(), this), set.end());
        }
        // Inside a remap the control does not report the change, so the view fires the event here.
        view_.FireStateChange(this, was, selected);
        return;
    }
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED;
    state.state = selected ? LVIS_SELECTED : 0;
    // Outside a remap the control reports the change through LVN_ITEMCHANGED, which Notify turns
    // into events.
    SendMessageA(view_.Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(index_),
                 reinterpret_cast<LPARAM>(&state));
}

bool TListItem::Focused() const {
    if (view_.remap_.active) return view_.remap_.focused == this;
    return view_.hwnd_ &&
           (SendMessageA(view_.hwnd_, LVM_GETITEMSTATE, static_cast<WPARAM>(index_), LVIS_FOCUSED) &
            LVIS_FOCUSED);
}

void TListItem::SetFocused(bool focused) {
    if (view_.remap_.active) {
        if (focused == Focused()) return;
        // Unfocusing the focused item leaves no item focused.
        view_.remap_.focused = focused ? this : nullptr;
        Changed(ctState);
        return;
    }
    LVITEMA state{};
    state.stateMask = LVIS_FOCUSED;
    state.state = focused ? LVIS_FOCUSED : 0;
    SendMessageA(view_.Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(index_),
                 reinterpret_cast<LPARAM>(&state));
}

bool TListItem::Checked() const {
    if (!view_.hwnd_) return false;
    LRESULT state =
        SendMessageA(view_.hwnd_, LVM_GETITEMSTATE, static_cast<WPARAM>(index_), LVIS_STATEIMAGEMASK);
    // The state image index sits in bits 12 to 15; with checkboxes, 1 is unchecked and 2 is
    // checked, matching what SetChecked writes.
    return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

void TListItem::SetChecked(bool checked) {
    LVITEMA state{};
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    SendMessageA(view_.Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(index_),
                 reinterpret_cast<LPARAM>(&state));
}

void TListItem::MakeVisible(bool partialOk) {
    // A pending remap is committed first, so index_ names the same row in the control.
    view_.CommitRemap();
    SendMessageA(view_.Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(index_), partialOk);
}

void TListItem::Delete() {
    // This item is destroyed by the call, so nothing of it may be touched afterwards.
    view_.items_.Delete(index_);
}

// ---- TListItems ----

void TListItems::Renumber(size_t from) {
    // Earlier positions keep their indexes, so only the tail from the changed position on is
    // renumbered.
    for (size_t i = from; i < items_.size(); ++i)
        items_[i]->index_ = static_cast<int>(i);
}

TListItem* TListItems::Insert(int index) {
    // Index == Count() appends the item.
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    auto owned = std::unique_ptr<TListItem>(new TListItem(view_));
    TListItem* item = owned.get();
    // Owner data: the control holds only a count, so no row is inserted; the snapshot keeps
    // selection on the same objects while their indexes shift.
    if (view_.ownerData_) {
        view_.BeginRemap();
        items_.insert(items_.begin() + index, std::move(owned));
        Renumber(static_cast<size_t>(index));
        view_.EndRemap();
        return item;
    }
    items_.insert(items_.begin() + index, std::move(owned));
    Renumber(static_cast<size_t>(index));
    LVITEMA info{};
    info.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    info.iItem = index;
    info.pszText = LPSTR_TEXTCALLBACKA;
    info.iImage = I_IMAGECALLBACK;
    info.lParam = reinterpret_cast<LPARAM>(item);
    // The control should answer the requested index; otherwise the item is taken out again, so
    // items_ and the control stay the same length, and the insert throws.
    if (SendMessageA(view_.Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&info)) != index) {
        items_.erase(items_.begin() + index);
        Renumber(static_cast<size_t>(index));
        throw Exception("Cannot insert a list view item");
    }
    return item;
}

void TListItems::Delete(int index) {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    if (view_.ownerData_) {
        view_.BeginRemap();
        TListItem* item = items_[static_cast<size_t>(index)].get();
        // As the control does for its own rows: the row is unselected before it goes.
        const bool wasSelected = item->Selected(), wasFocused = item->Focused();
        auto& set = view_.remap_.selected;
        set.erase(std::remove(set.begin(), set.end(), item), set.end());
        if (wasFocused) view_.remap_.focused = nullptr;
        // A row that was only focused has wasSelected false, so it gets ctState without
        // OnSelectItem.
        if (wasSelected || wasFocused) view_.FireStateChange(item, wasSelected, false);
        items_.erase(
            std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; }));
        // Everything is renumbered from 0.
        Renumber(0);
        view_.EndRemap();
        return;
    }
    SendMessageA(view_.Handle(), LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
    items_.erase(items_.begin() + index);
    Renumber(static_cast<size_t>(index));
}

void TListItems::Clear() {
    // While this is set, notifications raised by the clear fire no events; items_ is emptied only
    // afterwards, so those notifications can still resolve their items.
    view_.changingItems_ = true;
    if (view_.ownerData_) {
        // A pending remap is dropped instead of committed, because nothing is left to restore.
        view_.remap_.active = false;
        view_.remap_.selected.clear();
        view_.remap_.focused = nullptr;
        // Index -1 applies the state to every row.
        view_.SetControlState(-1, LVIS_SELECTED | LVIS_FOCUSED, 0);
        SendMessageA(view_.Handle(), LVM_SETITEMCOUNT, 0, 0);
    } else {
        SendMessageA(view_.Handle(), LVM_DELETEALLITEMS, 0, 0);
    }
    view_.changingItems_ = false;
    items_.clear();
}

TListItem* TListItems::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)].get();
}

void TListItems::BeginUpdate() {
    // Calls nest, and only the outermost turns redrawing off.
    if (updating_++ == 0) SendMessageA(view_.Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate() {
    // An unmatched EndUpdate is ignored; only the last one commits the remap, turns redrawing back
    // on and repaints.
    if (updating_ == 0 || --updating_ > 0) return;
    view_.CommitRemap();
    SendMessageA(view_.Handle(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view_.Handle(), nullptr, TRUE);
}

// ---- TListView ----

TListView::TListView(TControl* parent) : TControl(parent, parent), columns_(*this), items_(*this) {
    width_ = 250;
    height_ = 150;
    tabStop_ = true;
    parentColor_ = false;
    color_ = clWindow;
    // The window exists from construction on, so the extended styles can be applied at once.
    CreateHandle();
    ApplyExtendedStyle();
}

TListView::~TListView() {
    // Ends a running drag, so capture is released and the target gets a leave.
    EndDrag();
}

void TListView::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = WC_LISTVIEWA;
    params.SystemClass = true;
    // viewStyle_ indexes this table directly, so its values are read as 0 to 3 in this order.
    static const DWORD styles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    // Properties whose false value needs a style flag are inverted; for example, multiSelect_
    // false adds LVS_SINGLESEL.
    params.Style |= styles[viewStyle_] | LVS_SHAREIMAGELISTS | (ownerData_ ? LVS_OWNERDATA : 0) |
                    (multiSelect_ ? 0 : LVS_SINGLESEL) | (hideSelection_ ? 0 : LVS_SHOWSELALWAYS) |
                    (columnClick_ ? 0 : LVS_NOSORTHEADER) | (showColumnHeaders_ ? 0 : LVS_NOCOLUMNHEADER);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TListView::UpdateStyle() {
    if (!hwnd_) return;
    TCreateParams params;
    CreateParams(params);
    // Only the bits these properties own are replaced; LVS_OWNERDATA is not among them, and
    // SetOwnerData recreates the window instead.
    const DWORD ours =
        LVS_TYPEMASK | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_NOCOLUMNHEADER;
    LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(ours);
    SetWindowLongPtrA(hwnd_, GWL_STYLE, style | static_cast<LONG_PTR>(params.Style & ours));
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TListView::ApplyExtendedStyle() {
    if (!hwnd_) return;
    // The mask limits the change to the three bits these properties own.
    DWORD mask = LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES;
    DWORD value = (rowSelect_ ? LVS_EX_FULLROWSELECT : 0) | (checkboxes_ ? LVS_EX_CHECKBOXES : 0) |
                  (gridLines_ ? LVS_EX_GRIDLINES : 0);
    SendMessageA(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, mask, value);
}

void TListView::SetOwnerData(bool value) {
    if (value == ownerData_) return;
    ownerData_ = value;
    // Any pending remap is dropped; AfterRecreate gives the new window the count.
    remap_.active = false;
    RecreateWnd();
}

// The new window gets everything the old one had.
void TListView::AfterRecreate() {
    ApplyExtendedStyle();
    // Sent again because the image list belongs to the old window.
    if (smallImages_) SetSmallImages(smallImages_);
    for (const auto& column : columns_.columns_) {
        LVCOLUMNA info{};
        info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        info.pszText = const_cast<char*>(column->caption_.c_str());
        info.cx = column->width_;
        info.fmt = column->alignment_ == taRightJustify ? LVCFMT_RIGHT
                   : column->alignment_ == taCenter     ? LVCFMT_CENTER
                                                        : LVCFMT_LEFT;
        SendMessageA(hwnd_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column->index_),
                     reinterpret_cast<LPARAM>(&info));
    }
    // Owner-data rows exist only as a count.
    if (ownerData_) {
        SendMessageA(hwnd_, LVM_SETITEMCOUNT, static_cast<WPARAM>(items_.Count()), 0);
        return;
    }
    // Rows are inserted again in order, with callback text and image, so the new window asks for
    // their display data.
    for (const auto& item : items_.items_) {
        LVITEMA info{};
        info.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        info.iItem = item->index_;
        info.pszText = LPSTR_TEXTCALLBACKA;
        info.iImage = I_IMAGECALLBACK;
        info.lParam = reinterpret_cast<LPARAM>(item.get());
        SendMessageA(hwnd_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

// An index of -1 sets the state on every row.
void TListView::SetControlState(int index, UINT mask, UINT state) {
    LVITEMA info{};
    info.stateMask = mask;
    info.state = state;
    SendMessageA(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

std::vector<TListItem*> TListView::SelectedItems() const {
    std::vector<TListItem*> list;
    if (remap_.active) {
        list = remap_.selected;
        // The snapshot holds selection in the order it was made; sorting by index_ gives row
        // order, as the control's walk does.
        std::sort(list.begin(), list.end(), [](TListItem* a, TListItem* b) { return a->index_ < b->index_; });
        return list;
    }
    if (!hwnd_) return list;
    // LVM_GETNEXTITEM from -1 starts before the first row, and each answer becomes the start of
    // the next query until -1.
    for (int i = -1;;) {
        i = static_cast<int>(SendMessageA(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED));
        // The walk also stops at an index beyond items_, which happens while the control's count
        // differs from ours.
        if (i < 0 || i >= items_.Count()) break;
        list.push_back(items_.items_[static_cast<size_t>(i)].get());
    }
    return list;
}

void TListView::FireStateChange(TListItem* item, bool wasSelected, bool selected) {
    // knownSelected_ is updated even when events are silenced, so ReportSelectionChanges compares
    // against the latest state.
    item->knownSelected_ = selected;
    if (changingItems_) return;
    // OnSelectItem fires only for a real selection change; a focus-only change still reports
    // ctState.
    if (OnSelectItem && wasSelected != selected) OnSelectItem(this, item, selected);
    item->Changed(ctState);
}

// Owner data: the control reported a change of many rows at once (the user's
// move to another row unselects the others); each row that changed is told.
void TListView::ReportSelectionChanges() {
    std::vector<char> now(items_.items_.size());
    // One flag per item for the current selection, compared below with each item's knownSelected_.
    for (TListItem* item : SelectedItems()) now[static_cast<size_t>(item->index_)] = 1;
    for (size_t i = 0; i < now.size() && i < items_.items_.size(); ++i) {
        TListItem* item = items_.items_[i].get();
        if (item->knownSelected_ != (now[i] != 0)) FireStateChange(item, item->knownSelected_, now[i] != 0);
    }
}

void TListView::BeginRemap() {
    if (remap_.active) return;
    // The snapshot is taken while the control's rows still match items_; a second BeginRemap
    // before the commit keeps the first snapshot.
    remap_.selected = SelectedItems();
    remap_.focused = nullptr;
    if (hwnd_) {
        int i = static_cast<int>(SendMessageA(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        if (i >= 0 && i < items_.Count()) remap_.focused = items_.items_[static_cast<size_t>(i)].get();
    }
    remap_.active = true;
}

void TListView::EndRemap() {
    // During BeginUpdate the commit waits for the last EndUpdate, so a batch of inserts or deletes
    // resets the control once.
    if (!items_.updating_) CommitRemap();
}

void TListView::CommitRemap() {
    if (!remap_.active) return;
    // Cleared first, so queries go back to the control while the states are restored.
    remap_.active = false;
    // The outer value is saved and restored, so a commit nested inside a silenced operation keeps
    // it silenced.
    const bool changing = changingItems_;
    changingItems_ = true; // the rows keep their states: nothing to report
    // All states are cleared before the count changes, so rows whose item moved keep no stale
    // selection.
    SetControlState(-1, LVIS_SELECTED | LVIS_FOCUSED, 0);
    // LVSICF_NOSCROLL keeps the scroll position when the count changes.
    SendMessageA(Handle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(items_.Count()), LVSICF_NOSCROLL);
    for (TListItem* item : remap_.selected)
        SetControlState(item->index_, LVIS_SELECTED, LVIS_SELECTED);
    if (remap_.focused) SetControlState(remap_.focused->index_, LVIS_FOCUSED, LVIS_FOCUSED);
    changingItems_ = changing;
    remap_.selected.clear();
    remap_.focused = nullptr;
    if (!items_.updating_) InvalidateRect(hwnd_, nullptr, TRUE);
}

// Typing a row's first letters (the control asks the owner of its rows).
LRESULT TListView::FindItem(const NMLVFINDITEMA& find) {
    // Only string searches are answered; any other search gets -1, no match.
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return -1;
    const std::string wanted = AnsiUpperCase(find.lvfi.psz);
    const int count = items_.Count();
    for (int k = 0; k < count; ++k) {
        // The search starts at iStart: with count 5 and iStart 3 it tries 3 and 4, then 0, 1 and 2
        // only when LVFI_WRAP is set.
        int i = find.iStart + k;
        if (i >= count) {
            if (!(find.lvfi.flags & LVFI_WRAP)) break;
            i -= count;
        }
        const std::string caption = AnsiUpperCase(items_.items_[static_cast<size_t>(i)]->caption_);
        // Both sides are upper-cased, so case is ignored; a partial search compares only as many
        // leading characters as were typed.
        const bool match = (find.lvfi.flags & LVFI_PARTIAL) ? caption.compare(0, wanted.size(), wanted) == 0
                                                            : caption == wanted;
        if (match) return i;
    }
    return -1;
}

void TListView::SetViewStyle(TViewStyle style) {
    viewStyle_ = style;
    UpdateStyle();
}

void TListView::SetMultiSelect(bool value) {
    multiSelect_ = value;
    UpdateStyle();
}

void TListView::SetHideSelection(bool value) {
    hideSelection_ = value;
    UpdateStyle();
}

void TListView::SetColumnClick(bool value) {
    columnClick_ = value;
    UpdateStyle();
}

void TListView::SetShowColumnHeaders(bool value) {
    showColumnHeaders_ = value;
    UpdateStyle();
}

void TListView::SetRowSelect(bool value) {
    rowSelect_ = value;
    ApplyExtendedStyle();
}

void TListView::SetCheckboxes(bool value) {
    checkboxes_ = value;
    ApplyExtendedStyle();
}

void TListView::SetGridLines(bool value) {
    gridLines_ = value;
    ApplyExtendedStyle();
}

void TListView::SetSmallImages(TImageList* images) {
    // Kept so that AfterRecreate can give it to a new window.
    smallImages_ = images;
    SendMessageA(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL,
                 reinterpret_cast<LPARAM>(images ? images->Handle() : nullptr));
}

void TListView::SetSortType(TSortType type) {
    sortType_ = type;
    // stText or stBoth sorts once, at the moment it is set.
    if (type == stText || type == stBoth) AlphaSort();
}

TListItem* TListView::ItemOf(int index, LPARAM lParam) const {
    const auto& items = items_.items_;
    auto* wanted = reinterpret_cast<TListItem*>(lParam);
    // The index is trusted only when the row's lParam agrees or is absent, as it is for owner-data
    // rows.
    if (index >= 0 && static_cast<size_t>(index) < items.size()) {
        TListItem* item = items[static_cast<size_t>(index)].get();
        if (!wanted || item == wanted) return item;
    }
    // The control's numbering can run ahead of ours while items come or go.
    for (const auto& item : items)
        if (item.get() == wanted) return item.get();
    // nullptr when neither the index nor the pointer matches, and callers then skip the row.
    return nullptr;
}

TListItem* TListView::Selected() const {
    if (remap_.active) {
        std::vector<TListItem*> list = SelectedItems();
        return list.empty() ? nullptr : list.front();
    }
    if (!hwnd_) return nullptr;
    int index =
        static_cast<int>(SendMessageA(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    // The range is checked before Item, which would throw.
    return index >= 0 && index < items_.Count() ? items_.Item(index) : nullptr;
}

int TListView::SelCount() const {
    if (remap_.active) return static_cast<int>(remap_.selected.size());
    return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, LVM_GETSELECTEDCOUNT, 0, 0)) : 0;
}

TListItem* TListView::ItemFocused() const {
    if (remap_.active) return remap_.focused;
    if (!hwnd_) return nullptr;
    int index = static_cast<int>(SendMessageA(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    return index >= 0 && index < items_.Count() ? items_.Item(index) : nullptr;
}

void TListView::SetItemFocused(TListItem* item) {
    // nullptr takes focus away from whichever item has it.
    if (item) {
        item->SetFocused(true);
    } else if (TListItem* focused = ItemFocused()) {
        focused->SetFocused(false);
    }
}

void TListView::SelectAll() {
    // Does nothing in single-select mode.
    if (!multiSelect_) return;
    if (!ownerData_) {
        SetControlState(-1, LVIS_SELECTED, LVIS_SELECTED);
        return;
    }
    // The control reports a change of every row as one: each row is told here.
    CommitRemap();
    std::vector<bool> was(static_cast<size_t>(items_.Count()));
    for (TListItem* item : SelectedItems())
        was[static_cast<size_t>(item->index_)] = true;
    // The control's all-rows notification is silenced, and only rows that were not selected before
    // are told below.
    changingItems_ = true;
    SetControlState(-1, LVIS_SELECTED, LVIS_SELECTED);
    changingItems_ = false;
    for (size_t i = 0; i < was.size() && i < items_.items_.size(); ++i)
        if (!was[i]) FireStateChange(items_.items_[i].get(), false, true);
}

void TListView::ClearSelection() {
    if (!ownerData_) {
        SetControlState(-1, LVIS_SELECTED, 0);
        return;
    }
    // During a remap each SetSelected updates the snapshot and fires its own event.
    if (remap_.active) {
        for (TListItem* item : SelectedItems())
            item->SetSelected(false);
        return;
    }
    // Taken before the control clears, because afterwards SelectedItems would be empty.
    const std::vector<TListItem*> was = SelectedItems();
    changingItems_ = true;
    SetControlState(-1, LVIS_SELECTED, 0);
    changingItems_ = false;
    for (TListItem* item : was)
        FireStateChange(item, true, false);
}

TListItem* TListView::GetItemAt(int x, int y) const {
    // During a remap the control's rows do not match items_, so no item is answered.
    if (!hwnd_ || remap_.active) return nullptr;
    LVHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    int index = static_cast<int>(SendMessageA(hwnd_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    return index >= 0 && index < items_.Count() ? items_.Item(index) : nullptr;
}

TListItem* TListView::TopItem() const {
    if (!hwnd_ || items_.Count() == 0 || remap_.active) return nullptr;
    int index = static_cast<int>(SendMessageA(hwnd_, LVM_GETTOPINDEX, 0, 0));
    return index >= 0 && index < items_.Count() ? items_.Item(index) : nullptr;
}

void TListView::AlphaSort() {
    if (OnCompare) {
        CustomSort([this](TListItem* a, TListItem* b) {
            // compare starts at 0, so if the handler sets nothing the stable sort leaves the items
            // in place.
            int compare = 0;
            OnCompare(this, a, b, 0, compare);
            return compare;
        });
    } else {
        CustomSort([](TListItem* a, TListItem* b) { return AnsiCompareText(a->Caption(), b->Caption()); });
    }
}

void TListView::CustomSort(const std::function<int(TListItem*, TListItem*)>& compare) {
    // Owner data: the snapshot is taken before reordering, so selection follows the item objects
    // and not the row numbers.
    if (ownerData_) BeginRemap();
    auto& items = items_.items_;
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    MergeSort(order, [&](size_t a, size_t b) { return compare(items[a].get(), items[b].get()); });
    std::vector<std::unique_ptr<TListItem>> sorted;
    sorted.reserve(items.size());
    for (size_t i : order)
        sorted.push_back(std::move(items[i]));
    items.swap(sorted);
    items_.Renumber(0);
    if (ownerData_) {
        EndRemap();
        return;
    }
    // The control takes the same order; comparing positions is a proper order.
    SendMessageA(Handle(), LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareByIndex));
}

LRESULT TListView::CustomDraw(NMLVCUSTOMDRAW& draw) {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return OnAdvancedCustomDrawItem ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || !OnAdvancedCustomDrawItem) return CDRF_DODEFAULT;
    TListItem* item = ItemOf(static_cast<int>(draw.nmcd.dwItemSpec), draw.nmcd.lItemlParam);
    if (!item) return CDRF_DODEFAULT;
    // Detaches the canvas from the control's DC on every return path.
    struct Release {
        TCanvas& canvas;
        ~Release() { canvas.SetHandle(nullptr); }
    } release{canvas_};
    canvas_.SetHandle(draw.nmcd.hdc);
    // Each row starts from the view's font and colour, so changes the handler made for an earlier
    // row do not carry over.
    canvas_.Font().Assign(Font());
    canvas_.Brush().SetColor(EffectiveColor());
    TCustomDrawState state = (item->Selected() ? cdsSelected : 0) | (item->Focused() ? cdsFocused : 0);
    bool defaultDraw = true;
    OnAdvancedCustomDrawItem(this, item, state, cdPrePaint, defaultDraw);
    // The handler cleared defaultDraw, meaning it painted the row itself.
    if (!defaultDraw) return CDRF_SKIPDEFAULT;
    draw.clrText = ColorToRGB(canvas_.Font().Color());
    // A clear brush means a transparent background, CLR_NONE.
    draw.clrTextBk = canvas_.Brush().Style() == bsClear ? CLR_NONE : ColorToRGB(canvas_.Brush().Color());
    // The control's own font stays, so nothing needs to be selected.
    if (SameFont(canvas_.Font(), Font())) return CDRF_DODEFAULT;
    HFONT font = canvas_.Font().Handle();
    canvas_.SetHandle(nullptr);
    // The handle comes from the process-wide font cache, which never deletes it, so it stays valid
    // in the DC after this returns.
    SelectObject(draw.nmcd.hdc, font);
    return CDRF_NEWFONT;
}

bool TListView::Notify(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message != WM_NOTIFY) return false;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    switch (header->code) {
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW: {
        // The text and image of an item, asked for whenever the control draws it.
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
        // A row that resolves to no item is answered with nothing.
        TListItem* item = ItemOf(info->item.iItem, info->item.lParam);
        if (!item) return true;
        if (info->item.mask & LVIF_TEXT) {
            const std::string* text = &item->caption_;
            // Sub-item columns count from 1, so column 1 reads sub-item 0, and a missing sub-item
            // shows as empty text.
            if (info->item.iSubItem > 0)
                text = static_cast<TSubItems&>(*item->subItems_).Find(info->item.iSubItem - 1);
            std::string value = text ? *text : std::string();
            if (header->code == LVN_GETDISPINFOA) {
                // lstrcpynA cuts the text to the buffer and terminates it.
                if (info->item.cchTextMax > 0)
                    lstrcpynA(info->item.pszText, value.c_str(), info->item.cchTextMax);
            } else {
                auto* wide = reinterpret_cast<NMLVDISPINFOW*>(lParam);
                if (wide->item.cchTextMax > 0) {
                    // At most cchTextMax - 1 wide characters are written, which leaves room for
                    // the terminator; n is 0 when the conversion fails, and the text is then
                    // empty.
                    int n = MultiByteToWideChar(CP_ACP, 0, value.c_str(), static_cast<int>(value.size()),
                                                wide->item.pszText, wide->item.cchTextMax - 1);
                    wide->item.pszText[std::max(n, 0)] = L'\0';
                }
            }
        }
        // Only the first column has an image.
        if ((info->item.mask & LVIF_IMAGE) && info->item.iSubItem == 0) info->item.iImage = item->imageIndex_;
        return true;
    }
    case LVN_ODSTATECHANGED: {
        // Owner data: a range of rows changed state at once (Shift+click).
        auto* change = reinterpret_cast<NMLVODSTATECHANGE*>(lParam);
        // The view's own changes, pending remaps and notifications that change nothing are
        // ignored.
        if (changingItems_ || remap_.active || change->uNewState == change->uOldState) return true;
        const bool selected = (change->uNewState & LVIS_SELECTED) != 0;
        // When the selection bit flipped, the old state is the opposite of the new; otherwise only
        // focus changed, and FireStateChange reports ctState without OnSelectItem.
        const bool selectionChanged = ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) != 0;
        // The range is clipped to existing items, and an iFrom below 0 starts at 0.
        for (int i = std::max(change->iFrom, 0); i <= change->iTo && i < items_.Count(); ++i)
            FireStateChange(items_.items_[static_cast<size_t>(i)].get(),
                            selectionChanged ? !selected : selected, selected);
        return true;
    }
    case LVN_ODFINDITEMA:
        result = FindItem(*reinterpret_cast<NMLVFINDITEMA*>(lParam));
        return true;
    case LVN_ODFINDITEMW: {
        // The copy is read with the ANSI layout, and its psz is replaced by the converted text.
        auto find = *reinterpret_cast<NMLVFINDITEMA*>(lParam);
        const auto* wide = reinterpret_cast<NMLVFINDITEMW*>(lParam)->lvfi.psz;
        char text[256] = {};
        // The buffer starts zeroed and one byte is held back, so the text stays terminated.
        if (wide) WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text - 1, nullptr, nullptr);
        find.lvfi.psz = wide ? text : nullptr;
        result = FindItem(find);
        return true;
    }
    case LVN_ODCACHEHINT:
        // All items are in memory, so cache hints need no work.
        return true;
    case LVN_ITEMCHANGED: {
        auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
        if (!(change->uChanged & LVIF_STATE)) return true;
        // Owner data reports -1 for a change to many rows at once, and then every row's state is
        // recomputed.
        if (ownerData_ && change->iItem < 0) {
            if (!changingItems_ && !remap_.active) ReportSelectionChanges();
            return true;
        }
        TListItem* item = ItemOf(change->iItem, change->lParam);
        // knownSelected_ is tracked even when events are silenced.
        if (ownerData_ && item && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
            item->knownSelected_ = (change->uNewState & LVIS_SELECTED) != 0;
        if (changingItems_ || change->uNewState == change->uOldState || !item) return true;
        if (OnSelectItem && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
            OnSelectItem(this, item, (change->uNewState & LVIS_SELECTED) != 0);
        item->Changed(ctState);
        return true;
    }
    case LVN_COLUMNCLICK: {
        auto* click = reinterpret_cast<NMLISTVIEW*>(lParam);
        // A click on a column beyond the known list is ignored.
        if (OnColumnClick && click->iSubItem >= 0 && click->iSubItem < columns_.Count())
            OnColumnClick(this, columns_.Items(click->iSubItem));
        return true;
    }
    case LVN_BEGINDRAG:
        // A drag starts from the control's begin-drag notification only in automatic drag mode.
        if (dragMode_ == dmAutomatic) BeginDrag();
        return true;
    case NM_CLICK:
        Click();
        return true;
    case NM_DBLCLK:
        if (OnDblClick) OnDblClick(this);
        return true;
    case NM_CUSTOMDRAW:
        result = CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        return true;
    default:
        return false;
    }
}

// ---- Dragging ----

void TListView::BeginDrag() {
    // No drag starts without a window or a selection, or while one is running.
    if (dragging_ || !hwnd_ || SelCount() == 0) return;
    dragging_ = true;
    dragTarget_ = nullptr;
    dragAccepted_ = false;
    // Capture sends mouse moves and the button release to WndProc even outside the window.
    SetCapture(hwnd_);
}

void TListView::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // Only a control that is a TDropTarget gets the leave, at the cursor's current position.
    if (auto* target = dynamic_cast<TDropTarget*>(dragTarget_)) {
        POINT at;
        GetCursorPos(&at);
        target->DragOver(this, at, dsDragLeave);
    }
    dragTarget_ = nullptr;
    if (hwnd_ && GetCapture() == hwnd_) ReleaseCapture();
}

void TListView::DragTo(POINT screen, bool drop) {
    TControl* control = TControl::FindControl(WindowFromPoint(screen));
    TDragState state = dsDragMove;
    // Moving onto another control sends a leave to the old one and an enter to the new one;
    // otherwise it is a move.
    if (control != dragTarget_) {
        if (auto* old = dynamic_cast<TDropTarget*>(dragTarget_)) old->DragOver(this, screen, dsDragLeave);
        dragTarget_ = control;
        state = dsDragEnter;
    }
    auto* target = dynamic_cast<TDropTarget*>(control);
    // A control that is no drop target refuses, and the no-drop cursor shows.
    dragAccepted_ = target && target->DragOver(this, screen, state);
    ::SetCursor(LoadCursorA(nullptr, dragAccepted_ ? IDC_ARROW : IDC_NO));
    if (!drop) return;
    // The answer is saved so that DragDrop runs after the drag has ended and capture is released.
    bool accepted = dragAccepted_;
    dragTarget_ = nullptr; // the drop ends the drag without a leave
    dragging_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
    // target is non-null whenever accepted is true, because dragAccepted_ requires a target.
    if (accepted) target->DragDrop(this, screen);
}

LRESULT TListView::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (dragging_) {
        switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            // Client coordinates are signed 16-bit values; the cast through short keeps positions
            // left of or above the window negative.
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ::ClientToScreen(hwnd_, &at);
            DragTo(at, message == WM_LBUTTONUP);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                EndDrag();
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            // lParam names the window taking the capture; losing capture to any other window ends
            // the drag.
            if (reinterpret_cast<HWND>(lParam) != hwnd_) EndDrag();
            break;
        case WM_CANCELMODE:
            EndDrag();
            break;
        default:
            break;
        }
    }
    // Every message, including those handled above with break, still reaches the base window
    // procedure.
    return TControl::WndProc(message, wParam, lParam);
}

} // namespace vcl

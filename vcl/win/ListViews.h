// The list view: rows of a caption and sub-items under columns (report style).
//
// Every item keeps its caption, sub-items and image index itself; the control
// asks for them when it draws, so an item may hold more sub-items than there
// are columns (the hidden ones are data), and an image index changed while the
// row is being drawn shows at once. With OwnerData the control holds no rows at
// all, only their count and which are selected: thousands of rows come at the
// cost of one count (check boxes are not offered then).
#pragma once

#include "win/Canvas.h"
#include "win/DragDrop.h"
#include "win/StdCtrls.h"

#include <commctrl.h>

#include <memory>
#include <vector>

namespace vcl {

class TListView;
class TImageList;

class TListColumn {
  public:
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // The width the user may have dragged it to.
    int Width() const;
    void SetWidth(int width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    int Index() const { return index_; }

  private:
    friend class TListColumns;
    friend class TListView;
    TListColumn(TListView& view, int index) : view_(view), index_(index) {}
    void Apply();

    TListView& view_;
    int index_;
    std::string caption_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
};

class TListColumns {
  public:
    TListColumn* Add();
    int Count() const { return static_cast<int>(columns_.size()); }
    TListColumn* Items(int index) const;
    TListColumn* operator[](int index) const { return Items(index); }
    void Clear();

  private:
    friend class TListView;
    explicit TListColumns(TListView& view) : view_(view) {}
    TListView& view_;
    std::vector<std::unique_ptr<TListColumn>> columns_;
};

// What changed in a row: its caption or sub-items, its image, its state
// (selected, focused, check box).
enum TItemChange { ctText, ctImage, ctState };

class TListItem {
  public:
    ~TListItem();
    TListItem(const TListItem&) = delete;
    TListItem& operator=(const TListItem&) = delete;

    TListView* ListView() const { return &view_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // Shown in the columns after the first, sub-item n in column n + 1.
    TStrings& SubItems() { return *subItems_; }
    // -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    // Position in the list as shown.
    int Index() const { return index_; }

    bool Selected() const;
    // Fires OnSelectItem when the selection changes.
    void SetSelected(bool selected);
    bool Focused() const;
    void SetFocused(bool focused);
    // The box in front of the row (with Checkboxes).
    bool Checked() const;
    void SetChecked(bool checked);
    // Scrolls the row into view.
    void MakeVisible(bool partialOk = false);
    // Takes the row out of the list and frees the item.
    void Delete();

  private:
    friend class TListItems;
    friend class TListView;
    friend class TSubItems;
    explicit TListItem(TListView& view);
    void Redraw();
    void Changed(TItemChange change);

    TListView& view_;
    std::string caption_;
    std::unique_ptr<TStrings> subItems_;
    int imageIndex_ = -1;
    int index_ = 0;
    bool knownSelected_ = false; // owner data: as last reported
};

class TListItems {
  public:
    TListItem* Add() { return Insert(Count()); }
    // A new item at that place (0 to Count()).
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    // Many changes with one redraw at the end.
    void BeginUpdate();
    void EndUpdate();

  private:
    friend class TListView;
    friend class TListItem;
    explicit TListItems(TListView& view) : view_(view) {}
    void Renumber(size_t from);

    TListView& view_;
    std::vector<std::unique_ptr<TListItem>> items_;
    int updating_ = 0;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// stText and stBoth sort the list when set; stNone leaves it as it is.
enum TSortType { stNone, stData, stText, stBoth };
using TCustomDrawState = unsigned;
constexpr TCustomDrawState cdsSelected = 1, cdsFocused = 2, cdsHot = 4;
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };

using TLVColumnClickEvent = std::function<void(TObject* sender, TListColumn* column)>;
// compare < 0 puts item1 first.
using TLVCompareEvent =
    std::function<void(TObject* sender, TListItem* item1, TListItem* item2, int data, int& compare)>;
using TLVSelectItemEvent = std::function<void(TObject* sender, TListItem* item, bool selected)>;
using TLVChangeEvent = std::function<void(TObject* sender, TListItem* item, TItemChange change)>;
// The canvas's brush colour becomes the row's background, its font (colour and
// style) the row's text.
using TLVAdvancedCustomDrawItemEvent = std::function<void(
    TObject* sender, TListItem* item, TCustomDrawState state, TCustomDrawStage stage, bool& defaultDraw)>;

class TListView : public TControl {
  public:
    explicit TListView(TControl* parent);
    ~TListView() override;

    TListColumns& Columns() { return columns_; }
    TListItems& Items() { return items_; }

    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle style);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    // false: the selection shows also while another control has the focus.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    // The whole row shows as selected and answers clicks.
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool value);
    // Captions cannot be edited in place (the only way here).
    bool ReadOnly() const { return true; }
    void SetReadOnly(bool) {}
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool value);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool value);
    // Column headers that can be clicked (OnColumnClick).
    bool ColumnClick() const { return columnClick_; }
    void SetColumnClick(bool value);
    bool ShowColumnHeaders() const { return showColumnHeaders_; }
    void SetShowColumnHeaders(bool value);
    // Rows kept only here, the control told their count (set before the first
    // row; the window is made again).
    bool OwnerData() const { return ownerData_; }
    void SetOwnerData(bool value);
    TSortType SortType() const { return sortType_; }
    void SetSortType(TSortType type);
    TImageList* SmallImages() const { return smallImages_; }
    void SetSmallImages(TImageList* images);
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode mode) { dragMode_ = mode; }

    // The first selected item in list order; nullptr when none.
    TListItem* Selected() const;
    int SelCount() const;
    TListItem* ItemFocused() const;
    void SetItemFocused(TListItem* item);
    void SelectAll();
    void ClearSelection();
    TListItem* GetItemAt(int x, int y) const;
    TListItem* TopItem() const;
    // The drawing surface during OnAdvancedCustomDrawItem.
    TCanvas& Canvas() { return canvas_; }

    // Sorts with OnCompare, or by caption without regard to case. Items that
    // compare equal keep their order; a comparison that contradicts itself gives
    // some order of the same items, never anything worse.
    void AlphaSort();
    // The items keep their Index() while compare runs (a caller may look up
    // keys it made beforehand by it).
    void CustomSort(const std::function<int(TListItem*, TListItem*)>& compare);
    // Starts dragging the selected items (dmAutomatic does it by itself).
    void BeginDrag();
    bool Dragging() const { return dragging_; }

    TLVColumnClickEvent OnColumnClick;
    TLVCompareEvent OnCompare;
    TLVSelectItemEvent OnSelectItem;
    // Any change of a row, from the user or from code: text, image, selection,
    // focus or check box (not while the whole list is cleared).
    TLVChangeEvent OnChange;
    TLVAdvancedCustomDrawItemEvent OnAdvancedCustomDrawItem;

  protected:
    void CreateParams(TCreateParams& params) override;
    void AfterRecreate() override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool WantsChars() const override { return true; }

  private:
    friend class TListColumn;
    friend class TListColumns;
    friend class TListItem;
    friend class TListItems;
    void ApplyExtendedStyle();
    void UpdateStyle();
    TListItem* ItemOf(int index, LPARAM lParam) const;
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw);
    void DragTo(POINT screen, bool drop);
    void EndDrag();
    // Owner data: rows come, go or move while the control's selection stays at
    // its indices; the selected and focused items are taken out before and
    // given back at their new places after (at EndUpdate inside an update).
    void BeginRemap();
    void EndRemap();
    void CommitRemap();
    void SetControlState(int index, UINT mask, UINT state);
    std::vector<TListItem*> SelectedItems() const;
    void FireStateChange(TListItem* item, bool wasSelected, bool selected);
    void ReportSelectionChanges();
    LRESULT FindItem(const NMLVFINDITEMA& find);

    TListColumns columns_;
    TListItems items_;
    TViewStyle viewStyle_ = vsIcon;
    bool multiSelect_ = false, hideSelection_ = true, rowSelect_ = false, checkboxes_ = false,
         gridLines_ = false, columnClick_ = true, showColumnHeaders_ = true;
    TSortType sortType_ = stNone;
    TImageList* smallImages_ = nullptr;
    TDragMode dragMode_ = dmManual;
    TCanvas canvas_;
    bool dragging_ = false;
    TControl* dragTarget_ = nullptr;
    bool dragAccepted_ = false;
    bool changingItems_ = false;
    bool ownerData_ = false;
    struct {
        bool active = false;
        std::vector<TListItem*> selected;
        TListItem* focused = nullptr;
    } remap_;
};

} // namespace vcl

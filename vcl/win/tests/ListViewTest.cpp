// The list view through window messages: items kept in the item, sorting with
// any comparison, selection, keys and clicks, custom-draw colours read back
// from the screen.
#include "win/Forms.h"
#include "win/ImgList.h"
#include "win/ListViews.h"

#include "FormTesting.h"

#include <gtest/gtest.h>

#include <random>

using namespace vcl;
using namespace formtest;

namespace {

using Texts = std::vector<std::string>;

// Each test runs on a list view holding its rows and on one whose rows stay in
// the items (owner data), which must look and behave the same.
class ListViews : public ::testing::TestWithParam<bool> {
  protected:
    // Builds a report-style view with four columns. GetParam chooses owner data or not. The form
    // is shown so that the control has a window to answer the messages the tests send.
    void SetUp() override {
        form = MakeForm<TForm>(nullptr, "TfmListViews");
        form->SetClientWidth(520);
        form->SetClientHeight(300);
        view = new TListView(form.get());
        view->SetOwnerData(GetParam());
        view->SetBounds(8, 8, 500, 280);
        view->SetViewStyle(vsReport);
        for (auto [caption, width] :
             {std::pair{"Event Type", 112}, {"Title", 155}, {"Last Run", 120}, {"Next Run", 100}}) {
            TListColumn* column = view->Columns().Add();
            column->SetCaption(caption);
            column->SetWidth(width);
        }
        form->Show();
    }
    // What the control itself shows in a cell.
    std::string Cell(int row, int column) const {
        // LVM_GETITEMTEXTA fills at most 256 bytes, the terminator included, so longer text is
        // cut. The zeroed buffer makes an empty cell read as "".
        char text[256] = {};
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(view->Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // Besides collecting the captions in row order, this checks that each item's Index equals its
    // position and that column 0 of the control shows the same text, so any drift between the
    // items and the control fails with the row number.
    Texts Captions() const {
        Texts texts;
        for (int i = 0; i < view->Items().Count(); ++i) {
            EXPECT_EQ(view->Items()[i]->Index(), i);
            EXPECT_EQ(Cell(i, 0), view->Items()[i]->Caption()) << "row " << i;
            texts.push_back(view->Items()[i]->Caption());
        }
        return texts;
    }
    TListItem* AddRow(const std::string& caption, const Texts& subItems = {}) {
        TListItem* item = view->Items().Add();
        item->SetCaption(caption);
        for (const std::string& text : subItems)
            item->SubItems().Add(text);
        return item;
    }
    // On input LVM_GETSUBITEMRECT takes the sub-item from top and the kind of rectangle from left.
    // For column 0 with LVIR_BOUNDS the rectangle covers the whole row, so the right edge is
    // worked out from left plus the column's width. The point lies fromRight pixels inside that
    // edge, at the cell's vertical middle; with column 0 at x 0 and width 112, fromRight 5 gives x
    // 107.
    POINT CellPoint(int row, int column, int fromRight) const {
        RECT r{};
        r.top = column;
        r.left = LVIR_BOUNDS;
        SendMessageA(view->Handle(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&r));
        int right =
            column == 0 ? static_cast<int>(r.left) + view->Columns()[0]->Width() : static_cast<int>(r.right);
        return POINT{right - fromRight, (r.top + r.bottom) / 2};
    }
    // Reads what was actually painted, through the view's own device context, which is released
    // after every read.
    COLORREF ScreenPixel(POINT at) const {
        HDC dc = GetDC(view->Handle());
        COLORREF color = GetPixel(dc, at.x, at.y);
        ReleaseDC(view->Handle(), dc);
        return color;
    }
    FormPtr<TForm> form;
    TListView* view = nullptr;
};

// Check boxes are offered only where the control holds the rows.
using CheckBoxListViews = ListViews;

} // namespace

// ListViews runs once with the rows in the control and once with owner data; CheckBoxListViews
// runs only with the rows in the control.
INSTANTIATE_TEST_SUITE_P(RowsInTheControlAndOwnerData, ListViews, ::testing::Bool());
INSTANTIATE_TEST_SUITE_P(RowsInTheControl, CheckBoxListViews, ::testing::Values(false));

// The item keeps all eleven sub-items although only four columns show. Cell 3 shows the third
// sub-item.
TEST_P(ListViews, ItemsKeepTheirSubItemsBeyondTheColumnsAndShowTheVisibleOnes) {
    EXPECT_EQ(view->Columns().Count(), 4);
    EXPECT_EQ(view->Columns()[1]->Caption(), "Title");
    EXPECT_EQ(view->Columns()[1]->Width(), 155);
    TListItem* item = AddRow("Reminder", {"Backup", "05/01/2024 09:30:00", ">Run Now", "2024151093000.INI",
                                          "05/01/2024 09:30:00", "1", "OPERATOR", "123456", "998", "1", "0"});
    EXPECT_EQ(item->SubItems().Count(), 11);
    EXPECT_EQ(Cell(0, 0), "Reminder");
    EXPECT_EQ(Cell(0, 1), "Backup");
    EXPECT_EQ(Cell(0, 3), ">Run Now");
    EXPECT_EQ(item->SubItems()[10], "0");
    item->SubItems().Put(0, "Backup nightly");
    item->SetCaption("Application");
    EXPECT_EQ(Cell(0, 1), "Backup nightly");
    EXPECT_EQ(Cell(0, 0), "Application");

    // Insert at an index; positions follow.
    AddRow("c");
    // Insert(1) lands between Application and c. The later Insert(0) pushes it to index 2, and its
    // Index follows.
    TListItem* inserted = view->Items().Insert(1);
    inserted->SetCaption("b");
    view->Items().Insert(0)->SetCaption("a");
    EXPECT_EQ(Captions(), (Texts{"a", "Application", "b", "c"}));
    EXPECT_EQ(inserted->Index(), 2);
    // Delete(1) removes Application and inserted->Delete() removes b, which leaves a and c.
    view->Items().Delete(1);
    inserted->Delete();
    EXPECT_EQ(Captions(), (Texts{"a", "c"}));
    // With two items, inserting at 3 and reading index 2 are both out of range.
    EXPECT_THROW(view->Items().Insert(3), EStringListError);
    EXPECT_THROW(view->Items()[2], EStringListError);
    view->Items().Clear();
    EXPECT_EQ(view->Items().Count(), 0);
    EXPECT_EQ(SendMessageA(view->Handle(), LVM_GETITEMCOUNT, 0, 0), 0);
}

// Without OnCompare, AlphaSort ignores case, so "application" comes before "Backup". Equal keys
// keep their order: "Reminder" was added before "reminder" and stays before it.
TEST_P(ListViews, SortingKeepsEqualItemsInOrderAndSurvivesComparisonsThatContradictThemselves) {
    for (const char* caption : {"Sequence", "application", "Reminder", "Backup", "reminder", "File Watcher"})
        AddRow(caption);
    view->AlphaSort();
    EXPECT_EQ(Captions(),
              (Texts{"application", "Backup", "File Watcher", "Reminder", "reminder", "Sequence"}));

    // OnCompare decides, the captions' own order is no longer used.
    int calls = 0;
    // Setting the sort type sorts at once (calls > 0) by caption length. Equal lengths keep the
    // order of the last sort: Backup 6; Reminder, reminder and Sequence 8; application 11; File
    // Watcher 12.
    view->OnCompare = [&](TObject*, TListItem* a, TListItem* b, int, int& compare) {
        ++calls;
        compare = static_cast<int>(a->Caption().size()) - static_cast<int>(b->Caption().size());
    };
    view->SetSortType(stText);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(Captions(),
              (Texts{"Backup", "Reminder", "reminder", "Sequence", "application", "File Watcher"}));

    // Answers that contradict each other (a cycle, then coin tosses) still give
    // the same rows, once each, in the control as in the items.
    for (int i = 0; i < 64; ++i)
        AddRow("row" + std::to_string(i));
    // A cyclic answer, then coin tosses from a generator seeded with 7 so that the run repeats.
    // The sorted copies check that all 70 rows are still there once each, and Captions() checks
    // that the control matches the items.
    view->OnCompare = [](TObject*, TListItem* a, TListItem* b, int, int& compare) {
        compare = (a->Caption().size() + b->Caption().size()) % 3 == 0
                      ? 1
                      : -1; // neither transitive nor antisymmetric
    };
    view->AlphaSort();
    std::mt19937 random(7);
    view->OnCompare = [&](TObject*, TListItem*, TListItem*, int, int& compare) {
        compare = static_cast<int>(random() % 3) - 1;
    };
    view->AlphaSort();
    Texts sorted = Captions();
    std::sort(sorted.begin(), sorted.end());
    Texts expected{"Backup", "File Watcher", "Reminder", "Sequence", "application", "reminder"};
    for (int i = 0; i < 64; ++i)
        expected.push_back("row" + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);

    // A click on a column header reaches OnColumnClick through the header.
    std::vector<int> clicked;
    view->OnColumnClick = [&](TObject*, TListColumn* column) { clicked.push_back(column->Index()); };
    // The header is a separate window, so its item 2 (Last Run) is located and clicked at its
    // centre. The click is posted, so it is pumped until OnColumnClick has run.
    HWND header = reinterpret_cast<HWND>(SendMessageA(view->Handle(), LVM_GETHEADER, 0, 0));
    RECT r{};
    SendMessageA(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(header, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(PumpUntil([&] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST_P(ListViews, SelectionInListOrderWithEventsKeysAndClicks) {
    view->SetMultiSelect(true);
    view->SetHideSelection(false);
    view->SetRowSelect(true);
    // SetHideSelection(false) sets LVS_SHOWSELALWAYS, and SetMultiSelect(true) clears
    // LVS_SINGLESEL.
    EXPECT_TRUE(GetWindowLongPtrA(view->Handle(), GWL_STYLE) & LVS_SHOWSELALWAYS);
    EXPECT_FALSE(GetWindowLongPtrA(view->Handle(), GWL_STYLE) & LVS_SINGLESEL);
    for (int i = 0; i < 60; ++i)
        AddRow("row" + std::to_string(i), {"title"});
    std::vector<std::string> selections;
    view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        selections.push_back(item->Caption() + (selected ? "+" : "-"));
    };
    EXPECT_EQ(view->Selected(), nullptr);
    view->Items()[7]->SetSelected(true);
    view->Items()[3]->SetSelected(true);
    // OnSelectItem fires once per change, in the order of the calls.
    EXPECT_EQ(view->Selected(), view->Items()[3]); // first in list order, not in order of selecting
    EXPECT_EQ(view->SelCount(), 2);
    EXPECT_EQ(selections, (Texts{"row7+", "row3+"}));
    view->SelectAll();
    EXPECT_EQ(view->SelCount(), 60);
    view->ClearSelection();
    EXPECT_EQ(view->SelCount(), 0);
    EXPECT_FALSE(view->Items()[3]->Selected());

    // Row 59 lies beyond the visible rows, so making it visible scrolls the view and TopItem moves
    // off row 0.
    view->Items()[59]->MakeVisible();
    ASSERT_NE(view->TopItem(), nullptr);
    EXPECT_GT(view->TopItem()->Index(), 0);
    view->Items()[0]->MakeVisible();
    EXPECT_EQ(view->TopItem()->Index(), 0);

    // Keys reach OnKeyDown and move the selection.
    std::vector<WORD> keys;
    view->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { keys.push_back(key); };
    // Row 2 is both selected and focused before Down, so the move is from row 2 to row 3: row 2 is
    // deselected before row 3 is selected.
    view->Items()[2]->SetSelected(true);
    view->Items()[2]->SetFocused(true);
    view->SetFocus();
    selections.clear();
    PressKey(VK_DOWN);
    EXPECT_EQ(keys, std::vector<WORD>{VK_DOWN});
    EXPECT_EQ(view->Selected(), view->Items()[3]);
    EXPECT_EQ(view->ItemFocused(), view->Items()[3]);
    EXPECT_EQ(selections, (Texts{"row2-", "row3+"}));

    // A click on a row selects it and fires OnClick; a double click OnDblClick.
    int clicks = 0, doubleClicks = 0;
    view->OnClick = [&](TObject*) { ++clicks; };
    view->OnDblClick = [&](TObject*) { ++doubleClicks; };
    // A point 20 pixels inside the Title cell of row 5. A plain click leaves row 5 as the only
    // selection, replacing row 3.
    POINT at = CellPoint(5, 1, 20);
    PostMessageA(view->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(view->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
    EXPECT_EQ(view->Selected(), view->Items()[5]);
    EXPECT_EQ(view->SelCount(), 1);
    EXPECT_EQ(view->GetItemAt(at.x, at.y), view->Items()[5]);
    // The second press is posted as WM_LBUTTONDBLCLK directly, so no timing between clicks
    // matters.
    PostMessageA(view->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(view->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(PumpUntil([&] { return doubleClicks == 1; }));
}

// The selection follows the items, not their indices. After "c" is inserted at 0 and the rows are
// sorted to a b c d e, the control reports rows 1 (b) and 4 (e).
TEST_P(ListViews, SelectionStaysWithItsRowsWhenRowsComeGoAndMove) {
    view->SetMultiSelect(true);
    for (const char* caption : {"d", "b", "e", "a"})
        AddRow(caption);
    TListItem* b = view->Items()[1];
    TListItem* e = view->Items()[2];
    b->SetSelected(true);
    e->SetSelected(true);
    e->SetFocused(true);
    // The rows the control itself reports as selected.
    auto controlSelection = [&] {
        std::vector<int> rows;
        for (int i = -1;
             (i = static_cast<int>(SendMessageA(view->Handle(), LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;)
            rows.push_back(i);
        return rows;
    };
    view->Items().Insert(0)->SetCaption("c");
    EXPECT_TRUE(b->Selected());
    EXPECT_TRUE(e->Selected());
    EXPECT_FALSE(view->Items()[0]->Selected());
    EXPECT_EQ(view->ItemFocused(), e);
    view->AlphaSort();
    EXPECT_EQ(Captions(), (Texts{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(view->Selected(), b);
    EXPECT_EQ(controlSelection(), (std::vector<int>{1, 4}));

    // Many changes in one update: the selection is where its rows are at the end.
    view->Items().BeginUpdate();
    view->Items().Delete(0);
    for (int i = 0; i < 2000; ++i)
        AddRow("z" + std::to_string(i));
    EXPECT_EQ(view->Selected(), b);
    view->Items()[2]->SetSelected(true);
    view->Items().EndUpdate();
    EXPECT_EQ(SendMessageA(view->Handle(), LVM_GETITEMCOUNT, 0, 0), 2004);
    EXPECT_EQ(controlSelection(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Cell(2003, 0), "z1999");

    // A selected row that goes is unselected first, as the control does it.
    Texts events;
    view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        events.push_back(item->Caption() + (selected ? "+" : "-"));
    };
    // b is deselected (b-) before it goes. d and e move up to rows 1 and 2, and the focus stays on
    // e.
    b->Delete();
    EXPECT_EQ(events, (Texts{"b-"}));
    EXPECT_EQ(controlSelection(), (std::vector<int>{1, 2}));
    EXPECT_EQ(view->ItemFocused(), e);
}

TEST_P(CheckBoxListViews, CheckBoxesKeepTheirStatePerItem) {
    view->SetCheckboxes(true);
    TListItem* a = AddRow("a");
    TListItem* b = AddRow("b");
    EXPECT_FALSE(a->Checked());
    b->SetChecked(true);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    b->SetChecked(false);
    EXPECT_FALSE(b->Checked());
}

// Caption and sub-item changes report 0, the image change 1 and check changes 2. Writing the same
// caption again reports nothing, so the second "E:/0" comes from the sub-item. Clear reports
// nothing.
TEST_P(CheckBoxListViews, OnChangeReportsEveryChangeOfARowAlsoTheUsersCheckBox) {
    view->SetCheckboxes(true);
    TListItem* a = AddRow("C:", {"\\\\server\\share"});
    TListItem* b = AddRow("D:");
    Texts changes;
    view->OnChange = [&](TObject* sender, TListItem* item, TItemChange change) {
        EXPECT_EQ(sender, view);
        changes.push_back(item->Caption() + "/" + std::to_string(change));
    };
    a->SetCaption("E:");
    a->SetCaption("E:"); // the same text: no change
    a->SubItems().Put(0, "\\\\server\\other");
    b->SetImageIndex(1);
    EXPECT_EQ(changes, (Texts{"E:/0", "E:/0", "D:/1"}));

    // The user's Space ticks the focused row's box: the row's state changed.
    changes.clear();
    b->SetSelected(true);
    b->SetFocused(true);
    view->SetFocus();
    changes.clear();
    PressKey(VK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return b->Checked(); }));
    ASSERT_FALSE(changes.empty());
    // Only the last entry is checked, because other changes may be reported before the check.
    EXPECT_EQ(changes.back(), "D:/2");
    changes.clear();
    a->SetChecked(true);
    EXPECT_EQ(changes, (Texts{"E:/2"}));
    changes.clear();
    view->Items().Clear();
    EXPECT_EQ(changes, Texts{});
}

// Five solid 12 by 12 pictures, silver, black, red, navy and green at indices 0 to 4. The handler
// gives a pink background to a row whose tenth sub-item is not "1" (Reminder) and swaps its image
// 1 for 4. A row showing image 0 (Application) gets grey-blue text, and every other row the window
// colour.
TEST_P(ListViews, CustomDrawColoursShowOnTheScreenAndImageChangesWhileDrawingStay) {
    const COLORREF pink = RGB(0xE1, 0xB7, 0xBA), greyBlue = RGB(0x73, 0x74, 0x85);
    // Pictures of one colour each, so the screen tells which one a row shows.
    const TColor pictures[] = {clSilver, clBlack, clRed, clNavy, clGreen};
    TImageList images(nullptr, 12, 12);
    for (TColor colour : pictures) {
        TBitmap picture(12, 12);
        picture.Canvas().Brush().SetColor(colour);
        picture.Canvas().FillRect(RECT{0, 0, 12, 12});
        images.Add(picture.Handle());
    }
    view->SetSmallImages(&images);
    AddRow("Reminder", {"failed", "", "", "", "", "", "", "", "", "0"})->SetImageIndex(1);
    AddRow("Application", {"disabled", "", "", "", "", "", "", "", "", "1"})->SetImageIndex(0);
    AddRow("Sequence", {"fine", "", "", "", "", "", "", "", "", "1"})->SetImageIndex(1);
    int draws = 0;
    view->OnAdvancedCustomDrawItem = [&](TObject* sender, TListItem* item, TCustomDrawState, TCustomDrawStage,
                                         bool& defaultDraw) {
        ++draws;
        TCanvas& canvas = static_cast<TListView*>(sender)->Canvas();
        defaultDraw = true;
        if (item->SubItems()[9] != "1") {
            canvas.Brush().SetColor(static_cast<TColor>(pink));
            if (item->ImageIndex() == 1) item->SetImageIndex(4);
        } else if (item->ImageIndex() == 0) {
            canvas.Font().SetColor(static_cast<TColor>(greyBlue));
        } else {
            canvas.Brush().SetColor(clWindow);
        }
    };
    auto iconCentre = [&](int row) {
        RECT r{};
        r.left = LVIR_ICON;
        SendMessageA(view->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    view->Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return draws >= 3; }));
    // The icon changed while drawn is drawn again when the system gets to it.
    PumpUntil([&] {
        return !GetUpdateRect(view->Handle(), nullptr, FALSE) &&
               ScreenPixel(iconCentre(0)) == ColorToRGB(clGreen);
    });
    EXPECT_EQ(view->Items()[0]->ImageIndex(), 4);
    LVITEMA info{};
    info.mask = LVIF_IMAGE;
    // The image change made while drawing is held by the control too, not just the item.
    SendMessageA(view->Handle(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.iImage, 4);

    EXPECT_EQ(ScreenPixel(iconCentre(0)), ColorToRGB(clGreen)); // changed while drawn, shown
    EXPECT_EQ(ScreenPixel(iconCentre(1)), ColorToRGB(clSilver));
    // Points 5 pixels inside a cell's right edge lie past the text, so they show the background.
    EXPECT_EQ(ScreenPixel(CellPoint(0, 2, 5)), pink);
    EXPECT_EQ(ScreenPixel(CellPoint(0, 0, 5)), pink);
    EXPECT_EQ(ScreenPixel(CellPoint(2, 2, 5)), GetSysColor(COLOR_WINDOW));
    // The disabled row's text is written in its colour.
    POINT from = CellPoint(1, 1, 150), to = CellPoint(1, 1, 5);
    int coloured = 0;
    HDC dc = GetDC(view->Handle());
    for (int x = from.x; x < to.x; ++x)
        for (int y = from.y - 6; y <= from.y + 6; ++y)
            coloured += GetPixel(dc, x, y) == greyBlue;
    ReleaseDC(view->Handle(), dc);
    EXPECT_GT(coloured, 5);
    // images is local to the test and is destroyed before the form, so the view is detached from
    // it first.
    view->SetSmallImages(nullptr);
}

// The All Events page (TabSheet4): the section browser, the event list and the
// information panel, the list's loading and refresh, and its commands.
#include "unmain.h"

#include "EventInfoText.h"
#include "ListCommandRules.h"
#include "ListOrder.h"
#include "ListRefresh.h"

#include "core/AppGlobal.h"
#include "core/Processes.h"
#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"

#include "rtl/DateFormat.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <unordered_set>

using namespace vcl;

namespace {

// Sub-items of a list row, after the caption (TypeName).
enum {
    siTitle = 0,
    siLastRun,
    siNextRun,
    siFileName,
    siCronID,
    siRepeatType,
    siOwner,
    siFileStamp,
    siPosition,
    siLastSuccess,
    siSectionRef,
    siCount
};

std::string Sub(TListItem* item, int index) {
    TStrings& subs = item->SubItems();
    return index < subs.Count() ? subs[index] : std::string();
}

void SetSub(TListItem* item, int index, const std::string& text) {
    TStrings& subs = item->SubItems();
    while (subs.Count() <= index)
        subs.Add("");
    subs.Put(index, text);
}

// The row icons, drawn in 12 x 12 on white, white being transparent.
void DrawRowIcons(TImageList* images) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    auto icon = [&](COLORREF colour, auto draw) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 12);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, 12, 12};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HPEN pen = CreatePen(PS_SOLID, 2, colour);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        draw();
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        SelectObject(dc, old);
        images->AddMasked(bitmap, clWhite);
        DeleteObject(bitmap);
    };
    auto cross = [&] {
        MoveToEx(dc, 2, 2, nullptr);
        LineTo(dc, 10, 10);
        MoveToEx(dc, 9, 2, nullptr);
        LineTo(dc, 1, 10);
    };
    auto tick = [&] {
        MoveToEx(dc, 1, 6, nullptr);
        LineTo(dc, 4, 9);
        LineTo(dc, 11, 2);
    };
    auto bang = [&] {
        MoveToEx(dc, 6, 1, nullptr);
        LineTo(dc, 6, 7);
        MoveToEx(dc, 6, 9, nullptr);
        LineTo(dc, 6, 11);
    };
    icon(RGB(192, 192, 192), cross); // 0 disabled
    icon(RGB(0, 0, 0), tick);        // 1 enabled
    icon(RGB(255, 0, 0), cross);     // 2 disabled, highlighting off
    icon(RGB(192, 192, 192), bang);  // 3 disabled, last run failed
    icon(RGB(255, 0, 0), bang);      // 4 enabled, last run failed
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// "RRGGBB" as a colour.
TColor HexColour(const char* rgb) {
    unsigned value = static_cast<unsigned>(std::strtoul(rgb, nullptr, 16));
    return static_cast<TColor>(RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF));
}

} // namespace

void TfmReminder::CreateListPage() {
    TabSheet4 = new TTabSheet(PageControl1);
    TabSheet4->SetText("All Events");

    TreeView1 = new TTreeView(TabSheet4);
    TreeView1->SetBounds(0, 0, 134, 300);
    TreeView1->SetAlign(alLeft);
    Splitter1 = new TSplitter(TabSheet4);
    Splitter1->SetBounds(134, 0, 3, 300);
    Splitter1->SetAlign(alLeft);
    Panel7 = new TPanel(TabSheet4);
    Panel7->SetBounds(137, 220, 537, 80);
    Panel7->SetAlign(alBottom);
    Panel7->SetVisible(false);
    Memo1 = new TMemo(Panel7);
    Memo1->SetAlign(alClient);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(ssVertical);
    Memo1->OnDblClick = Bind(this, &TfmReminder::ViewEventLog1Click);
    Splitter1->OnMoved = Bind(this, &TfmReminder::Splitter1Moved);
    EventInformation1->OnClick = Bind(this, &TfmReminder::EventInformation1Click);

    // The clock and the order buttons sit on the page control's top row, right
    // of the tabs; the order buttons are made hidden and nothing shows them.
    Panel8 = new TPanel(this);
    Panel8->SetBounds(614, PageControl1->Top() + 1, 64, 18);
    Panel8->SetBevelOuter(bvLowered);
    Panel8->BringToFront(); // over the page control's tab row
    BitBtn4 = new TBitBtn(this);
    BitBtn4->SetCaption("Save Event Order");
    BitBtn4->SetBounds(613, PageControl1->Top() + 1, 16, 16);
    BitBtn4->SetVisible(false);
    BitBtn4->SetEnabled(false);
    BitBtn4->OnClick = Bind(this, &TfmReminder::BitBtn4Click);
    SpeedButton8 = new TSpeedButton(this);
    SpeedButton8->SetCaption("Move Event Up");
    SpeedButton8->SetBounds(629, PageControl1->Top() + 1, 16, 16);
    SpeedButton8->SetVisible(false);
    SpeedButton8->OnClick = Bind(this, &TfmReminder::SpeedButton8Click);
    SpeedButton9 = new TSpeedButton(this);
    SpeedButton9->SetCaption("Move Event Down");
    SpeedButton9->SetBounds(645, PageControl1->Top() + 1, 16, 16);
    SpeedButton9->SetVisible(false);
    SpeedButton9->OnClick = Bind(this, &TfmReminder::SpeedButton9Click);
    for (TControl* control : std::initializer_list<TControl*>{BitBtn4, SpeedButton8, SpeedButton9})
        KeepAtPageTop(control);
    StatusBar1->OnDblClick = Bind(this, &TfmReminder::StatusBar1DblClick);
    if (!OnResize)
        OnResize = [this](TObject*) {
            if (ListView1 && TabSheet4->TabVisible())
                LayoutListColumns();
            else
                KeepClockOffTabs();
        };

    PopupMenu1 = new TPopupMenu(this);
    ImageList3 = new TImageList(this, 12, 12);

    CreateSectionBrowser();
    BindListCommands();
    BindListFileCommands();
}

void TfmReminder::CreateListView() {
    FSortColumn = FPrefs.SortColumn;
    FSortDirection = FPrefs.SortDirection == 1 ? 1 : 0;
    if (ImageList3->Count() == 0) DrawRowIcons(ImageList3);

    ListView1 = new TListView(TabSheet4);
    // Thousands of events: the rows stay here and the control asks for what it shows.
    ListView1->SetOwnerData(true);
    ListView1->SetAlign(alClient);
    ListView1->SetViewStyle(vsReport);
    ListView1->SetMultiSelect(true);
    ListView1->SetHideSelection(false);
    ListView1->SetReadOnly(true);
    ListView1->SetGridLines(false);
    ListView1->SetRowSelect(true);
    ListView1->SetSortType(stNone);
    ListView1->SetSmallImages(ImageList3);
    ListView1->SetPopupMenu(PopupMenu1);
    ListView1->SetDragMode(dmAutomatic);
    ListView1->OnColumnClick = [this](TObject* sender, TListColumn* column) {
        ListView1ColumnClick(sender, column);
    };
    ListView1->OnCompare = [this](TObject*, TListItem* a, TListItem* b, int, int& compare) {
        compare = ListView1Compare(a, b);
    };
    ListView1->OnClick = [this](TObject* sender) { ListView1Click(sender); };
    ListView1->OnDblClick = Bind(this, &TfmReminder::ListView1DblClick);
    ListView1->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) {
        ListView1KeyDown(sender, key, shift);
    };
    ListView1->OnKeyPress = [this](TObject* sender, char&) { ListView1Click(sender); };
    ListView1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { UpdateStatusBar(); };
    ListView1->OnEnter = [this](TObject*) { UpdateStatusBar(); };
    ListView1->OnExit = [this](TObject*) { UpdateStatusBar(); };
    ListView1->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateStatusBar(); };
    ListView1->OnSelectItem = [this](TObject* sender, TListItem* item, bool selected) {
        ListView1SelectItem(sender, item, selected);
    };
    ListView1->OnAdvancedCustomDrawItem = [this](TObject*, TListItem* item, TCustomDrawState,
                                                 TCustomDrawStage,
                                                 bool&) { ListView1AdvancedCustomDrawItem(item); };
    // A scroll bar that comes or goes changes the list's client width.
    ListView1->OnResize = [this](TObject*) {
        if (TabSheet4->TabVisible()) LayoutListColumns();
    };
    AddListColumns();
    LayoutListColumns();
}

void TfmReminder::AddListColumns() {
    for (auto [caption, width] : {std::pair<const char*, int>{"Event Type", 112},
                                  {"Title", 155},
                                  {"Last Run", 120},
                                  {"Next Run", 120}}) {
        TListColumn* column = ListView1->Columns().Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
}

void TfmReminder::AddListRow(const scheduler::TEventInfo& row) {
    TListItem* item = ListView1->Items().Add();
    item->SetCaption(row.TypeName);
    for (const std::string* text :
         {&row.TaskName, &row.LastRun, &row.NextRun, &row.FileName, &row.CronID, &row.RepeatType,
          &row.OwnerName, &row.FileStamp, &row.Position, &row.LastSuccess, &row.SectionRef})
        item->SubItems().Add(*text);
    item->SetImageIndex(scheduler::NewRowIcon(row.Enabled, FHighlightEvents));
}

void TfmReminder::ListView1AdvancedCustomDrawItem(TListItem* item) {
    try {
        scheduler::TRowLook look =
            scheduler::RowLook(item->ImageIndex(), Sub(item, siLastSuccess), FHighlightEvents);
        if (look.Icon != item->ImageIndex()) item->SetImageIndex(look.Icon);
        if (!FHighlightEvents) return;
        if (look.Failed)
            ListView1->Canvas().Brush().SetColor(HexColour("E1B7BA"));
        else if (look.GreyText)
            ListView1->Canvas().Font().SetColor(HexColour("737485"));
        else
            ListView1->Canvas().Brush().SetColor(clWindow);
    } catch (...) {
    }
}

int TfmReminder::ListView1Compare(TListItem* a, TListItem* b) const {
    auto fields = [](TListItem* item) {
        return scheduler::TListSortFields{item->Caption(), Sub(item, siTitle), Sub(item, siLastRun),
                                          Sub(item, siNextRun), Sub(item, siPosition)};
    };
    return scheduler::CompareListRows(fields(a), fields(b), FSortColumn, FSortDirection);
}

void TfmReminder::SortEventList() {
    // Each row's key once: thousands of rows are compared many times each.
    TListItems& items = ListView1->Items();
    std::vector<scheduler::TListSortKey> keys(static_cast<size_t>(items.Count()));
    for (int i = 0; i < items.Count(); ++i) {
        TListItem* item = items[i];
        keys[static_cast<size_t>(i)] =
            scheduler::ListSortKey({item->Caption(), Sub(item, siTitle), Sub(item, siLastRun),
                                    Sub(item, siNextRun), Sub(item, siPosition)},
                                   FSortColumn);
    }
    // The items keep their places (Index) while the sort compares them.
    ListView1->CustomSort([&](TListItem* a, TListItem* b) {
        return scheduler::CompareListSortKeys(keys[static_cast<size_t>(a->Index())],
                                              keys[static_cast<size_t>(b->Index())], FSortColumn,
                                              FSortDirection);
    });
}

void TfmReminder::ListView1ColumnClick(TObject*, TListColumn* column) {
    if (!column) return;
    if (column->Index() == FSortColumn) {
        FSortDirection = FSortDirection == 0 ? 1 : 0;
    } else {
        FSortColumn = column->Index();
        FSortDirection = 0;
    }
    SortEventList();
    FPrefs.SortColumn = FSortColumn;
    FPrefs.SortDirection = FSortDirection;
    PreferencesFile().SaveSortColumn(FSortColumn, FSortDirection);
}

void TfmReminder::ListView1Click(TObject*) {
    UpdateStatusBar();
    if (TListItem* item = ListView1->Selected()) FSelectedCronID = Sub(item, siCronID);
}

void TfmReminder::SelectListItem(TListItem* item) {
    ListView1->ClearSelection();
    item->SetSelected(true);
    item->SetFocused(true);
    ListView1->SetItemFocused(item);
    item->MakeVisible(false);
    FSelectedCronID = Sub(item, siCronID);
}

bool TfmReminder::SelectRowByFileName(const std::string& fileName) {
    bool found = false;
    for (int i = ListView1->Items().Count() - 1; i >= 0; --i) {
        TListItem* item = ListView1->Items()[i];
        if (Sub(item, siFileName) == fileName) {
            SelectListItem(item);
            found = true;
        }
    }
    return found;
}

void TfmReminder::ReselectByCronID() {
    TListItems& items = ListView1->Items();
    if (items.Count() == 0) {
        FSelectedCronID.clear();
        return;
    }
    if (FSelectedCronID.empty()) {
        SelectListItem(items[0]);
        return;
    }
    const std::string wanted = FSelectedCronID;
    for (int i = items.Count() - 1; i >= 0; --i)
        if (Sub(items[i], siCronID) == wanted) SelectListItem(items[i]);
}

void TfmReminder::UpdateStatusBar() {
    if (!StatusBar1 || StatusBar1->PanelCount() < 3) return;
    TListItem* item = ListView1 ? ListView1->Selected() : nullptr;
    if (!TabSheet4->TabVisible() || !IsListWindow()) {
        StatusBar1->Panels(0)->SetText("");
        StatusBar1->Panels(2)->SetText("");
        return;
    }
    if (!item) {
        for (int i = 0; i < 3; ++i)
            StatusBar1->Panels(i)->SetText("");
        return;
    }
    char* end = nullptr;
    const std::string repeat = Sub(item, siRepeatType);
    long code = std::strtol(repeat.c_str(), &end, 10);
    if (repeat.empty() || *end) code = 8;
    StatusBar1->Panels(0)->SetText("Schedule:" + scheduler::RepeatTypeName(static_cast<int>(code)));
    std::string owner = Sub(item, siOwner);
    for (char& c : owner)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    StatusBar1->Panels(1)->SetText(owner.empty() ? "" : "Owner:" + owner);
    StatusBar1->Panels(2)->SetText(Sub(item, siFileName));
}

void TfmReminder::SelectAll1Click(TObject*) {
    if (!ListView1) return;
    ListView1->SelectAll();
    if (StatusBar1->PanelCount() > 3) StatusBar1->Panels(3)->SetText(std::to_string(ListView1->SelCount()));
}

// Copies a loaded row into an existing item: every text but the position, and
// the caption and file stamp only when asked.
static void RewriteItem(TListItem* item, const scheduler::TEventInfo& row, bool captionAndStamp) {
    if (captionAndStamp) item->SetCaption(row.TypeName);
    SetSub(item, siTitle, row.TaskName);
    SetSub(item, siLastRun, row.LastRun);
    SetSub(item, siNextRun, row.NextRun);
    SetSub(item, siFileName, row.FileName);
    SetSub(item, siCronID, row.CronID);
    SetSub(item, siRepeatType, row.RepeatType);
    SetSub(item, siOwner, row.OwnerName);
    if (captionAndStamp) SetSub(item, siFileStamp, row.FileStamp);
    SetSub(item, siLastSuccess, row.LastSuccess);
    SetSub(item, siSectionRef, row.SectionRef);
    item->SetImageIndex(row.Enabled != "0" ? scheduler::liEnabled : scheduler::liDisabled);
}

static std::vector<scheduler::TListedItem> ListedItems(TListItems& items) {
    std::vector<scheduler::TListedItem> listed;
    listed.reserve(static_cast<size_t>(items.Count()));
    for (int i = 0; i < items.Count(); ++i) {
        TListItem* item = items[i];
        listed.push_back(
            {Sub(item, siFileName), Sub(item, siFileStamp), Sub(item, siNextRun), Sub(item, siCronID)});
    }
    return listed;
}

bool TfmReminder::RefreshEventList(bool loadAll, bool rereadAll) {
    if (!ListView1 || !FEventList) return true;
    if (FFilterActive) rereadAll = true;
    Screen->SetCursor(crHourGlass);
    Repaint();
    Application->ProcessMessages();
    if (FClosing) {
        Screen->SetCursor(crDefault);
        return true;
    }
    if (FRefreshBusy) {
        // Not run now (one refresh at a time), but not lost either: the
        // running one reads the folder again when it is done, as another
        // process may have changed files it has already listed.
        FRefreshPending = true;
        if (rereadAll) FRefreshPendingReread = true;
        Screen->SetCursor(crDefault);
        return true;
    }
    FRefreshBusy = true;
    bool result = true;
    for (;;) {
        FRefreshPending = false;
        FRefreshPendingReread = false;
        // Next runs computed with other working days or holidays are redone,
        // also for files that did not change; an empty list has none.
        if (ListView1->Items().Count() == 0) FListDayTypes = FDayTypesVersion;
        const unsigned dayTypes = FDayTypesVersion;
        const bool recompute = NextRunsStale();
        // A file read again rewrites its row even when its stamp is the same:
        // the row may show what a failed change left in memory only.
        result = RefreshEventListOnce(loadAll, rereadAll || recompute, rereadAll || recompute);
        if (recompute && result && !FClosing) FListDayTypes = dayTypes;
        if (!FRefreshPending || FClosing) break;
        loadAll = true;
        // The pass asked for meanwhile reads what it was asked to, not what this one did.
        rereadAll = FRefreshPendingReread || FFilterActive;
    }
    FRefreshPending = false;
    FRefreshPendingReread = false;
    FRefreshBusy = false;
    return result;
}

bool TfmReminder::RefreshEventListOnce(bool loadAll, bool rereadAll, bool rewriteAll) {
    scheduler::TEventList& list = *FEventList;
    list.Closing = FClosing;
    TListItems& items = ListView1->Items();
    int previousIndex = -1;
    bool listWasEmpty = false;
    std::string lastAdded;
    bool result = true;
    bool updating = false;
    const char* step = "selection";
    try {
        // 3. The selection to come back to.
        if (!ListView1->Selected() && ListView1->ItemFocused()) ListView1->ItemFocused()->SetSelected(true);
        previousIndex = ListView1->Selected() ? ListView1->Selected()->Index() : 0;

        // 4. The row a window asked about first.
        step = "reloading the selected event";
        // Messages are handled while it waits and searches, and a command run
        // among them may delete rows: the row is found again by its file
        // afterwards, never held across a wait.
        if (ListView1->Selected() && FReloadSelected) {
            scheduler::WaitPumping(100);
            TListItem* selected = ListView1->Selected();
            const std::string fileName = selected ? Sub(selected, siFileName) : std::string();
            const std::string stamp = selected ? Sub(selected, siFileStamp) : std::string();
            if (!fileName.empty()) list.FindEventFiles(fileName);
            std::string path, newStamp;
            if (list.FoundFiles.size() == 1)
                scheduler::TEventList::SplitFoundFile(list.FoundFiles[0], path, newStamp);
            const std::string found = path.substr(path.find_last_of('\\') + 1);
            selected = ListView1->Selected();
            if (selected && Sub(selected, siFileName) != fileName) selected = nullptr;
            if (!selected) {
                // The selection moved while the file was looked for: nothing to do first.
            } else if (list.FoundFiles.empty()) {
                selected->Delete();
                if (!ListView1->Selected() && ListView1->ItemFocused()) {
                    ListView1->ItemFocused()->SetSelected(true);
                    FSelectedCronID = Sub(ListView1->ItemFocused(), siCronID);
                }
            } else if (list.FoundFiles.size() == 1 && found == fileName && newStamp != stamp) {
                list.EventRows.clear();
                scheduler::TEventInfo row;
                row.FileName = fileName;
                row.FileStamp = newStamp;
                list.EventRows.push_back(row);
                list.FoundFiles.clear();
                list.FillEventRows(loadAll);
                if (!list.EventRows[0].TypeName.empty() && ListView1->Selected() == selected)
                    RewriteItem(selected, list.EventRows[0], false);
                list.EventRows.clear();
            }
            list.FoundFiles.clear();
        }

        // 5. Let the window that asked finish its writes.
        if (FReloadSelected) {
            FReloadSelected = false;
            static std::minstd_rand random{std::random_device{}()};
            int wait = 0;
            while (wait < 301)
                wait = static_cast<int>(random() % 1500);
            scheduler::WaitPumping(wait);
        }

        // 6. Every event file, one row each.
        step = "listing the event files";
        Application->ProcessMessages();
        list.Closing = FClosing;
        list.EventRows.clear();
        {
            // The window repaints and answers while the folder is read. The
            // search keeps its matches apart: a command run among those
            // messages may search the folder too, and a refresh asked for then
            // waits for this one (FRefreshPending).
            scheduler::TEventList search;
            search.EventsDir = list.EventsDir;
            search.Closing = FClosing;
            DWORD lastPump = GetTickCount();
            search.FileFind1.ProcessMessages = [&] {
                // Often enough to stay alive; a message check for every file
                // would cost more than the search itself under Wine.
                if (GetTickCount() - lastPump < 30) return;
                Application->ProcessMessages();
                lastPump = GetTickCount();
                search.Closing = FClosing;
            };
            search.FindAllEventFiles();
            list.FoundFiles = std::move(search.FoundFiles);
            list.Closing = FClosing;
        }
        list.EventRows.reserve(list.FoundFiles.size());
        for (std::string& line : list.FoundFiles) {
            std::string path, stamp;
            scheduler::TEventList::SplitFoundFile(line, path, stamp);
            line = path;
            scheduler::TEventInfo row;
            row.FileName = path.substr(path.find_last_of('\\') + 1);
            row.FileStamp = stamp;
            list.EventRows.push_back(std::move(row));
        }

        // 7. Unchanged files are not read again, unless they show Run Now.
        if (!list.FoundFiles.empty() && items.Count() > 0 && !rereadAll && !FClosing)
            scheduler::MarkUnchangedRows(ListedItems(items), list.EventRows);

        // 8. Read the rest.
        step = "reading the event files";
        listWasEmpty = !list.FoundFiles.empty() && items.Count() == 0;
        list.Closing = FClosing;
        result = list.FillEventRows(loadAll);
        if (PageControl1->ActivePage() == TabSheet4) SetActiveControl(ListView1);
        if (FClosing) {
            list.EventRows.clear();
            Screen->SetCursor(crDefault);
            return result;
        }

        // 9. Rewrite the changed items, drop those whose file went.
        step = "updating the list";
        std::function<bool(const scheduler::TEventInfo&)> passes;
        if (FFilterActive)
            passes = [this](const scheduler::TEventInfo& row) { return EventMatchesSection(row); };
        const std::vector<scheduler::TItemUpdate> updates =
            scheduler::UpdateListedItems(ListedItems(items), list.EventRows, passes, rewriteAll);
        items.BeginUpdate();
        updating = true;
        for (int i = static_cast<int>(updates.size()) - 1; i >= 0; --i) {
            if (updates[i].Fate == scheduler::TItemFate::Delete)
                items[i]->Delete();
            else if (updates[i].Fate == scheduler::TItemFate::Rewrite)
                RewriteItem(items[i], list.EventRows[updates[i].Row], true);
        }

        // 10. New files.
        for (int row : scheduler::RowsToAdd(list.EventRows, passes, lastAdded))
            AddListRow(list.EventRows[row]);
        items.EndUpdate();
        updating = false;

        // 11.
        step = "sorting the list";
        SortEventList();
        list.EventRows.clear();
        // The columns give way to the title down to what their texts need, which the rows decide.
        if (TabSheet4->TabVisible()) LayoutListColumns();
    } catch (const std::exception& error) {
        FLogs.WriteSystemLog(std::string("Error Refreshing Event List, ") + step + ": " + error.what());
        if (updating) items.EndUpdate();
        list.EventRows.clear();
        list.FoundFiles.clear();
    } catch (...) {
        FLogs.WriteSystemLog(std::string("Error Refreshing Event List, ") + step);
        if (updating) items.EndUpdate();
        list.EventRows.clear();
        list.FoundFiles.clear();
    }

    // 12. Where the selection goes.
    Screen->SetCursor(crDefault);
    if (ActiveControl() == ListView1 && !FClosing) {
        ListView1->ClearSelection();
        if (result) {
            if (FClearSelection) {
                FSelectedCronID.clear();
                lastAdded.clear();
            }
            scheduler::TSelectionChoice choice{listWasEmpty, lastAdded, FSelectedCronID, previousIndex};
            const int chosen = scheduler::ChooseSelectedRow(ListedItems(items), choice);
            if (chosen >= 0) SelectListItem(items[chosen]);
        }
        if (TListItem* selected = ListView1->Selected()) selected->MakeVisible(false);
        UpdateStatusBar();
        scheduler::WaitPumping(100);
    }
    return result;
}

void TfmReminder::ReloadEventList() {
    if (!RefreshEventList(false, true)) RefreshEventList(true, true);
}

void TfmReminder::ListView1DblClick(TObject* sender) {
    Open1Click(sender);
}

void TfmReminder::ListView1KeyDown(TObject* sender, WORD& key, TShiftState) {
    ListView1Click(sender);
    if (key == VK_DELETE)
        Delete2Click(sender);
    else if (key == VK_RETURN)
        Open1Click(sender);
}

void TfmReminder::ListView1SelectItem(TObject*, TListItem* item, bool selected) {
    if (FSelectedCronID.empty() && selected && item) FSelectedCronID = Sub(item, siCronID);
    if (Panel7->Visible() && !FSelectedCronID.empty()) DescribeWhenSettled();
}

// Select All or a drag changes the selection of every row in one go: the
// description reads its event's file once the burst has passed, not per row.
void TfmReminder::DescribeWhenSettled() {
    if (FDescribePending) return;
    FDescribePending = HandleAllocated() && PostMessageA(Handle(), UM_DESCRIBESELECTED, 0, 0);
    if (!FDescribePending) DescribeSelectedEvent();
}

void TfmReminder::StatusBar1DblClick(TObject*) {
    if (StatusBar1->PanelCount() < 3) return;
    const std::string name = StatusBar1->Panels(2)->Text();
    if (name.empty()) return;
    OpenOrSay(FProgramDir + "\\Events\\" + name);
}

// The width that shows a column's caption and every cell of it whole, in the
// list's font. Dates differ only in their digits, which are drawn equally wide:
// texts are measured once per shape, so thousands of rows cost little.
int TfmReminder::ListColumnContentWidth(int column) {
    if (!ListView1->HandleAllocated()) return 0;
    const HWND list = ListView1->Handle();
    auto measure = [list](const std::string& text) {
        return static_cast<int>(
            SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
    };
    // The header's and the cells' padding (the first column's cells hold the icon too).
    constexpr int margin = 12;
    int widest = measure(ListView1->Columns()[column]->Caption()) + margin;
    const int cellMargin = margin + (column == 0 && ImageList3 ? ImageList3->Width() + 4 : 0);
    std::unordered_set<std::string> shapes;
    TListItems& items = ListView1->Items();
    for (int i = 0; i < items.Count(); ++i) {
        std::string text = column == 0 ? items[i]->Caption() : Sub(items[i], column - 1);
        for (char& c : text)
            if (c >= '1' && c <= '9') c = '0';
        if (shapes.insert(text).second) widest = std::max(widest, measure(text) + cellMargin);
    }
    return widest;
}

void TfmReminder::LayoutListColumns() {
    if (!ListView1 || ListView1->Columns().Count() < 4) return;
    try {
        TListColumns& columns = ListView1->Columns();
        // A width other than the one given last is the user's: the column wants it from now on.
        const int others[3] = {0, 2, 3};
        for (int i = 0; i < 3; ++i)
            if (columns[others[i]]->Width() != FListColumnsGiven[i])
                FListColumnsWanted[i] = columns[others[i]]->Width();
        scheduler::TListLayoutInput in;
        in.ppi = Screen->PixelsPerInch();
        in.formWidth = Width();
        in.treeWidth = TreeView1->Visible() ? TreeView1->Width() : 0;
        in.scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
        // Without a vertical scroll bar its strip is the columns' too: the list
        // lays them out again when one comes or goes.
        RECT client{};
        if (ListView1->HandleAllocated() && GetClientRect(ListView1->Handle(), &client) && client.right > 0)
            in.room = client.right;
        for (int i = 0; i < 3; ++i) {
            in.wanted[i] = FListColumnsWanted[i];
            in.content[i] = ListColumnContentWidth(others[i]);
        }
        const scheduler::TListLayout layout = scheduler::ListColumnLayout(in);
        const int given[3] = {layout.TypeWidth, layout.LastRunWidth, layout.NextRunWidth};
        for (int i = 0; i < 3; ++i) {
            columns[others[i]]->SetWidth(given[i]);
            FListColumnsGiven[i] = columns[others[i]]->Width();
        }
        columns[1]->SetWidth(std::max(layout.TitleWidth, 0));
        BitBtn4->SetLeft(layout.Right - 69);
        SpeedButton8->SetLeft(layout.Right - 53);
        SpeedButton9->SetLeft(layout.Right - 37);
        // The clock stays inside the window, whose frame the form's width counts.
        Panel8->SetLeft(std::min(layout.Right, ClientWidth()) - Panel8->Width());
        KeepClockOffTabs();
        StatusBar1->Repaint();
    } catch (...) {
        // The layout is cosmetic: a failure leaves the columns as they were.
    }
}

void TfmReminder::Splitter1Moved(TObject*) {
    LayoutListColumns();
    PreferencesFile().SaveEventTreeState(TreeView1->Visible(), TreeView1->Width());
}

// The clock sits on the top tab row, which in the roles without the window's
// own tabs is a page's: where it would cover a tab it is not shown.
void TfmReminder::KeepClockOffTabs() {
    if (!Panel8 || !HandleAllocated()) return;
    // Shown once the form is: the form itself may not be yet.
    const auto Showing = [this](HWND wnd) {
        for (; wnd && wnd != Handle(); wnd = GetParent(wnd))
            if (!(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_VISIBLE)) return false;
        return wnd != nullptr;
    };
    RECT clock{Panel8->Left(), Panel8->Top(), Panel8->Left() + Panel8->Width(),
               Panel8->Top() + Panel8->Height()};
    bool covers = false;
    for (TPageControl* pages : {PageControl1, PageControl2, PageControl3}) {
        if (!pages || !pages->HandleAllocated() || !Showing(pages->Handle())) continue;
        const HWND tabs = pages->Handle();
        const auto count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count && !covers; ++i) {
            RECT tab{}, both{};
            if (!SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab)))
                continue;
            MapWindowPoints(tabs, Handle(), reinterpret_cast<POINT*>(&tab), 2);
            covers = IntersectRect(&both, &tab, &clock) != FALSE;
        }
    }
    Panel8->SetVisible(!covers);
}

void TfmReminder::UpdateClock() {
    if (Panel8) Panel8->SetCaption(FormatDateTime("hh:nn:ss", Now()));
}

void TfmReminder::DescribeSelectedEvent() {
    Memo1->Lines().Clear();
    TListItem* item = ListView1 ? ListView1->Selected() : nullptr;
    if (!item) return;
    const std::string fileName = Sub(item, siFileName);
    scheduler::TEventStore store = EventStore();
    // An event whose file went (or holds no identity) is described from what
    // the window last read, as the failure rules say.
    TDateTime cronID = 0;
    if (scheduler::TryStoredTextToDateTime(store.ReadCronID(fileName), cronID) && cronID != 0) {
        scheduler::TScheduleRec schedule = FSchedule;
        schedule.CronID = cronID;
        if (store.ReadSchedule(cronID, schedule)) {
            FSchedule = schedule;
            FRecordChanged = false;
        }
    }
    scheduler::TEventInfoRow row{Sub(item, siTitle), Sub(item, siRepeatType),
                                 item->ImageIndex() == scheduler::liEnabled};
    Memo1->Lines().Add(scheduler::EventScheduleSentence(row, FSchedule));
    std::vector<std::string> keys = {"LastError", "LastErrorTime", "LastFinishTime"};
    if (!store.ReadEventKeys(FSchedule.FileName, keys)) keys = {"", "", ""};
    Memo1->Lines().Add(scheduler::EventStatusLine(keys[0], keys[1]));
}

void TfmReminder::EventInformation1Click(TObject*) {
    EventInformation1->SetChecked(!EventInformation1->Checked());
    Panel7->SetVisible(EventInformation1->Checked());
    if (Panel7->Visible()) DescribeSelectedEvent();
    PreferencesFile().SaveEventInfoPanel(EventInformation1->Checked());
}

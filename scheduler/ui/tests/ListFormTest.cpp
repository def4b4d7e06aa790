// The list window's form in the test process: the saved event order, the
// information panel and the pop-up menu's rules, driven through its handlers.
#include "unmain.h"

#include "ListOrder.h"

#include "core/StoredForms.h"
#include "rtl/DateUtils.h"

#include "FormTesting.h"
#include "Harness.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

std::string Key(const std::string& path, const std::string& key, const std::string& section = "EventInfo") {
    char value[512] = {};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "<none>", value, sizeof value, path.c_str());
    return value;
}

class ListForm : public ::testing::Test {
  protected:
    ListForm() {
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        harness::WriteFile(box.Path("Preferences.ini"), "[Preferences]\r\nIndexColumn=1\r\nIndexDirection=0\r\n");
    }
    // The event of n December 2026, 08:00, named after its CronID.
    std::string WriteEvent(int n, const std::string& title, const std::string& more = "") {
        const std::string name = "202612" + std::to_string(n) + "800.INI";
        harness::WriteFile(box.Path("Events\\" + name), "[EventInfo]\r\nCronID=0" + std::to_string(n) +
                                                            "/12/26 08:00:00\r\nCronType=1\r\nTaskName=" + title +
                                                            "\r\n" + more);
        return box.Path("Events\\" + name);
    }
    FormPtr<TfmReminder> MakeList() {
        TStartRequest request = ReadStartRequest({}, true);
        request.ProgramFile = box.Path("scheduler.exe");
        auto form = MakeForm<TfmReminder>(nullptr, request);
        form->RefreshEventList(true, false);
        return form;
    }
    static std::string Titles(TfmReminder& form) {
        std::string titles;
        TListItems& items = form.ListView1->Items();
        for (int i = 0; i < items.Count(); ++i) titles += items[i]->SubItems()[0] + " ";
        return titles;
    }
    harness::Sandbox box;
};

TEST_F(ListForm, MovedRowsAreSavedAsTheEventOrderAndTheListSortsByIt) {
    const std::string a = WriteEvent(1, "A"), b = WriteEvent(2, "B"), c = WriteEvent(3, "C");
    auto form = MakeList();
    ASSERT_EQ(Titles(*form), "A B C ");
    form->ListView1->ClearSelection();
    form->ListView1->Items()[0]->SetSelected(true);
    form->SpeedButton9Click(nullptr); // A down
    EXPECT_TRUE(form->BitBtn4->Enabled());
    EXPECT_EQ(Titles(*form), "B A C ");
    form->ListView1->ClearSelection();
    form->ListView1->Items()[2]->SetSelected(true);
    form->SpeedButton8Click(nullptr); // C up
    EXPECT_EQ(Titles(*form), "B C A ");
    form->SpeedButton8Click(nullptr); // C to the top
    form->SpeedButton8Click(nullptr); // the first row stays
    EXPECT_EQ(Titles(*form), "C B A ");

    form->BitBtn4Click(nullptr);
    EXPECT_FALSE(form->BitBtn4->Enabled());
    EXPECT_EQ(Key(c, "Position"), "001");
    EXPECT_EQ(Key(b, "Position"), "002");
    EXPECT_EQ(Key(a, "Position"), "003");
    EXPECT_EQ(Key(box.Path("Preferences.ini"), "IndexColumn", "Preferences"), "-1");
    EXPECT_EQ(Key(box.Path("Preferences.ini"), "IndexDirection", "Preferences"), "0");
    // Read again (new stamps) and sorted by the saved order.
    form->RefreshEventList(true, false);
    EXPECT_EQ(Titles(*form), "C B A ");
    auto again = MakeList();
    EXPECT_EQ(Titles(*again), "C B A ");
}

// Refresh List asked for while another refresh runs (its messages handled in
// that one's waits) still reads every file again once it ends, and a row whose
// icon its file does not back shows the file.
TEST_F(ListForm, RefreshListAskedDuringARefreshStillReadsEveryFileAgain) {
    WriteEvent(1, "A");
    auto form = MakeList();
    TListItem* row = form->ListView1->Items()[0];
    row->SetImageIndex(scheduler::liDisabled);
    form->ListView1->ClearSelection();
    row->SetSelected(true);
    // As message 2026 asks: the refresh waits for the asking window a while.
    form->FReloadSelected = true;
    bool asked = false;
    TTimer* f5 = new TTimer(form.get());
    f5->SetInterval(150);
    f5->OnTimer = [&](TObject*) {
        f5->SetEnabled(false);
        asked = true;
        form->RefreshList1Click(nullptr);
    };
    f5->SetEnabled(true);
    form->RefreshEventList(true, false);
    EXPECT_TRUE(asked);
    ASSERT_EQ(form->ListView1->Items().Count(), 1);
    EXPECT_EQ(form->ListView1->Items()[0]->ImageIndex(), scheduler::liEnabled);
}

TEST_F(ListForm, TheInformationPanelDescribesTheSelectedEventAndRemembersItsState) {
    WriteEvent(1, "Backup", "RepeatType=3\r\nMultiDays=17\r\nTimeHH=9\r\nTimeMM=5\r\n");
    WriteEvent(2, "Quiet", "RepeatType=8\r\nEnabled=0\r\nLastError=File not found\r\nLastErrorTime=05/01/24 10:00:00\r\n");
    auto form = MakeList();
    ASSERT_EQ(Titles(*form), "Backup Quiet ");
    form->EventInformation1->SetChecked(false);
    form->EventInformation1Click(nullptr);
    EXPECT_TRUE(form->Panel7->Visible());
    EXPECT_EQ(Key(box.Path("Preferences.ini"), "EventInfoPanel", "Preferences"), "1");
    form->ListView1->ClearSelection();
    form->FSelectedCronID.clear();
    form->ListView1->Items()[0]->SetSelected(true);
    ASSERT_TRUE(formtest::PumpUntil([&] { return form->Memo1->Lines().Count() == 2; }));
    EXPECT_EQ(form->Memo1->Lines()[0],
              "\"Backup\" is ENABLED. Trigger/Schedule is set to run Every Day / Week. On Mon Fri at 09:05.");
    EXPECT_EQ(form->Memo1->Lines()[1], "Last Recorded Status:(none).");
    form->ListView1->ClearSelection();
    form->ListView1->Items()[1]->SetSelected(true);
    form->DescribeSelectedEvent();
    EXPECT_EQ(form->Memo1->Lines()[0], "\"Quiet\" is DISABLED. Trigger/Schedule is set to Not Scheduled.");
    EXPECT_EQ(form->Memo1->Lines()[1].rfind("Last Recorded Status:File not found. On:", 0), 0u)
        << form->Memo1->Lines()[1];

    form->EventInformation1Click(nullptr);
    EXPECT_FALSE(form->Panel7->Visible());
    EXPECT_EQ(Key(box.Path("Preferences.ini"), "EventInfoPanel", "Preferences"), "0");
}

// Select All changes every row's selection at once: the description follows
// once the selection has settled, read from its event's file once, not once
// per row on the way. It describes the first selected row.
TEST_F(ListForm, SelectingAllOfManyRowsDescribesTheFirstOnceItHasSettled) {
    constexpr int rows = 400;
    for (int i = 0; i < rows; ++i) {
        const TDateTime cronID = EncodeDateTime(2026, 12, 1, 8, 0, 0, 0) + i / 1440.0;
        const std::string schedule =
            i == 0 ? "RepeatType=3\r\nMultiDays=17\r\nTimeHH=9\r\nTimeMM=5\r\n" : "RepeatType=8\r\n";
        harness::WriteFile(box.Path("Events\\" + scheduler::CronIDToFileName(cronID) + ".INI"),
                           "[EventInfo]\r\nCronID=" + scheduler::DateTimeToStoredText(cronID) +
                               "\r\nCronType=1\r\nTaskName=Job " + std::to_string(1000 + i) + "\r\n" +
                               schedule);
    }
    auto form = MakeList();
    ASSERT_EQ(form->ListView1->Items().Count(), rows);
    // The panel is marked, and a description replaces the mark: each one made is counted.
    const auto mark = [&] {
        form->Memo1->Lines().Clear();
        form->Memo1->Lines().Add("mark");
    };
    const auto described = [&] { return form->Memo1->Lines().Count() != 1 || form->Memo1->Lines()[0] != "mark"; };
    // Handles what the thread has queued, one message at a time, until nothing
    // is left; the descriptions made meanwhile, the last one's lines kept.
    std::vector<std::string> lastDescription;
    const auto settle = [&] {
        int descriptions = 0;
        mark();
        MSG msg;
        for (int handled = 0; handled < 100000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++handled) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (!described()) continue;
            ++descriptions;
            lastDescription.clear();
            for (int i = 0; i < form->Memo1->Lines().Count(); ++i)
                lastDescription.push_back(form->Memo1->Lines()[i]);
            mark();
        }
        return descriptions;
    };
    form->EventInformation1->SetChecked(false);
    form->EventInformation1Click(nullptr);
    form->ListView1->ClearSelection();
    form->ListView1->Items()[0]->SetSelected(true);
    settle();

    int describedInBurst = 0, changes = 0;
    auto handler = form->ListView1->OnSelectItem;
    form->ListView1->OnSelectItem = [&](TObject* sender, TListItem* item, bool selected) {
        mark();
        handler(sender, item, selected);
        ++changes;
        if (described()) ++describedInBurst;
    };
    form->SelectAll1Click(nullptr);
    EXPECT_EQ(form->ListView1->SelCount(), rows);
    EXPECT_EQ(changes, rows - 1);
    EXPECT_EQ(describedInBurst, 0);
    EXPECT_EQ(form->StatusBar1->Panels(3)->Text(), std::to_string(rows));
    // Once for the whole burst, when it has passed.
    EXPECT_EQ(settle(), 1);
    ASSERT_EQ(lastDescription.size(), 2u);
    EXPECT_EQ(lastDescription[0],
              "\"Job 1000\" is ENABLED. Trigger/Schedule is set to run Every Day / Week. On Mon Fri at 09:05.");
    EXPECT_EQ(lastDescription[1], "Last Recorded Status:(none).");
}

// The columns take the list's whole client width: the strip a vertical
// scroll bar would take is theirs while none shows, and given back when one
// comes, here as the information panel takes or gives the list's height.
TEST_F(ListForm, TheColumnsFillTheListWithOrWithoutItsScrollBar) {
    const auto writeEvent = [&](int i) {
        const TDateTime cronID = EncodeDateTime(2026, 12, 1, 8, 0, 0, 0) + i / 1440.0;
        harness::WriteFile(box.Path("Events\\" + scheduler::CronIDToFileName(cronID) + ".INI"),
                           "[EventInfo]\r\nCronID=" + scheduler::DateTimeToStoredText(cronID) +
                               "\r\nCronType=1\r\nRepeatType=8\r\nTaskName=Job " + std::to_string(i) + "\r\n");
    };
    writeEvent(0);
    auto form = MakeList();
    form->SetWidth(1000);
    const HWND list = form->ListView1->Handle();
    const auto strip = [&] {
        RECT client{};
        GetClientRect(list, &client);
        int columns = 0;
        for (int i = 0; i < 4; ++i) columns += static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0));
        return client.right - columns;
    };
    const auto scrolls = [&] { return (GetWindowLongPtrA(list, GWL_STYLE) & WS_VSCROLL) != 0; };
    const auto rowsShown = [&] { return static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0)); };
    const auto showPanel = [&](bool shown) {
        form->EventInformation1->SetChecked(!shown);
        form->EventInformation1Click(nullptr);
    };
    showPanel(false);
    const int roomy = rowsShown();
    showPanel(true);
    const int tight = rowsShown();
    ASSERT_LT(tight, roomy);
    // One row more than the list shows beside the panel.
    for (int i = 1; i <= tight; ++i) writeEvent(i);
    form->RefreshEventList(true, false);
    ASSERT_EQ(form->ListView1->Items().Count(), tight + 1);
    for (bool shown : {true, false, true}) {
        showPanel(shown);
        EXPECT_EQ(scrolls(), shown);
        EXPECT_EQ(strip(), 0) << (shown ? "beside the panel" : "without the panel");
    }
}

TEST_F(ListForm, ThePopUpAndToggleFollowTheFirstSelectedRowAndTheLogShowsWhenItExists) {
    const std::string a = WriteEvent(1, "A");
    WriteEvent(2, "B", "Enabled=0\r\n");
    harness::WriteFile(a + "_LOG.txt", "log\r\n");
    auto form = MakeList();
    form->ListView1->ClearSelection();
    form->PopupMenu1Popup(nullptr);
    EXPECT_FALSE(form->EnableEvent1->Visible());
    EXPECT_FALSE(form->DisableEvent1->Visible());
    EXPECT_FALSE(form->N11->Visible());
    EXPECT_FALSE(form->ViewEventLogfile1->Enabled());

    form->ListView1->Items()[0]->SetSelected(true);
    form->PopupMenu1Popup(nullptr);
    EXPECT_TRUE(form->DisableEvent1->Visible());
    EXPECT_FALSE(form->EnableEvent1->Visible());
    EXPECT_TRUE(form->ViewEventLogfile1->Enabled());
    EXPECT_TRUE(form->EventLogfile1->Enabled());

    // Toggle follows the first selected row: A is enabled, so both are disabled.
    form->ListView1->Items()[1]->SetSelected(true);
    form->ToggleEvent1Click(nullptr);
    EXPECT_EQ(Key(a, "Enabled"), "0");
    EXPECT_EQ(Key(box.Path("Events\\2026122800.INI"), "Enabled"), "0");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(form->ListView1->Items()[i]->ImageIndex(), 0);
}

} // namespace

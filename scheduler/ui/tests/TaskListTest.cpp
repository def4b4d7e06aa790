// The picker in its six modes, in the test process, with the system tool's
// output from fixture files.
#include "untasklist.h"

#include "unCalendar.h"
#include "CalendarPopupTesting.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/EventList.h"
#include "rtl/FormatSettings.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Files.h"
#include "win/IniFiles.h"

#include "FormTesting.h"
#include "Harness.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace scheduler;
using namespace vcl;

namespace {

// Joins the test data folder and the fixture name with a forward slash, then passes the result
// through harness::WinePath. The load tests and the fake tool below both take fixture paths in
// that converted form.
std::string Fixture(const std::string& name) {
    return harness::WinePath(std::string(DIALOGS_TEST_DATA) + "/" + name);
}

// Flattens the view into the caption and the first two subitems of each row, in the view's current
// order, so that a row compares as one vector. Every row must have at least two subitems, which
// the process and service modes give.
std::vector<std::vector<std::string>> Rows(TListView& view) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < view.Items().Count(); ++i) {
        TListItem* item = view.Items()[i];
        rows.push_back({item->Caption(), item->SubItems()[0], item->SubItems()[1]});
    }
    return rows;
}

// The tool's output file from a fixture, as the tool would write it.
std::function<int(const std::string&, const std::string&)>
ToolWriting(const std::string& fixture, std::vector<std::string>* calls = nullptr) {
    // The returned callable stands in for the picker's RunTool. It logs "file params" when calls
    // is given, takes the output path from between the first two double quotes of params, and
    // copies the fixture there unless fixture is empty. It answers 33 whatever happens. For params
    // beginning /output:"C:\T\A.TXT" process, from is 9 and the path is C:\T\A.TXT.
    return [fixture, calls](const std::string& file, const std::string& params) {
        if (calls) calls->push_back(file + " " + params);
        // With no quote in params, find gives npos and npos + 1 wraps to 0. The search below then
        // also fails, so the whole params string is taken as the path.
        const size_t from = params.find('"') + 1;
        const std::string output = params.substr(from, params.find('"', from) - from);
        // The FALSE flag lets the copy overwrite a file already at the output path.
        if (!fixture.empty()) CopyFileA(fixture.c_str(), output.c_str(), FALSE);
        return 33;
    };
}

// Shows the picker modally; check runs while it is shown, then it answers.
TModalResult ShowWith(TfmTaskList& picker, const std::function<void(TfmTaskList&)>& check,
                      TModalResult answer = mrOk) {
    // The hook runs once the picker is shown, so check sees the list as loaded for its mode. A
    // failed ASSERT inside check only returns from check, so the answer is still set and ShowModal
    // still returns. The hook holds picker, check and answer by reference; they stay valid because
    // the previous hook is put back before this function returns.
    ModalHook previous = SetModalHook([&](TForm&) {
        check(picker);
        picker.SetModalResult(answer);
    });
    TModalResult result = picker.ShowModal();
    // Putting the previous hook back stops a later modal form in the same test from being answered
    // by this one.
    SetModalHook(previous);
    return result;
}

// LoadWmicOutput parses a fixture straight into the list without showing the form. The row with no
// executable path is dropped, each folder keeps its trailing backslash, and the rows stay in an
// order that is not by name. The sorting seen in the mode tests therefore comes from showing the
// picker.
TEST(TaskListWmic, ProcessFixtureGivesRowsWithFolders) {
    auto picker = MakeForm<TfmTaskList>(nullptr);
    picker->LoadWmicOutput(tlProcesses, Fixture("wmic-processes.txt"));
    EXPECT_EQ(picker->FailureReason(), "");
    const auto rows = Rows(*picker->ListView1);
    ASSERT_EQ(rows.size(), 3u); // "System" has no path
    EXPECT_EQ(rows[0], (std::vector<std::string>{"services.exe", "28", "C:\\windows\\system32\\"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Tickrun.exe", "1204", "C:\\Program Files\\Vantick\\"}));
    EXPECT_EQ(rows[2],
              (std::vector<std::string>{"Scope View.exe", "980", "C:\\Programme\\Gr\xFCn Station\\"}));
}

// For services the columns are name, state and display name. A disabled start mode is shown in the
// state column in place of the running state, as the third row checks.
TEST(TaskListWmic, ServiceFixtureShowsDisabledStartModes) {
    auto picker = MakeForm<TfmTaskList>(nullptr);
    picker->LoadWmicOutput(tlServices, Fixture("wmic-services.txt"));
    const auto rows = Rows(*picker->ListView1);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Deskvant", "Running", "Deskvant Scheduler Service"}));
    EXPECT_EQ(rows[1][1], "Disabled");
    EXPECT_EQ(rows[2][1], "Disabled"); // running, but disabled
    EXPECT_EQ(rows[3][1], "Stopped");
}

// An unreadable file yields no rows at all and a non-empty FailureReason.
TEST(TaskListWmic, UnreadableOutputLeavesTheListEmptyWithTheReason) {
    auto picker = MakeForm<TfmTaskList>(nullptr);
    picker->LoadWmicOutput(tlServices, Fixture("wmic-error.txt"));
    EXPECT_EQ(picker->ListView1->Items().Count(), 0);
    EXPECT_NE(picker->FailureReason(), "");
}

// Shown in process mode, the picker runs RunTool once, fills and sorts the list, and deletes the
// tool's output file afterwards. Row 1 being services.exe shows that the sort ignores case. By
// byte value, the name starting with 'T' would sort before 'services.exe' and take row 1.
TEST(TaskListModes, ProcessesComeFromTheToolSortedAndItsFileIsRemoved) {
    auto picker = MakeForm<TfmTaskList>(nullptr);
    std::vector<std::string> calls;
    picker->RunTool = ToolWriting(Fixture("wmic-processes.txt"), &calls);
    picker->Mode = tlProcesses;
    std::string path;
    ShowWith(*picker, [&](TfmTaskList& p) {
        EXPECT_EQ(p.Caption(), "Vantick Task Manager");
        EXPECT_EQ(p.TabSheet1->Caption(), "Process List");
        EXPECT_TRUE(p.Button6->Visible());
        EXPECT_FALSE(p.Button3->Visible());
        ASSERT_EQ(p.ListView1->Items().Count(), 3);
        EXPECT_EQ(p.ListView1->Items()[0]->Caption(), "Scope View.exe"); // sorted by name
        p.ListView1->Items()[1]->SetSelected(true);
        // SelectedProcessPath joins the folder column and the caption, giving
        // C:\windows\system32\services.exe.
        path = p.SelectedProcessPath();
    });
    EXPECT_EQ(path, "C:\\windows\\system32\\services.exe");
    ASSERT_EQ(calls.size(), 1u);
    // rfind with start position 0 can only match at the beginning, so comparing its result with 0
    // tests that the command starts with the prefix.
    EXPECT_EQ(calls[0].rfind("wmic /output:\"", 0), 0u);
    EXPECT_NE(
        calls[0].find(".TXT\" process where(executablepath like \"%\") get executablepath,name,processid"),
        std::string::npos);
    // 14 is the length of the prefix wmic /output:" (four letters, a space, the eight characters
    // of /output: and the quote). The substring therefore runs from the output path's first
    // character up to its closing quote.
    const std::string output = calls[0].substr(14, calls[0].find('"', 14) - 14);
    EXPECT_FALSE(FileExists(output));
}

// A tool that always answers 2 makes the picker try it a second time and then build the list from
// the running system. The test process must then appear under its own file name and id, and no
// failure is reported.
TEST(TaskListModes, WithoutTheToolProcessesComeFromTheSystem) {
    auto picker = MakeForm<TfmTaskList>(nullptr);
    std::vector<std::string> calls;
    picker->RunTool = [&](const std::string& file, const std::string&) {
        calls.push_back(file);
        return 2; // the file was not found
    };
    picker->Mode = tlProcesses;
    // With a null module handle, GetModuleFileNameA gives the path of the running test executable.
    // Only its file name is kept, and SameText compares it without regard to case.
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string selfName = ExtractFileName(self);
    bool listed = false;
    ShowWith(*picker, [&](TfmTaskList& p) {
        for (int i = 0; i < p.ListView1->Items().Count(); ++i)
            if (SameText(p.ListView1->Items()[i]->Caption(), selfName) &&
                p.ListView1->Items()[i]->SubItems()[0] == std::to_string(GetCurrentProcessId()))
                listed = true;
        EXPECT_EQ(p.FailureReason(), "");
    });
    EXPECT_EQ(calls.size(), 2u); // one retry, then the system's list
    EXPECT_TRUE(listed);
}

// The system's own tool (Wine's answers the process query in part or not at
// all): either way this process is listed, and no temporary file stays.
TEST(TaskListModes, TheSystemsToolOrItsFallbackListsThisProcess) {
    auto picker = MakeForm<TfmTaskList>(nullptr);
    picker->Mode = tlProcesses;
    // The process id is compared as decimal text, which is the form the second column holds.
    const std::string id = std::to_string(GetCurrentProcessId());
    bool listed = false;
    const auto start = GetTickCount();
    ShowWith(*picker, [&](TfmTaskList& p) {
        for (int i = 0; i < p.ListView1->Items().Count(); ++i)
            if (p.ListView1->Items()[i]->SubItems()[0] == id) listed = true;
    });
    EXPECT_TRUE(listed);
    // GetTickCount counts milliseconds, and the unsigned difference stays right across a wrap.
    // This bounds the whole show, including any fallback, to 70 seconds.
    EXPECT_LT(GetTickCount() - start, 70000u);
}

// In service mode there is no fallback to the system. With the tool failing, the list stays empty,
// the reason names wmic, and LabelFailure is made visible.
TEST(TaskListModes, ServicesWithoutTheToolShowTheReason) {
    auto picker = MakeForm<TfmTaskList>(nullptr);
    picker->RunTool = [](const std::string&, const std::string&) { return 2; };
    picker->Mode = tlServices;
    ShowWith(*picker, [](TfmTaskList& p) {
        EXPECT_EQ(p.Caption(), "Vantick Service Manager");
        EXPECT_EQ(p.ListView1->Items().Count(), 0);
        EXPECT_NE(p.FailureReason().find("wmic"), std::string::npos);
        EXPECT_TRUE(p.LabelFailure->Visible());
    });
}

TEST(TaskListModes, RefreshReadsTheToolAgain) {
    auto picker = MakeForm<TfmTaskList>(nullptr);
    std::string fixture = Fixture("wmic-services.txt");
    // The lambda reads fixture by reference and builds a new ToolWriting on every call. Changing
    // fixture inside check therefore changes what the next run of the tool copies.
    picker->RunTool = [&](const std::string& file, const std::string& params) {
        return ToolWriting(fixture)(file, params);
    };
    picker->Mode = tlServices;
    ShowWith(*picker, [&](TfmTaskList& p) {
        EXPECT_EQ(p.ListView1->Items().Count(), 4);
        EXPECT_EQ(p.ListView1->Items()[0]->Caption(), "Deskvant");
        fixture = Fixture("wmic-error.txt");
        // Button6Click reruns the tool. The error output replaces the four rows with none rather
        // than keeping the old ones, and LabelFailure is shown.
        p.Button6Click(&p);
        EXPECT_EQ(p.ListView1->Items().Count(), 0);
        EXPECT_TRUE(p.LabelFailure->Visible());
    });
}

// Window mode lists top-level window captions. Two windows sharing a caption give one row, and a
// window with an empty caption gives no row.
TEST(TaskListModes, WindowCaptionsOnceEachWithoutEmptyOnes) {
    auto a = MakeForm<TForm>(nullptr);
    a->SetCaption("Picker Test Twin");
    auto b = MakeForm<TForm>(nullptr);
    b->SetCaption("Picker Test Twin");
    auto c = MakeForm<TForm>(nullptr);
    c->SetCaption("");
    // Handle() creates each window now, so they exist to be enumerated when the picker loads.
    a->Handle();
    b->Handle();
    c->Handle();
    auto picker = MakeForm<TfmTaskList>(nullptr);
    picker->Mode = tlWindows;
    std::string answer;
    ShowWith(*picker, [&](TfmTaskList& p) {
        EXPECT_EQ(p.Caption(), "Vantick Window Manager");
        int twins = 0;
        for (int i = 0; i < p.ListView1->Items().Count(); ++i) {
            EXPECT_NE(p.ListView1->Items()[i]->Caption(), "");
            if (p.ListView1->Items()[i]->Caption() == "Picker Test Twin") {
                ++twins;
                p.ListView1->Items()[i]->SetSelected(true);
            }
        }
        EXPECT_EQ(twins, 1);
        answer = p.SelectedWindowCaption();
    });
    EXPECT_EQ(answer, "Picker Test Twin");
}

// SetUp fixes the user's date pictures so that holiday captions can be compared with
// FormatDateText on a known picture. The sandbox gives each test a settings folder of its own.
class TaskListFolder : public ::testing::Test {
  protected:
    harness::Sandbox box;
    void SetUp() override {
        UserPictures.LongDateFormat = "dd MMMM yyyy";
        UserPictures.ShortDateFormat = "dd/MM/yyyy";
    }
};

TEST_F(TaskListFolder, HolidaysInDateOrderAddedThroughTheCalendar) {
    const TDateTime today = Date();
    // The two stored holidays lie three months either side of today. The date added through the
    // calendar, one month on, must therefore land between them.
    const TDateTime later = IncMonth(today, 3), earlier = IncMonth(today, -3);
    // Holidays are kept in Preferences.ini, under [Preferences], as a comma-separated list of
    // FloatAsText values. The picker reads them from the folder given as SettingsDir.
    TIniFile(box.Path("Preferences.ini"))
        .WriteString("Preferences", "Holidays", FloatAsText(earlier) + "," + FloatAsText(later));
    auto calendar = MakeForm<TfmCalendar>(nullptr);
    // fmCalendar is the global calendar that Button3Click opens. It is pointed at this test's form
    // and cleared after the picker closes, because the form is destroyed with the test.
    KeepOpenWhenActivationMoves(*calendar);
    fmCalendar = calendar.get();
    auto picker = MakeForm<TfmTaskList>(nullptr);
    picker->Mode = tlHolidays;
    picker->SettingsDir = box.Dir();
    std::vector<std::string> dates;
    ShowWith(*picker, [&](TfmTaskList& p) {
        EXPECT_EQ(p.Caption(), "Vantick Holiday Manager");
        EXPECT_TRUE(p.Button3->Visible());
        EXPECT_TRUE(p.Button4->Visible());
        EXPECT_FALSE(p.Button6->Visible());
        ASSERT_EQ(p.ListView1->Items().Count(), 2);
        EXPECT_EQ(p.ListView1->Items()[0]->Caption(), FormatDateText("dd MMMM yyyy", earlier));
        // The calendar opens at today; one month on, Enter chooses.
        PostMessageA(calendar->Calendar971->Handle(), WM_KEYDOWN, VK_NEXT, 1);
        PostMessageA(calendar->Calendar971->Handle(), WM_KEYDOWN, VK_RETURN, 1);
        p.Button3Click(&p);
        EXPECT_FALSE(calendar->Visible());
        ASSERT_EQ(p.ListView1->Items().Count(), 3);
        // The second column holds the stored FloatAsText form. Reading it before the delete below
        // records the list after the insert, sorted by date: earlier, one month on, later.
        for (int i = 0; i < 3; ++i)
            dates.push_back(p.ListView1->Items()[i]->SubItems()[0]);
        // A double click keeps the dialog open; Del removes the selected row.
        p.ListView1DblClick(&p);
        EXPECT_EQ(p.ModalResult(), mrNone);
        p.ListView1->Items()[2]->SetSelected(true);
        WORD key = VK_DELETE;
        p.ListView1KeyDown(&p, key, 0);
        EXPECT_EQ(p.ListView1->Items().Count(), 2);
    });
    fmCalendar = nullptr;
    ASSERT_EQ(dates.size(), 3u);
    EXPECT_EQ(dates[0], FloatAsText(earlier));
    EXPECT_EQ(dates[1], FloatAsText(IncMonth(today, 1)));
    EXPECT_EQ(dates[2], FloatAsText(later));
}

// Each event is an INI file in EventsDir with its keys under [EventInfo]. The picker lists the
// events through the TEventList it is given.
TEST_F(TaskListFolder, EventsWithNoneFirstAndThePreselectedRow) {
    auto writeEvent = [&](const std::string& file, const std::string& cronID, const std::string& type,
                          const std::string& title) {
        TIniFile ini(box.Path(file));
        ini.WriteString("EventInfo", "CronID", cronID);
        ini.WriteString("EventInfo", "CronType", type);
        ini.WriteString("EventInfo", "RepeatType", "0");
        ini.WriteString("EventInfo", "TaskName", title);
    };
    writeEvent("2025310900.INI", "03/10/25 09:00:00", "1", "Backup");
    writeEvent("2025311000.INI", "03/10/25 10:00:00", "2", "Call home");
    TEventList events;
    events.EventsDir = box.Dir();
    auto picker = MakeForm<TfmTaskList>(nullptr);
    picker->Mode = tlEvents;
    // FWithNone puts a "(none)" row with an empty file name first. FPreselect selects the row
    // whose file name matches it. The columns after the caption are file name, CronType and
    // CronID.
    picker->EventList = &events;
    picker->FWithNone = true;
    picker->FPreselect = "2025311000.INI";
    ShowWith(*picker, [&](TfmTaskList& p) {
        EXPECT_EQ(p.Caption(), "Vantick Events");
        ASSERT_EQ(p.ListView1->Items().Count(), 3);
        EXPECT_EQ(p.ListView1->Items()[0]->Caption(), "(none)");
        EXPECT_EQ(p.ListView1->Items()[0]->SubItems()[0], "");
        TListItem* selected = p.ListView1->Selected();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->SubItems()[0], "2025311000.INI");
        EXPECT_EQ(selected->SubItems()[1], "2");
        EXPECT_EQ(selected->SubItems()[2], "03/10/25 10:00:00");
        EXPECT_NE(selected->Caption().find(": Call home"), std::string::npos);
        // The keys go to the list, as the selected row shows.
        EXPECT_EQ(GetFocus(), p.ListView1->Handle());
    });
    // After the picker closes, the list it was given holds no rows.
    EXPECT_TRUE(events.EventRows.empty());

    // No events at all: "(none)" still comes first, and is selected.
    TEventList none;
    // The "Nothing" subfolder is never created, so the list finds no event files at all.
    none.EventsDir = box.Path("Nothing");
    auto empty = MakeForm<TfmTaskList>(nullptr);
    empty->Mode = tlEvents;
    empty->EventList = &none;
    empty->FWithNone = true;
    ShowWith(*empty, [](TfmTaskList& p) {
        ASSERT_EQ(p.ListView1->Items().Count(), 1);
        // With no FPreselect and no events, the "(none)" row is the one selected.
        EXPECT_EQ(p.ListView1->Selected(), p.ListView1->Items()[0]);
    });
}

// Command mode reads FPreselect as a command code in text form. "1003" selects the window-caption
// command, FPresetValue fills Edit1, and only that command's panel, Panel7 and not Panel5, is
// shown. On Ok, FCommandCode comes from the selection and FCommandValue from Edit1.
TEST(TaskListModes, CommandPresetIsShownAndAnswered) {
    auto picker = MakeForm<TfmTaskList>(nullptr);
    picker->Mode = tlCommands;
    picker->FPreselect = "1003";
    picker->FPresetValue = "Untitled - Notepad";
    const TModalResult result = ShowWith(*picker, [](TfmTaskList& p) {
        EXPECT_EQ(p.Caption(), "Vantick Commands");
        EXPECT_TRUE(p.Panel4->Visible());
        // The list must end at least 10 pixels above Panel4, so that Panel4 does not overlap it.
        EXPECT_LE(p.ListView1->Top() + p.ListView1->Height(), p.Panel4->Top() - 10);
        ASSERT_NE(p.ListView1->Selected(), nullptr);
        EXPECT_EQ(p.ListView1->Selected()->Caption(), "Wait until Window opens");
        EXPECT_EQ(p.Edit1->Text(), "Untitled - Notepad");
        EXPECT_TRUE(p.Panel7->Visible());
        EXPECT_FALSE(p.Panel5->Visible());
        EXPECT_EQ(p.Label3->Caption(), "Window Caption:");
        EXPECT_EQ(p.ListView1->Items()[0]->Caption(), "Wait for x Seconds"); // not sorted
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(picker->FCommandCode, 1003);
    EXPECT_EQ(picker->FCommandValue, "Untitled - Notepad");
}

// Without a preselect, the first command is selected. Moving to row 1 switches Label1 to minutes
// and shows Panel5. The spin value comes back as text in FCommandValue, so 12 returns as "12",
// with code 1006.
TEST(TaskListModes, ChoosingACommandShowsItsPanel) {
    auto picker = MakeForm<TfmTaskList>(nullptr);
    picker->Mode = tlCommands;
    ShowWith(
        *picker,
        [](TfmTaskList& p) {
            EXPECT_EQ(p.ListView1->Selected()->Caption(), "Wait for x Seconds");
            EXPECT_EQ(p.Label1->Caption(), "How many Seconds to wait:");
            p.ListView1->Items()[1]->SetSelected(true); // minutes
            EXPECT_TRUE(p.Panel5->Visible());
            EXPECT_EQ(p.Label1->Caption(), "How many Minutes to wait:");
            // The label keeps its room: one cut to its text's extent loses its
            // last letter on the screen.
            EXPECT_EQ(p.Label1->Width(), 200);
            p.SpinEdit7->SetValue(12);
            // Here the double click sets ModalResult to mrOk itself, before the hook's own answer.
            p.ListView1DblClick(&p); // closes with Ok
            EXPECT_EQ(p.ModalResult(), mrOk);
        },
        mrOk);
    EXPECT_EQ(picker->FCommandCode, 1006);
    EXPECT_EQ(picker->FCommandValue, "12");
}

} // namespace

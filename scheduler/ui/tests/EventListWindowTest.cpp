// The list window of scheduler.exe from the outside: a small Events folder, the
// rows read back from its list view and the refresh a runner
// asks for with message 2126.
#include "Harness.h"
#include "OtherProcess.h"

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace harness;

namespace {

constexpr char ListCaption[] = "Vantick - List";

class EventListWindow : public ::testing::Test {
  protected:
    EventListWindow() {
        box.Copy(BinDir() + "\\scheduler.exe");
        box.CopyPeer("Tickrun.exe");
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        WriteFile(box.Path("Preferences.ini"), "[Preferences]\r\nIndexColumn=1\r\nIndexDirection=0\r\n");
    }

    void WriteEvent(const std::string& name, const std::string& keys) {
        WriteFile(box.Path("Events\\" + name), "[EventInfo]\r\n" + keys);
    }

    HWND ListOf(const Program& program) {
        HWND form = nullptr, list = nullptr;
        WaitUntil(
            [&] {
                form = FindTopWindow(ListCaption, "TfmReminder", program.Pid());
                list = form && IsWindowVisible(form) ? FindControl(form, "SysListView32") : nullptr;
                return list != nullptr;
            },
            ProgramWait);
        return list;
    }

    std::vector<ListRow> RowsWhen(HWND list, size_t count) {
        std::vector<ListRow> rows;
        WaitUntil(
            [&] {
                rows = ListViewRows(list);
                return rows.size() == count;
            },
            30s);
        return rows;
    }

    Sandbox box;
};

TEST_F(EventListWindow, ShowsEveryListedEventSortedAsThePreferencesSay) {
    WriteEvent("202611093000.INI", "CronID=09/11/26 09:30:00\r\nCronType=0\r\nTaskName=Beta reminder\r\n"
                                   "RepeatType=8\r\nExTime=01/01/2001 12:00:00\r\n");
    WriteEvent("202612010.INI", "CronID=01/12/26\r\nCronType=1\r\nTaskName=alpha upload\r\nRepeatType=8\r\n"
                                "ExTime=05/01/24 10:15:00\r\nEnabled=0\r\n");
    WriteEvent("20261201500.INI",
               "CronID=01/12/26 00:05:00\r\nCronType=abc\r\nTaskName=Gamma\r\nRepeatType=8\r\n");
    // Neither is listed: no type, and a sequence step.
    WriteEvent("20261202.INI", "CronID=02/12/26\r\nTaskName=No type\r\n");
    WriteEvent("20261203.INI", "CronID=03/12/26\r\nCronType=1\r\nRepeatType=98\r\nTaskName=Step\r\n");

    Program program(box.Path("scheduler.exe"), {}, box.Dir());
    HWND list = ListOf(program);
    ASSERT_TRUE(list);
    std::vector<ListRow> rows = RowsWhen(list, 3);
    ASSERT_EQ(rows.size(), 3u);
    // Sorted by title as the preferences say; the never-run date shows empty.
    EXPECT_EQ(rows[0].Cells[0], "Application");
    EXPECT_EQ(rows[0].Cells[1], "alpha upload");
    // Day and month in the user's order.
    EXPECT_TRUE(rows[0].Cells[2] == "05/01/2024 10:15:00" || rows[0].Cells[2] == "01/05/2024 10:15:00")
        << rows[0].Cells[2];
    EXPECT_EQ(rows[1].Cells[0], "Reminder");
    EXPECT_EQ(rows[1].Cells[1], "Beta reminder");
    EXPECT_EQ(rows[1].Cells[2], "");
    EXPECT_EQ(rows[2].Cells[0], "Application");
    EXPECT_EQ(rows[2].Cells[1], "Gamma");
}

// The reload may come while the first load is still running: it is then done
// right after it, not dropped.
TEST_F(EventListWindow, TheRunnersReloadListsANewFileAndDropsADeletedOne) {
    WriteEvent("202611093000.INI", "CronID=09/11/26 09:30:00\r\nCronType=0\r\nTaskName=Beta reminder\r\n"
                                   "RepeatType=8\r\n");
    WriteEvent("202612010.INI", "CronID=01/12/26\r\nCronType=1\r\nTaskName=alpha upload\r\nRepeatType=8\r\n");
    WriteEvent("20261201500.INI",
               "CronID=01/12/26 00:05:00\r\nCronType=1\r\nTaskName=Gamma\r\nRepeatType=8\r\n");
    Program program(box.Path("scheduler.exe"), {}, box.Dir());
    HWND list = ListOf(program);
    ASSERT_TRUE(list);
    std::vector<ListRow> rows = RowsWhen(list, 3);
    ASSERT_EQ(rows.size(), 3u);

    // The runner's reload: a new file is listed and selected, a deleted one goes.
    // The selection moves after the rows are in: wait for both.
    WriteEvent("20261204.INI", "CronID=04/12/26\r\nCronType=0\r\nTaskName=Delta\r\nRepeatType=8\r\n");
    DeleteFileA(box.Path("Events\\202611093000.INI").c_str());
    PostMessageA(FindTopWindow(ListCaption, "TfmReminder", program.Pid()), 2126, 0, 0);
    rows.clear();
    EXPECT_TRUE(WaitUntil(
        [&] {
            rows = ListViewRows(list);
            return rows.size() == 3 && rows[0].Cells[1] == "alpha upload" && rows[1].Cells[1] == "Delta" &&
                   rows[2].Cells[1] == "Gamma" && rows[1].Selected && !rows[0].Selected;
        },
        30s))
        << [&] {
               std::string titles;
               for (const ListRow& row : rows)
                   titles += row.Cells[1] + (row.Selected ? "* " : " ");
               return titles;
           }();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1].Selected);
    EXPECT_FALSE(rows[0].Selected);
}

constexpr char ListStateKey[] = "SOFTWARE\\Quillmoor\\Deskvant\\FormState\\Vantick - List";

std::string StoredValue(const char* name) {
    char value[64] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, ListStateKey, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return "<none>";
    return value;
}

// A text's extent in the list's font, as the program measures it.
SIZE TextExtent(HWND control, const std::string& text) {
    static const UINT query = RegisterWindowMessageA("StationLayer.TextExtent");
    ATOM atom = GlobalAddAtomA(text.c_str());
    const auto answer = static_cast<DWORD>(Send(control, query, 0, atom));
    GlobalDeleteAtom(atom);
    return SIZE{LOWORD(answer), HIWORD(answer)};
}

// A window size saved on a screen of 96 pixels per inch, shown at 120: the
// titles stay whole, the other columns give way, and the stored size stays.
// The columns share the list's whole client width (no vertical scroll bar
// shows for two rows), and give way to the title only down to what shows
// their dates whole.
TEST_F(EventListWindow, AtLargeFontsAWindowSizedForSmallOnesKeepsTheTitlesReadable) {
    WriteEvent("202612010.INI",
               "CronID=01/12/26\r\nCronType=1\r\nTaskName=Observation run\r\nRepeatType=1\r\n"
               "ExTime=17/12/26 05:38:48\r\n");
    WriteEvent("20261201500.INI", "CronID=01/12/26 00:05:00\r\nCronType=0\r\nTaskName=Calibration check\r\n"
                                  "RepeatType=1\r\nExTime=28/11/26 18:08:08\r\n");
    RegDeleteTreeA(HKEY_CURRENT_USER, ListStateKey);
    ASSERT_TRUE(SaveListWindowSizeAt96());

    SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", "120");
    Program program(box.Path("scheduler.exe"), {}, box.Dir());
    SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", nullptr);
    HWND list = ListOf(program);
    ASSERT_TRUE(list);
    const std::vector<ListRow> rows = RowsWhen(list, 2);
    ASSERT_EQ(rows.size(), 2u);

    auto width = [&](int column) { return static_cast<int>(Send(list, LVM_GETCOLUMNWIDTH, column)); };
    // A cell's text sits between margins of six pixels in all.
    for (const ListRow& row : rows)
        EXPECT_LE(TextExtent(list, row.Cells[1]).cx + 6, width(1)) << row.Cells[1] << " in " << width(1);
    // The others gave way (they want 140, 150 and 150 here), their captions whole.
    EXPECT_LT(width(0) + width(2) + width(3), 440);
    const char* captions[] = {"Event Type", "Title", "Last Run", "Next Run"};
    for (int column : {0, 2, 3})
        EXPECT_LE(TextExtent(list, captions[column]).cx + 12, width(column)) << captions[column];
    // Every date whole, the title at least its 150, and no strip left over. A
    // date is whole in the width the list's own autosize gives it: six pixels
    // each side of the text.
    auto datesWhole = [&] {
        for (const ListRow& row : ListViewRows(list))
            for (int column : {2, 3})
                if (row.Cells[column].find('/') == std::string::npos ||
                    TextExtent(list, row.Cells[column]).cx + 12 > width(column))
                    return false;
        return true;
    };
    RECT client{};
    auto strip = [&] {
        GetClientRect(list, &client);
        return client.right - (width(0) + width(1) + width(2) + width(3));
    };
    EXPECT_TRUE(WaitUntil([&] { return datesWhole() && strip() == 0; }, 10s));
    for (const ListRow& row : ListViewRows(list))
        for (int column : {2, 3})
            EXPECT_LE(TextExtent(list, row.Cells[column]).cx + 12, width(column))
                << row.Cells[column] << " in " << width(column);
    EXPECT_GE(width(1), 150);
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(strip(), 0) << "columns " << width(0) << " " << width(1) << " " << width(2) << " " << width(3)
                          << " in " << client.right;
    EXPECT_EQ(StoredValue("Width"), "690");
    EXPECT_EQ(StoredValue("Height"), "500");
    RegDeleteTreeA(HKEY_CURRENT_USER, ListStateKey);
}

} // namespace

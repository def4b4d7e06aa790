// TfmReminder created in the test process for each role, with its program file
// in a fresh folder: the role's caption, tabs, tool buttons and menu items, the
// help topics, the save question at closing, and preferences that were not read.
#include "unmain.h"

#include "Harness.h"

#include "helprouter/HelpRouter.h"
#include "win/MessageBox.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Each form reads its role from args as a command line, with its program file placed in the
// sandbox folder, so the files it reads and writes live in a fresh folder.
class MainForm : public ::testing::Test {
  protected:
    FormPtr<TfmReminder> Make(const std::vector<std::string>& args) {
        TStartRequest request = ReadStartRequest(args, true);
        request.ProgramFile = box.Path("scheduler.exe");
        return MakeForm<TfmReminder>(nullptr, request);
    }
    harness::Sandbox box;
};

// Each flag covers several controls: EditDuplicate covers two tool buttons, DeleteRunPrefs covers
// two buttons and the Preferences item, and RefreshList also covers Backup Events.
struct Visibility {
    std::vector<std::string> Args;
    std::string Caption;
    std::vector<bool> Tabs; // Event, Schedule, Advanced, All Events, Preferences
    bool EditDuplicate, SaveExit, DeleteRunPrefs, Export, ShowAll, RefreshList, EventLogfile;
};

// T and R take their caption's number from the file name 1.INI. A is the only role that shows all
// five tabs.
TEST_F(MainForm, EachRoleShowsItsPagesToolButtonsAndMenuItems) {
    const Visibility roles[] = {
        {{"0"}, "Vantick - List", {false, false, false, true, false}, true, false, true, true, false, true, true},
        {{"T", "1.INI"}, "Vantick - Event 1", {true, true, true, false, false}, false, true, true, false, true,
         false, true},
        {{"N"}, "Vantick - Event", {true, true, true, false, false}, false, true, true, false, true, false, true},
        {{"P"}, "Vantick - Preferences", {false, false, false, false, false}, false, false, false, false, true,
         false, false},
        {{"A"}, "Vantick", {true, true, true, true, true}, true, true, true, true, true, true, true},
        {{"R", "1.INI"}, "Vantick - Event 1", {true, true, true, false, false}, true, true, true, true, true,
         true, true},
    };
    for (const Visibility& role : roles) {
        auto form = Make(role.Args);
        // The first argument is included because T and R share a caption.
        SCOPED_TRACE(role.Caption + " " + role.Args[0]);
        EXPECT_EQ(form->Caption(), role.Caption);
        TTabSheet* sheets[] = {form->TabSheet1, form->TabSheet3, form->TabSheet6, form->TabSheet4,
                               form->TabSheet5};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(sheets[i]->TabVisible(), role.Tabs[i]) << sheets[i]->Text();
        EXPECT_EQ(form->ToolButton22->Visible(), role.EditDuplicate);
        EXPECT_EQ(form->ToolButton23->Visible(), role.EditDuplicate);
        EXPECT_EQ(form->ToolButton3->Visible(), role.SaveExit);
        EXPECT_EQ(form->ToolButton4->Visible(), role.DeleteRunPrefs);
        EXPECT_EQ(form->ToolButton16->Visible(), role.DeleteRunPrefs);
        EXPECT_EQ(form->ToolButton6->Visible(), role.Export);
        EXPECT_EQ(form->ToolButton8->Visible(), role.ShowAll);
        EXPECT_EQ(form->RefreshList2->Visible(), role.RefreshList);
        EXPECT_EQ(form->BackupEvents1->Visible(), role.RefreshList);
        EXPECT_EQ(form->EventLogfile1->Visible(), role.EventLogfile);
        EXPECT_EQ(form->Preferences2->Visible(), role.DeleteRunPrefs);
    }
}

// Letter 6 selects the lock type and its help topic. N takes its second argument as the new
// event's section reference and defaults the type to Run Application.
TEST_F(MainForm, EditorLettersSelectTheirTypeAndTheFirstPage) {
    auto editor = Make({"6", "1.INI"});
    EXPECT_EQ(editor->ComboBox8->Text(), "Lock/Unlock Computer");
    EXPECT_EQ(editor->PageControl1->ActivePage(), editor->TabSheet1);
    EXPECT_EQ(editor->CurrentHelpTopic(), "Lockunlock");
    auto fresh = Make({"N", "1005"});
    EXPECT_EQ(fresh->ComboBox8->Text(), "Run Application");
    EXPECT_TRUE(fresh->FNewEventMode);
    EXPECT_EQ(fresh->FNewSectionRef, "1005");
}

// The topic is worked out from the active page when it is asked for, so switching the list's page
// to the schedule sheet changes it at once.
TEST_F(MainForm, HelpTopicsFollowThePage) {
    auto services = Make({"P", "S"});
    EXPECT_EQ(services->PageControl2->ActivePage(), services->TabSheet13);
    EXPECT_EQ(services->CurrentHelpTopic(), "Nt2000Service");
    auto prefs = Make({"P"});
    EXPECT_EQ(prefs->PageControl2->ActivePage(), prefs->TabSheet7);
    EXPECT_EQ(prefs->CurrentHelpTopic(), "Preferences");
    auto list = Make({"0"});
    EXPECT_EQ(list->CurrentHelpTopic(), "All");
    list->PageControl1->SetActivePage(list->TabSheet3);
    EXPECT_EQ(list->CurrentHelpTopic(), "Schedule");
}

// The scripted boxes answer in turn and record each call. Cancel keeps the form open, and No
// closes it without saving, setting canClose back to true. With no change, no question is asked,
// so the count stays at 2.
TEST_F(MainForm, ClosingAChangedEventAsksFirst) {
    auto editor = Make({"T", "1.INI"});
    editor->FRecordChanged = true;
    ScriptedMessageBoxes boxes({IDCANCEL, IDNO});
    bool canClose = true;
    editor->FormCloseQuery(editor.get(), canClose);
    EXPECT_FALSE(canClose);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text, "Save current record before exiting? ");
    EXPECT_EQ(boxes.Calls()[0].Caption, "Confirm");
    editor->FormCloseQuery(editor.get(), canClose);
    EXPECT_TRUE(canClose);

    editor->FRecordChanged = false;
    editor->FormCloseQuery(editor.get(), canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(boxes.Calls().size(), 2u);
}

// The file is rewritten after the form has read it, so an unchanged file proves SavePreferences
// wrote nothing while FPrefsLoaded is false, even with changes pending.
TEST_F(MainForm, APreferencesFileThatWasNotReadIsNeverSavedOver) {
    auto prefs = Make({"P"});
    ASSERT_TRUE(prefs->FPrefsLoaded);
    const std::string file = box.Path("Preferences.ini");
    harness::WriteFile(file, "[Preferences]\r\nSnooze=12\r\n");
    prefs->FPrefsLoaded = false;
    prefs->FPrefsChanged = true;
    EXPECT_FALSE(prefs->SavePreferences());
    EXPECT_EQ(harness::ReadFile(file), "[Preferences]\r\nSnooze=12\r\n");
}


// Every menu as each role shows it: no separator opens or closes a menu or
// follows another, and the list filter's two items stay hidden.
TEST_F(MainForm, NoMenuOfAnyRoleBeginsOrEndsWithASeparator) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"0"}, {"T", "1.INI"}, {"N"}, {"P"}, {"A"}, {"R", "1.INI"}}) {
        auto form = Make(args);
        // The form is never shown, so the role's menu rules are applied by hand before their
        // visibility is read.
        form->ApplyRoleMenusOnShow();
        SCOPED_TRACE(form->Caption());
        for (TMenuItem* menu : {form->Action1, form->View1, form->Help1}) {
            std::string shown;
            for (int i = 0; i < menu->Count(); ++i)
                if (menu->Items(i)->Visible()) shown += menu->Items(i)->Caption() == "-" ? '-' : 'x';
            EXPECT_NE(shown.front(), '-') << menu->Caption() << " " << shown;
            EXPECT_NE(shown.back(), '-') << menu->Caption() << " " << shown;
            EXPECT_EQ(shown.find("--"), std::string::npos) << menu->Caption() << " " << shown;
        }
        EXPECT_FALSE(form->ListAllEvents1->Visible());
        EXPECT_FALSE(form->ListCurrentUserEvents1->Visible());
    }
}

// The message is read back from the queue with PeekMessageA, so this procedure only passes
// everything on to the default one.
LRESULT CALLBACK RecordingWindowProc(HWND wnd, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcA(wnd, message, w, l);
}

// The editor pages' pop-up menu: "Show &All Events" brings the list window,
// "Help..." shows the page's topic, "&Delete and Exit" asks first.
TEST_F(MainForm, TheEditorPagesPopUpMenuRunsItsCommands) {
    harness::WriteFile(box.Path("Tickrun.CHM"), "help");
    harness::WriteFile(box.Path("Tickrun.HLP"), "help");
    auto editor = Make({"6", "1.INI"});
    for (TTabSheet* page : {editor->TabSheet1, editor->TabSheet3, editor->TabSheet6})
        EXPECT_EQ(page->PopupMenu(), editor->PopupMenu2);

    // A top-level window with the list role's caption stands in for the list window. PeekMessageA
    // can only find message 2025 there if the click posted it to this window's queue.
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MainFormTestListWindow";
    RegisterClassA(&wc);
    HWND list = CreateWindowA(wc.lpszClassName, "Vantick - List", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_TRUE(list);
    editor->ShowAllEvents1->Click();
    MSG message{};
    EXPECT_TRUE(PeekMessageA(&message, list, 2025, 2025, PM_REMOVE));
    DestroyWindow(list);

    std::string topic;
    // Both help paths are replaced, and each records what it was given: the first records the file
    // string, the second the data pointer read as a C string. The check therefore passes whichever
    // path the click takes. The previous system is restored right after the click.
    const HelpSystem previous = SetHelpSystem({[&](HWND, const std::string& file, UINT, DWORD_PTR) {
                                                   topic = file;
                                                   return HWND(1);
                                               },
                                               [&](HWND, const std::string&, UINT, ULONG_PTR data) {
                                                   topic = reinterpret_cast<const char*>(data);
                                                   return true;
                                               }});
    editor->Help3->Click();
    SetHelpSystem(previous);
    EXPECT_NE(topic.find("Lockunlock"), std::string::npos) << topic;

    // The question ends with the event's name taken from Edit1, and answering No leaves the record
    // in place.
    editor->Edit1->SetText("Unlock");
    ScriptedMessageBoxes boxes({IDNO});
    editor->DeleteandExit1->Click();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text, "Delete current record? Unlock");
}

} // namespace

namespace {

// SetScreenPixelsPerInch changes a setting shared across the process and returns the old value, so
// it is restored straight after the one form is made. A scale of 5/4 with 2 pixels of rounding
// turns a designed width of 800 into 998 to 1002.
TEST_F(MainForm, OnAScreenOf120DpiTheFormIsScaledByAQuarter) {
    const int designed = Make({"0"})->ClientWidth();
    const int previous = SetScreenPixelsPerInch(120);
    auto form = Make({"0"});
    SetScreenPixelsPerInch(previous);
    EXPECT_NEAR(form->ClientWidth(), designed * 5 / 4, 2);
}

} // namespace

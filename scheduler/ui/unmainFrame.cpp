// The frame of the main form: main menu, tool bar, status bar and the page
// control that holds the pages, with the commands every role shares (new
// event, save and exit, the other windows, help, about, exit). The pages bind
// their own commands to these menu items and tool buttons when they are built.
#include "unmain.h"

#include "ModeLetters.h"
#include "DialogModes.h"

#include "core/Processes.h"
#include "core/Runner.h"
#include "core/StoredForms.h"

#include "rtl/DateUtils.h"

using namespace vcl;

namespace {

TToolButton* AddToolButton(TToolBar* bar, const std::string& caption, const std::string& hint) {
    auto* button = new TToolButton(bar);
    button->SetCaption(caption);
    button->SetHint(hint);
    return button;
}

TToolButton* AddToolSeparator(TToolBar* bar) {
    auto* button = new TToolButton(bar);
    button->SetStyle(tbsSeparator);
    return button;
}

} // namespace

void TfmReminder::CreateFrame() {
    MainMenu1 = new TMainMenu(this);
    TMenuItem* items = MainMenu1->Items();

    Action1 = items->Add("&Action");
    NewEvent1 = Action1->Add("&New Event...", ShortCut('N', ssCtrl), Bind(this, &TfmReminder::ToolButton2Click));
    EditEvent1 = Action1->Add("&Edit Event");
    DuplicateEvent1 = Action1->Add("D&uplicate Event");
    N3 = Action1->Add("-");
    Save2 = Action1->Add("Sa&ve", ShortCut(VK_F3, 0));
    SaveandExit1 = Action1->Add("&Save and Exit", ShortCut(VK_F4, 0), Bind(this, &TfmReminder::ToolButton3Click));
    Delete1 = Action1->Add("&Delete");
    RunEventNow1 = Action1->Add("&Run Event Now");
    N1 = Action1->Add("-");
    ExportEventList1 = Action1->Add("Export List to File");
    BackupEvents1 = Action1->Add("Backup Events");
    RestoreEvents1 = Action1->Add("Restore Events");
    N2 = Action1->Add("-");
    PrintSetup1 = Action1->Add("Print &Setup");
    Print1 = Action1->Add("&Print");
    N4 = Action1->Add("-");
    Preferences2 =
        Action1->Add("Pre&ferences...", ShortCut('F', ssCtrl), Bind(this, &TfmReminder::Preferences1Click));
    Action1->Add("-");
    Exit1 = Action1->Add("E&xit", ShortCut('X', ssAlt), Bind(this, &TfmReminder::Exit1Click));

    View1 = items->Add("&View");
    ViewAllEventsList1 =
        View1->Add("View &All Events List", ShortCut('A', ssCtrl), Bind(this, &TfmReminder::ToolButton8Click));
    N5 = View1->Add("-");
    RefreshList2 = View1->Add("Refresh &List", ShortCut(VK_F5, 0));
    N6 = View1->Add("-");
    ListAllEvents1 = View1->Add("List All Events");
    ListAllEvents1->SetChecked(true);
    ListAllEvents1->SetRadioItem(true);
    ListCurrentUserEvents1 = View1->Add("List Current User Events");
    ListCurrentUserEvents1->SetRadioItem(true);
    View1->Add("-");
    EventInformation1 = View1->Add("Event Information");
    EventCategoriesList1 = View1->Add("Event Section Browser");
    EventCategoriesList1->SetChecked(true);
    EventLogfile1 = View1->Add("Event Logfile");
    Columns1 = View1->Add("Columns");
    Columns1->SetVisible(false);
    ScheduleType1 = Columns1->Add("Schedule Type");

    Help1 = items->Add("&Help");
    Help2 = Help1->Add("&Help", ShortCut(VK_F1, 0), Bind(this, &TfmReminder::ToolButton14Click));
    Contents1 = Help1->Add("&Contents...");
    N7 = Help1->Add("-");
    OnlineHomepage1 = Help1->Add("Online Quillmoor Homepage");
    OnlineForumSupport1 = Help1->Add("Online Forum Support");
    OnlineFAQ1 = Help1->Add("Online FAQ");
    N8 = Help1->Add("-");
    About1 = Help1->Add("A&bout...", scNone, Bind(this, &TfmReminder::ToolButton13Click));

    HiddenMenu1 = items->Add("Hidden Menu");
    HiddenMenu1->SetVisible(false);
    oggleAutoLogonTab2 = HiddenMenu1->Add("Toggle Auto Logon Tab", ShortCut('A', ssCtrl | ssAlt));
    SetMenu(MainMenu1);

    ImageList1 = new TImageList(this);
    ToolBar1 = new TToolBar(this);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetButtonSize(58, 36);
    ToolButton2 = AddToolButton(ToolBar1, "New", "New Event   Ctrl-N");
    ToolButton2->OnClick = Bind(this, &TfmReminder::ToolButton2Click);
    ToolButton22 = AddToolButton(ToolBar1, "Edit", "Edit Event  Ctrl+E");
    ToolButton23 = AddToolButton(ToolBar1, "Duplicate", "Duplicate Event  Ctrl+U");
    ToolButton3 = AddToolButton(ToolBar1, "Save+Exit", "Save and Exit   F4");
    ToolButton3->OnClick = Bind(this, &TfmReminder::ToolButton3Click);
    ToolButton4 = AddToolButton(ToolBar1, "Delete", "Delete   Ctrl+D");
    ToolButton5 = AddToolButton(ToolBar1, "Run Now", "Run Now   Ctrl+R");
    ToolButton6 = AddToolButton(ToolBar1, "Export", "Export List to File   Ctrl+L");
    ToolButtonSep1 = AddToolSeparator(ToolBar1);
    ToolButton8 = AddToolButton(ToolBar1, "All Events", "Show All Events List   Ctrl+A");
    ToolButton8->OnClick = Bind(this, &TfmReminder::ToolButton8Click);
    ToolButton16 = AddToolButton(ToolBar1, "Settings", "Preferences   Ctrl+F");
    ToolButton16->OnClick = Bind(this, &TfmReminder::ToolButton16Click);
    ToolButtonSep2 = AddToolSeparator(ToolBar1);
    ToolButton14 = AddToolButton(ToolBar1, "Help", "Help   F1");
    ToolButton14->OnClick = Bind(this, &TfmReminder::ToolButton14Click);
    ToolButton10 = AddToolButton(ToolBar1, "Exit", "Exit   Alt+X");
    ToolButton10->OnClick = Bind(this, &TfmReminder::ToolButton10Click);
    LoadToolGlyphs();

    StatusBar1 = new TStatusBar(this);
    for (int width : {220, 200, 120, 100}) StatusBar1->AddPanel()->SetWidth(width);
    StatusBar1->Panels(3)->SetBevel(pbNone);

    PageControl1 = new TPageControl(this);
    PageControl1->SetAlign(alClient);
    PageControl1->OnChange = Bind(this, &TfmReminder::PageControl1Change);
}

void TfmReminder::LoadToolGlyphs() {}

void TfmReminder::ToolButton2Click(TObject*) {
    RunSchedulerWindow("N", FFilterActive ? SelectedSectionRef() : "");
}

void TfmReminder::ToolButton3Click(TObject*) {
    if (IsListWindow() || ActiveControl() == ListView1) return;
    if (FSchedule.CronID == 0) FSchedule.CronID = Now();
    if (FEventFileName.empty()) FEventFileName = scheduler::CronIDToFileName(FSchedule.CronID) + ".INI";
    if (SaveEvent(true)) Close();
}

void TfmReminder::ToolButton8Click(TObject*) {
    ShowOtherWindow(FTitle + scheduler::ListCaptionSuffix, "");
}

void TfmReminder::ToolButton16Click(TObject*) {
    ShowOtherWindow(FTitle + scheduler::PreferencesCaptionSuffix, "P");
}

void TfmReminder::Preferences1Click(TObject* sender) {
    ToolButton16Click(sender);
}

void TfmReminder::ToolButton10Click(TObject*) {
    FClosing = true;
    try {
        Close();
    } catch (const std::exception&) {
        Close();
    }
}

void TfmReminder::Exit1Click(TObject* sender) {
    ToolButton10Click(sender);
}

void TfmReminder::ToolButton13Click(TObject*) {
    ShowAboutBox(*this);
}

void TfmReminder::Edit1Change(TObject*) {
    FRecordChanged = true;
}

void TfmReminder::ToolButton14Click(TObject*) {
    ShowHelpTopic(CurrentHelpTopic());
}

std::string TfmReminder::CurrentHelpTopic() const {
    TTabSheet* page = PageControl1->ActivePage();
    if (page == TabSheet1) return HelpTopicOfEventType(ComboBox8->Text());
    if (page == TabSheet4) return "All";
    if (page == TabSheet3) return "Schedule";
    if (page == TabSheet6) return "AdvancedTab";
    if (page == TabSheet5) {
        TTabSheet* sub = PageControl2->ActivePage();
        if (sub == TabSheet13) return "Nt2000Service";
        if (sub == TabSheet12) return "Logonkeypresses";
        if (sub == TabSheet16) return "TerminalServices";
        if (sub == TabSheet11) return "WorkingDays";
        if (sub == TabSheet9) return "Email_Setup";
        if (sub == TabSheet10) return "Email_Notifications";
        if (sub == TabSheet19) return "Auto_Logon_Computer";
        return "Preferences";
    }
    return "";
}

bool TfmReminder::ShowHelpTopic(const std::string& topic) {
    if (HelpRouter1->ShowTopic(topic)) return true;
    HelpRouter1->SetHelpType(htWinHelp);
    HelpRouter1->SetHelpFile(FProgramDir + "\\Tickrun.HLP");
    Application->SetHelpFile(HelpRouter1->HelpFile());
    return HelpRouter1->ShowTopic(topic);
}

void TfmReminder::ShowOtherWindow(const std::string& caption, const std::string& letter) {
    if (HWND window = FindWindowA(nullptr, caption.c_str())) {
        PostMessageA(window, scheduler::UM_RESTORE, 0, 0);
        scheduler::ForceForegroundWindow(window);
        return;
    }
    RunSchedulerWindow(letter, "");
}

void TfmReminder::RunSchedulerWindow(const std::string& letter, const std::string& argument) {
    scheduler::RunScheduler(FExeFile, letter, argument, FLogs);
}

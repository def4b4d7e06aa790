#include "unOverdue.h"

#include "ChangeFailures.h"

#include "core/EventRows.h"
#include "core/Processes.h"
#include "core/RunNow.h"
#include "core/Runner.h"
#include "rtl/StringList.h"
#include "win/Files.h"
#include "win/IniFiles.h"

#include <timeapi.h>

namespace scheduler {

TfmOverdue::TfmOverdue(vcl::TComponent* owner) : TForm(owner, "TfmOverdue") {
    SetCaption("Missed Events");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(311);
    SetClientHeight(281);
    Panel1 = new vcl::TPanel(this);
    Panel1->SetBounds(0, 240, 311, 41);
    Panel1->SetAlign(vcl::alBottom);
    Panel1->SetBevelOuter(vcl::bvNone);
    ListView1 = new vcl::TListView(this);
    ListView1->SetBounds(0, 0, 311, 240);
    ListView1->SetAlign(vcl::alClient);
    ListView1->SetViewStyle(vcl::vsReport);
    ListView1->SetMultiSelect(true);
    ListView1->SetRowSelect(true);
    ListView1->SetHideSelection(false);
    auto* column = ListView1->Columns().Add();
    // The columns grow with the form: the due time is cut otherwise.
    column->SetCaption("Event");
    column->SetWidth(vcl::ScreenScaled(160));
    column = ListView1->Columns().Add();
    column->SetCaption("Due");
    column->SetWidth(vcl::ScreenScaled(120));
    struct {
        vcl::TButton*& button;
        const char* caption;
        void (TfmOverdue::*handler)(vcl::TObject*);
    } buttons[] = {{Button1, "&Dismiss", &TfmOverdue::Button1Click},
                   {Button2, "&Run", &TfmOverdue::Button2Click},
                   {Button3, "Dismis&s All", &TfmOverdue::Button3Click},
                   {Button4, "Run &All", &TfmOverdue::Button4Click}};
    int left = 4;
    for (auto& b : buttons) {
        b.button = new vcl::TButton(Panel1);
        b.button->SetCaption(b.caption);
        b.button->SetBounds(left, 8, 72, 25);
        b.button->OnClick = vcl::Bind(this, b.handler);
        left += 76;
    }
    Button2->SetDefault(true);
    Terminate = [] { vcl::Application->Terminate(); };
    OnShow = vcl::Bind(this, &TfmOverdue::FormShow);
    OnActivate = vcl::Bind(this, &TfmOverdue::FormActivate);
    OnClose = [this](vcl::TObject* sender, vcl::TCloseAction& action) { FormClose(sender, action); };
    ScaleToScreenResolution();
}

std::string TfmOverdue::FlagFilePath() const {
    return EventsDir + "\\" + OverdueFlagFile;
}

TOverdueEntry TfmOverdue::ReadOverdueEntry(const std::string& key, const std::string& letter) const {
    TOverdueFacts facts;
    const std::string eventFile = EventsDir + "\\" + key;
    facts.EventFileExists = !key.empty() && vcl::FileExists(eventFile);
    if (facts.EventFileExists) {
        vcl::TIniFile event(eventFile);
        facts.CronID = event.ReadString("EventInfo", "CronID", "0");
        facts.ExTime = event.ReadString("EventInfo", "ExTime", OverdueNeverText);
        facts.TaskName = event.ReadString("EventInfo", "TaskName", "");
        facts.DueText = vcl::TIniFile(FlagFilePath()).ReadString(OverdueSectionOf(letter), key, "");
    }
    return JudgeOverdueEntry(facts, vcl::Now());
}

void TfmOverdue::AddOverdueItem(const std::string& cronID, const std::string& title,
                                const std::string& eventFile, const std::string& dueText) {
    vcl::TListItem* item = ListView1->Items().Add();
    item->SetCaption(title);
    item->SubItems().Add(dueText);
    item->SubItems().Add(cronID);
    item->SubItems().Add(eventFile);
}

// Why the runner's file took no change, judged from the file as it is now.
static TCommitError JudgeFlagFile(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return TCommitError::Missing;
    if (IsMarkedReadOnly(path)) return TCommitError::ReadOnly;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return IsHeldError(GetLastError()) ? TCommitError::Held : TCommitError::Refused;
    CloseHandle(file);
    return TCommitError::Refused;
}

// The key goes from the runner's file in place, as the runner writes it.
bool TfmOverdue::RemoveOverdueKey(const std::string& section, const std::string& key) const {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, FlagFilePath().c_str()) != FALSE;
}

// Every key of the section is removed, listed or not: dismissed and stale
// entries are gone for good. One bad entry never costs the others. A key that
// stays would be offered again at the next logon: the log says why, once.
void TfmOverdue::LoadOverdueSection(const std::string& letter) {
    const std::string section = OverdueSectionOf(letter);
    if (section.empty() || !vcl::FileExists(FlagFilePath())) return;
    vcl::TStringList keys;
    try {
        vcl::TIniFile(FlagFilePath()).ReadSection(section, keys);
    } catch (...) {
        return;
    }
    bool logged = false;
    for (int i = 0; i < keys.Count(); ++i) {
        const std::string key = keys[i];
        try {
            const TOverdueEntry entry = ReadOverdueEntry(key, letter);
            if (!RemoveOverdueKey(section, key) && !logged && Logs) {
                logged = true;
                Logs->WriteSystemLog("Error Saving Missed Events: " + FlagFilePath() + ": " +
                                     CommitErrorText(JudgeFlagFile(FlagFilePath()), TFileKind::Other));
            }
            if (entry.Valid)
                AddOverdueItem(entry.CronID, entry.TaskName, key, FormatStoredDate(entry.DueText, true));
        } catch (...) {
        }
    }
}

bool TfmOverdue::OverduePumpOneMessage(bool* quit) {
    return PumpOneMessage(quit);
}

// Sleeps until a message comes rather than polling the clock, so the second
// of waiting costs no processor time. After a quit request (which stays for the
// message loop) nothing more is dispatched, but the wait still lasts.
void TfmOverdue::OverdueWaitPumping(int milliseconds) {
    const DWORD start = timeGetTime();
    bool quit = false;
    for (;;) {
        while (!quit && OverduePumpOneMessage(&quit)) {
        }
        const DWORD passed = timeGetTime() - start;
        if (static_cast<int>(passed) >= milliseconds) return;
        const DWORD rest = static_cast<DWORD>(milliseconds) - passed;
        if (quit)
            Sleep(rest);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, rest, QS_ALLINPUT);
    }
}

void TfmOverdue::CloseAndTerminate() {
    Close();
    if (Terminate) Terminate();
}

// While the dialog is being shown the list cannot take the focus yet: it gets it
// on activation, so Enter reaches the default button and not the first one.
void TfmOverdue::FocusList() {
    if (ListView1->CanFocus())
        ListView1->SetFocus();
    else
        SetActiveControl(ListView1);
}

void TfmOverdue::SelectFirst() {
    FocusList();
    if (ListView1->Items().Count() == 0) return;
    vcl::TListItem* first = ListView1->Items()[0];
    first->SetSelected(true);
    first->SetFocused(true);
}

void TfmOverdue::FormShow(vcl::TObject*) {
    ListView1->Items().Clear();
    LoadOverdueSection("3");
    FocusList();
    if (ListView1->Items().Count() > 0)
        SelectFirst();
    else
        CloseAndTerminate();
}

void TfmOverdue::FormActivate(vcl::TObject*) {
    if (ListView1->Items().Count() == 0 && Visible()) CloseAndTerminate();
}

void TfmOverdue::Button1Click(vcl::TObject*) {
    if (ListView1->SelCount() > 0) {
        for (int i = ListView1->Items().Count() - 1; i >= 0; --i)
            if (ListView1->Items()[i]->Selected()) ListView1->Items().Delete(i);
        if (ListView1->Items().Count() > 0)
            SelectFirst();
        else
            CloseAndTerminate();
    } else if (ListView1->Items().Count() == 0) {
        CloseAndTerminate();
    }
}

// A missed event whose file could not be marked will not run: the operator hears
// of it (a file that went is skipped without a word, as before).
static constexpr char RunFailedHeading[] = "These events could not be marked to run now:";

void TfmOverdue::Button2Click(vcl::TObject*) {
    const int selected = ListView1->SelCount();
    if (selected > 0) {
        TFailedChanges failed;
        for (int n = 0; n < selected; ++n) {
            vcl::TListItem* item = ListView1->Selected();
            if (!item) break;
            if (const auto result = MarkRunNow(EventsDir, item->SubItems()[2], rnRunNow);
                !result && result.Error != TCommitError::Missing)
                failed.Add(EventsDir + "\\" + item->SubItems()[2], item->Caption(), result.Error);
            item->Delete();
        }
        NotifyRunner(EventsDir, false);
        failed.Show(RunFailedHeading, Handle());
        if (ListView1->Items().Count() > 0)
            SelectFirst();
        else
            CloseAndTerminate();
    } else if (ListView1->Items().Count() == 0) {
        CloseAndTerminate();
    }
}

void TfmOverdue::Button3Click(vcl::TObject*) {
    for (int i = ListView1->Items().Count() - 1; i >= 0; --i)
        ListView1->Items().Delete(i);
    CloseAndTerminate();
}

void TfmOverdue::Button4Click(vcl::TObject*) {
    TFailedChanges failed;
    for (int i = 0; i < ListView1->Items().Count(); ++i) {
        vcl::TListItem* item = ListView1->Items()[i];
        if (const auto result = MarkRunNow(EventsDir, item->SubItems()[2], rnRunNow);
            !result && result.Error != TCommitError::Missing)
            failed.Add(EventsDir + "\\" + item->SubItems()[2], item->Caption(), result.Error);
    }
    NotifyRunner(EventsDir, false);
    failed.Show(RunFailedHeading, Handle());
    ListView1->Items().Clear();
    CloseAndTerminate();
}

void TfmOverdue::FormClose(vcl::TObject*, vcl::TCloseAction&) {
    Hide();
    OverdueWaitPumping(1000);
    PostListReload();
}

void RunOverdueDialog(vcl::TForm* owner, const std::string& eventsDir, const TLogs* logs) {
    auto dialog = vcl::MakeForm<TfmOverdue>(owner);
    dialog->EventsDir = eventsDir;
    dialog->Logs = logs;
    dialog->ShowModal();
}

} // namespace scheduler

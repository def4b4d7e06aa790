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
#include "rtl/Strings.h"

#include <algorithm>

using namespace vcl;

namespace {

// Builds the main form's frame (menus, tool bar, status bar and page control) and handles the
// commands shared by every role. CreateFrame binds handlers only to the shared items; items such
// as Save and Delete get theirs from the pages, as the Event page does. LoadToolGlyphs draws each
// button's picture into a TToolGlyph bitmap, adds it to ImageList1 and sizes the bar. A command
// that opens another window first looks for it by caption and starts a new scheduler process only
// when none is found. Help tries the current help file, then a WinHelp file, before saying it
// failed.
TToolButton* AddToolButton(TToolBar* bar, const std::string& caption, const std::string& hint) {
    auto* button = new TToolButton(bar);
    button->SetCaption(caption);
    button->SetHint(hint);
    return button;
}

// A separator button has no caption or hint, only its style.
TToolButton* AddToolSeparator(TToolBar* bar) {
    auto* button = new TToolButton(bar);
    button->SetStyle(tbsSeparator);
    return button;
}

} // namespace

void TfmReminder::CreateFrame() {
    MainMenu1 = new TMainMenu(this);
    // Each Add on a menu returns the new item, and that item takes sub items the same way. A
    // caption of "-" makes a separator line.
    TMenuItem* items = MainMenu1->Items();

    Action1 = items->Add("&Action");
    NewEvent1 =
        Action1->Add("&New Event...", ShortCut('N', ssCtrl), Bind(this, &TfmReminder::ToolButton2Click));
    EditEvent1 = Action1->Add("&Edit Event");
    DuplicateEvent1 = Action1->Add("D&uplicate Event");
    N3 = Action1->Add("-");
    // F3 is set here, but the handler comes from the Event page, which binds Save1Click.
    Save2 = Action1->Add("Sa&ve", ShortCut(VK_F3, 0));
    SaveandExit1 =
        Action1->Add("&Save and Exit", ShortCut(VK_F4, 0), Bind(this, &TfmReminder::ToolButton3Click));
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
    // Ctrl+A opens the list; the hidden menu's Ctrl+Alt+A is a separate key.
    ViewAllEventsList1 = View1->Add("View &All Events List", ShortCut('A', ssCtrl),
                                    Bind(this, &TfmReminder::ToolButton8Click));
    N5 = View1->Add("-");
    RefreshList2 = View1->Add("Refresh &List", ShortCut(VK_F5, 0));
    N6 = View1->Add("-");
    ListAllEvents1 = View1->Add("List All Events");
    // Both list items are radio items, and ListAllEvents1 starts checked.
    ListAllEvents1->SetChecked(true);
    ListAllEvents1->SetRadioItem(true);
    ListCurrentUserEvents1 = View1->Add("List Current User Events");
    ListCurrentUserEvents1->SetRadioItem(true);
    // Kept for their handlers; the section browser filters the list.
    ListAllEvents1->SetVisible(false);
    ListCurrentUserEvents1->SetVisible(false);
    View1->Add("-");
    EventInformation1 = View1->Add("Event Information");
    EventCategoriesList1 = View1->Add("Event Section Browser");
    EventCategoriesList1->SetChecked(true);
    EventLogfile1 = View1->Add("Event Logfile");
    Logfile1 = View1->Add("System Logfile");
    Columns1 = View1->Add("Columns");
    // The Columns item is hidden, but its sub item is still created.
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

    // A right click on an editor page; its pages take it when they are made.
    PopupMenu2 = new TPopupMenu(this);
    DeleteandExit1 =
        PopupMenu2->Items()->Add("&Delete and Exit", scNone, Bind(this, &TfmReminder::ToolButton4Click));
    ShowAllEvents1 =
        PopupMenu2->Items()->Add("Show &All Events", scNone, Bind(this, &TfmReminder::ToolButton8Click));
    PopupMenu2->Items()->Add("-");
    Help3 = PopupMenu2->Items()->Add("Help...", scNone, Bind(this, &TfmReminder::ToolButton14Click));

    HiddenMenu1 = items->Add("Hidden Menu");
    HiddenMenu1->SetVisible(false);
    // This item carries the Ctrl+Alt+A shortcut and gets no handler in this file.
    oggleAutoLogonTab2 = HiddenMenu1->Add("Toggle Auto Logon Tab", ShortCut('A', ssCtrl | ssAlt));
    SetMenu(MainMenu1);

    ImageList1 = new TImageList(this);
    ToolBar1 = new TToolBar(this);
    ToolBar1->SetShowCaptions(true);
    ToolButton2 = AddToolButton(ToolBar1, "New", "New Event   Ctrl-N");
    ToolButton2->OnClick = Bind(this, &TfmReminder::ToolButton2Click);
    // Buttons made without an OnClick here get their handlers from the pages, as ToolButton4 does
    // from the Event page.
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
    // Must run after every button and ImageList1 exist, since it draws into the list and reads the
    // buttons' sizes.
    LoadToolGlyphs();

    StatusBar1 = new TStatusBar(this);
    // Four panels, indexed 0 to 3 in the order of these widths; panel 3 (width 100) loses its
    // bevel.
    for (int width : {220, 200, 120, 100})
        StatusBar1->AddPanel()->SetWidth(width);
    StatusBar1->Panels(3)->SetBevel(pbNone);

    PageControl1 = new TPageControl(this);
    PageControl1->SetAlign(alClient);
    PageControl1->OnChange = Bind(this, &TfmReminder::PageControl1Change);
}

namespace {

// The tool bar's pictures, drawn in code: 16 x 16 on fuchsia, which the image
// list makes transparent.
class TToolGlyph {
  public:
    // A memory DC compatible with the screen holds a 16 x 16 bitmap, and the screen DC is released
    // at once. The bitmap is filled fuchsia, so every pixel left undrawn turns transparent when
    // the image list masks it.
    TToolGlyph() {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, 16, 16);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        Box(0, 0, 16, 16, RGB(255, 0, 255), RGB(255, 0, 255));
    }
    // The DC's original object is put back first, because a bitmap still selected into a DC cannot
    // be deleted.
    ~TToolGlyph() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    // Not copyable: two copies would free the same DC and bitmap twice.
    TToolGlyph(const TToolGlyph&) = delete;
    TToolGlyph& operator=(const TToolGlyph&) = delete;

    // Rectangle leaves out the right and bottom edges, so Box(0, 0, 16, 16) covers pixels 0 to 15.
    // The old pen and brush are put back before the new ones are deleted.
    void Box(int l, int t, int r, int b, COLORREF line, COLORREF fill) {
        HPEN pen = CreatePen(PS_SOLID, 1, line);
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ p = SelectObject(dc_, pen), br = SelectObject(dc_, brush);
        Rectangle(dc_, l, t, r, b);
        SelectObject(dc_, p);
        SelectObject(dc_, br);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    // LineTo leaves out the end point; the width is in pixels.
    void Line(int x1, int y1, int x2, int y2, COLORREF colour, int width = 1) {
        HPEN pen = CreatePen(PS_SOLID, width, colour);
        HGDIOBJ p = SelectObject(dc_, pen);
        MoveToEx(dc_, x1, y1, nullptr);
        LineTo(dc_, x2, y2);
        SelectObject(dc_, p);
        DeleteObject(pen);
    }
    // Polygon closes the outline from the last point back to the first and fills the inside.
    void Shape(std::initializer_list<POINT> points, COLORREF line, COLORREF fill) {
        HPEN pen = CreatePen(PS_SOLID, 1, line);
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ p = SelectObject(dc_, pen), br = SelectObject(dc_, brush);
        Polygon(dc_, points.begin(), static_cast<int>(points.size()));
        SelectObject(dc_, p);
        SelectObject(dc_, br);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    void Ellipse(int l, int t, int r, int b, COLORREF line, COLORREF fill) {
        HPEN pen = CreatePen(PS_SOLID, 1, line);
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ p = SelectObject(dc_, pen), br = SelectObject(dc_, brush);
        ::Ellipse(dc_, l, t, r, b);
        SelectObject(dc_, p);
        SelectObject(dc_, br);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    // A sheet with its top-right corner cut off: at (2, 1) it spans x 2 to 12 and y 1 to 14.
    void Page(int l, int t) {
        Shape({{l, t}, {l + 7, t}, {l + 10, t + 3}, {l + 10, t + 13}, {l, t + 13}}, RGB(64, 64, 64),
              RGB(255, 255, 255));
    }
    // The bitmap is taken out of the DC while the image list reads it, then put back so the glyph
    // can still draw. Returns the picture's index in the list.
    int AddTo(TImageList& images) {
        SelectObject(dc_, old_);
        int index = images.AddMasked(bitmap_, clFuchsia);
        old_ = SelectObject(dc_, bitmap_);
        return index;
    }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// The outline colour shared by several glyphs.
constexpr COLORREF Dark = RGB(64, 64, 64);

} // namespace

void TfmReminder::LoadToolGlyphs() {
    // Each button gets a fresh glyph, so each picture starts on a clear fuchsia field.
    auto add = [this](TToolButton* button, auto draw) {
        TToolGlyph glyph;
        draw(glyph);
        button->SetImageIndex(glyph.AddTo(*ImageList1));
    };
    add(ToolButton2, [](TToolGlyph& g) { // New Event: a page and a plus
        g.Page(2, 1);
        // Two crossing boxes, one wide and one tall, make the plus.
        g.Box(9, 8, 16, 11, RGB(0, 128, 0), RGB(0, 160, 0));
        g.Box(11, 6, 14, 13, RGB(0, 128, 0), RGB(0, 160, 0));
    });
    add(ToolButton22, [](TToolGlyph& g) { // Edit Event: a page and a pencil
        g.Page(1, 1);
        g.Line(5, 14, 14, 5, RGB(200, 140, 0), 3);
        g.Line(4, 15, 5, 14, Dark, 2);
    });
    add(ToolButton23, [](TToolGlyph& g) { // Duplicate Event: two pages
        g.Page(1, 0);
        g.Page(5, 3);
    });
    add(ToolButton3, [](TToolGlyph& g) { // Save and Exit: a disk
        g.Box(1, 1, 15, 15, RGB(0, 0, 128), RGB(40, 70, 170));
        g.Box(4, 1, 12, 6, RGB(0, 0, 128), RGB(230, 230, 230));
        g.Box(4, 9, 12, 15, RGB(0, 0, 128), RGB(255, 255, 255));
    });
    add(ToolButton4, [](TToolGlyph& g) { // Delete: a red cross
        g.Line(3, 3, 13, 13, RGB(200, 0, 0), 3);
        g.Line(13, 3, 3, 13, RGB(200, 0, 0), 3);
    });
    add(ToolButton5, [](TToolGlyph& g) { // Run Now: a green arrow head
        g.Shape({{4, 2}, {13, 8}, {4, 14}}, RGB(0, 100, 0), RGB(0, 170, 0));
    });
    add(ToolButton6, [](TToolGlyph& g) { // Export List to File: a page and an arrow
        g.Page(1, 1);
        g.Line(6, 9, 14, 9, RGB(0, 0, 160), 2);
        g.Shape({{12, 6}, {15, 9}, {12, 12}}, RGB(0, 0, 160), RGB(0, 0, 160));
    });
    add(ToolButton8, [](TToolGlyph& g) { // Show All Events List: lines of a list
        g.Box(1, 1, 15, 15, Dark, RGB(255, 255, 255));
        // Three list rows at y = 4, 7 and 10, each a blue bullet and a line.
        for (int y : {4, 7, 10}) {
            g.Box(3, y, 5, y + 2, RGB(0, 0, 160), RGB(0, 0, 160));
            g.Line(7, y, 13, y, Dark);
        }
    });
    add(ToolButton16, [](TToolGlyph& g) { // Preferences: two sliders
        g.Line(2, 5, 14, 5, Dark);
        g.Line(2, 11, 14, 11, Dark);
        g.Box(4, 2, 8, 9, Dark, RGB(200, 200, 200));
        g.Box(9, 8, 13, 15, Dark, RGB(200, 200, 200));
    });
    add(ToolButton14, [](TToolGlyph& g) { // Help: a blue disc with a question mark
        g.Ellipse(1, 1, 15, 15, RGB(0, 0, 128), RGB(30, 90, 200));
        g.Line(6, 5, 8, 4, RGB(255, 255, 255), 2);
        g.Line(8, 4, 10, 6, RGB(255, 255, 255), 2);
        g.Line(10, 6, 8, 9, RGB(255, 255, 255), 2);
        g.Box(7, 11, 9, 13, RGB(255, 255, 255), RGB(255, 255, 255));
    });
    add(ToolButton10, [](TToolGlyph& g) { // Exit: a door and an arrow out
        g.Box(2, 1, 9, 15, RGB(100, 60, 20), RGB(160, 100, 40));
        g.Line(7, 8, 14, 8, RGB(200, 0, 0), 2);
        g.Shape({{12, 5}, {15, 8}, {12, 11}}, RGB(200, 0, 0), RGB(200, 0, 0));
    });
    ToolBar1->SetImages(ImageList1);
    // Room for the picture and the caption under it.
    RECT button = ToolBar1->ButtonRect(ToolButton2);
    ToolBar1->SetHeight(std::max<int>(40, button.bottom + 2));
}

void TfmReminder::ToolButton2Click(TObject*) {
    // With a section filter active, the new event's window is given the selected section;
    // otherwise an empty argument.
    RunSchedulerWindow("N", FFilterActive ? SelectedSectionRef() : "");
}

void TfmReminder::ToolButton3Click(TObject*) {
    // An editor has no event list: a form with no active control is no list with the focus.
    if (IsListWindow() || (ListView1 && ActiveControl() == ListView1)) return;
    // A new event's identity comes from the store, which never gives one that is taken.
    if (SaveEvent(true)) Close();
}

void TfmReminder::ToolButton8Click(TObject*) {
    // The list window is found by its caption, the form title plus the list suffix.
    ShowOtherWindow(FTitle + scheduler::ListCaptionSuffix, "");
}

void TfmReminder::ToolButton16Click(TObject*) {
    ShowOtherWindow(FTitle + scheduler::PreferencesCaptionSuffix, "P");
}

void TfmReminder::Preferences1Click(TObject* sender) {
    ToolButton16Click(sender);
}

void TfmReminder::ToolButton10Click(TObject*) {
    // Set before Close, so code run during the close sees it. If the first Close throws it is
    // tried once more, and an exception from that second call goes to the caller.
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
    // The topic follows the active page, and on the Preferences page its active sub page.
    ShowHelpTopic(CurrentHelpTopic());
}

std::string TfmReminder::CurrentHelpTopic() const {
    TTabSheet* page = PageControl1->ActivePage();
    // On the Event page the topic comes from the chosen event type's text. An unknown page gives
    // an empty topic.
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
    // The first file is noted before any change, so the message can list both files tried.
    const std::string first = HelpRouter1->HelpFile();
    if (HelpRouter1->ShowTopic(topic)) return true;
    // On failure the router, and the application's help file with it, switch to WinHelp and the
    // .HLP file in FProgramDir, then try the topic again.
    HelpRouter1->SetHelpType(htWinHelp);
    HelpRouter1->SetHelpFile(FProgramDir + "\\Tickrun.HLP");
    Application->SetHelpFile(HelpRouter1->HelpFile());
    if (HelpRouter1->ShowTopic(topic)) return true;
    SayHelpNotShown(first);
    return false;
}

// Help that cannot be shown is said, with the files looked for: a key or
// button that does nothing looks broken.
void TfmReminder::SayHelpNotShown(const std::string& firstFile) {
    std::string files = firstFile;
    // SameText compares without regard to case, so the same file is listed once, and an empty
    // first name adds no leading line break.
    if (!vcl::SameText(firstFile, HelpRouter1->HelpFile()))
        files += (files.empty() ? "" : "\r\n") + HelpRouter1->HelpFile();
    scheduler::ShowInfoMessage("Help could not be shown. Help file looked for:\r\n\r\n" + files,
                               "Information", MB_OK, Handle());
}

void TfmReminder::OpenOrSay(const std::string& file, const std::string& showCode) {
    const int result = scheduler::RunProgram(file, "", showCode);
    // A result of 32 or below counts as a failure and is reported with NotOpenedText.
    if (result <= 32)
        scheduler::ShowInfoMessage(scheduler::NotOpenedText(file, result), "Information", MB_OK, Handle());
}

void TfmReminder::ShowOtherWindow(const std::string& caption, const std::string& letter) {
    // An existing window with exactly this caption is posted UM_RESTORE and brought to the front;
    // no new process is started. PostMessageA does not wait for the window to handle it.
    if (HWND window = FindWindowA(nullptr, caption.c_str())) {
        PostMessageA(window, scheduler::UM_RESTORE, 0, 0);
        scheduler::ForceForegroundWindow(window);
        return;
    }
    RunSchedulerWindow(letter, "");
}

void TfmReminder::RunSchedulerWindow(const std::string& letter, const std::string& argument) {
    // Starts the scheduler program FExeFile with the given letter and argument, writing to FLogs.
    scheduler::RunScheduler(FExeFile, letter, argument, FLogs);
}

// Forms and the application: window classes, showing, modal loops, close events,
// exceptions, timers and the application's window.
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/MessageBox.h"
#include "win/StdCtrls.h"

#include "FormTesting.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;
using namespace formtest;

namespace {

// A dialog as the programs build them: an owner first, the class name of the window.
class TfmSample : public TForm {
  public:
    // Controls are owned by the form. Button1 and Button2 carry modal results, so a click on
    // either ends a modal loop with mrOk or mrCancel. The class name defaults to TfmSample but
    // tests pass their own when a window must be found by class.
    explicit TfmSample(TComponent* owner, const std::string& className = "TfmSample")
        : TForm(owner, className) {
        SetCaption("Sample");
        SetClientWidth(300);
        SetClientHeight(120);
        Edit1 = new TEdit(this);
        Edit1->SetBounds(8, 8, 120, 21);
        Button1 = new TButton(this);
        Button1->SetCaption("&Ok");
        Button1->SetBounds(8, 80, 75, 25);
        Button1->SetModalResult(mrOk);
        Button2 = new TButton(this);
        Button2->SetCaption("Cancel");
        Button2->SetBounds(90, 80, 75, 25);
        Button2->SetModalResult(mrCancel);
    }
    TEdit* Edit1;
    TButton* Button1;
    TButton* Button2;
};

// A window procedure and creation parameters of the program's own.
class TfmOwnProc : public TForm {
  public:
    // The label gives the form a child control. WndProc consumes messages 2025 and 2126, records
    // them and returns 0; everything else goes to TForm.
    explicit TfmOwnProc(TComponent* owner) : TForm(owner, "TfmOwnProc") { new TLabel(this); }
    std::vector<UINT> received;

  protected:
    // The base fills the parameters first, so only the sizing frame is removed and the tool-window
    // flag added on top of the form's usual ones.
    void CreateParams(TCreateParams& params) override {
        TForm::CreateParams(params);
        params.Style &= ~static_cast<DWORD>(WS_THICKFRAME);
        params.ExStyle |= WS_EX_TOOLWINDOW;
    }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == 2025 || message == 2126) {
            received.push_back(message);
            return 0;
        }
        return TForm::WndProc(message, wParam, lParam);
    }
};

// Reads the live style bits, so each check sees what the window holds right after a setter.
LONG_PTR StyleOf(HWND wnd) {
    return GetWindowLongPtrA(wnd, GWL_STYLE);
}

LONG_PTR ExStyleOf(HWND wnd) {
    return GetWindowLongPtrA(wnd, GWL_EXSTYLE);
}

} // namespace

// Finding the window by class alone and by class plus caption shows the class was registered under
// the name given to MakeForm.
TEST(Form, RegistersItsWindowClassUnderTheClassNameSoThatOtherProcessesFindIt) {
    auto form = MakeForm<TfmSample>(nullptr, "TfmReminder");
    form->SetCaption("Vantick - List");
    form->Show();
    HWND found = FindWindowA("TfmReminder", nullptr);
    EXPECT_EQ(found, form->Handle());
    EXPECT_EQ(FindWindowA("TfmReminder", "Vantick - List"), form->Handle());
    EXPECT_EQ(form->WindowClassName(), "TfmReminder");
}

TEST(Form, OverriddenCreationParametersAndWindowProcedureTakeEffect) {
    auto form = MakeForm<TfmOwnProc>(nullptr);
    HWND wnd = form->Handle();
    EXPECT_FALSE(StyleOf(wnd) & WS_THICKFRAME);
    EXPECT_TRUE(ExStyleOf(wnd) & WS_EX_TOOLWINDOW);
    // The sent message is handled at once and the posted one only when Pump runs the queue, hence
    // 2126 is recorded before 2025.
    PostMessageA(wnd, 2025, 0, 0);
    SendMessageA(wnd, 2126, 0, 0);
    Pump();
    EXPECT_EQ(form->received, (std::vector<UINT>{2126, 2025}));
}

TEST(Form, BorderStylesIconsAndStayOnTopGiveTheWindowStyles) {
    auto form = MakeForm<TForm>(nullptr, "TfmStyles");
    HWND wnd = form->Handle();
    EXPECT_TRUE(StyleOf(wnd) & WS_THICKFRAME);
    EXPECT_TRUE(StyleOf(wnd) & WS_MAXIMIZEBOX);
    // Each setter changes the existing window's style in place: bsSingle drops the sizing frame
    // but keeps the caption.
    form->SetBorderStyle(bsSingle);
    EXPECT_FALSE(StyleOf(wnd) & WS_THICKFRAME);
    EXPECT_TRUE(StyleOf(wnd) & WS_CAPTION);
    form->SetBorderIcons(biSystemMenu | biMinimize);
    EXPECT_TRUE(StyleOf(wnd) & WS_MINIMIZEBOX);
    EXPECT_FALSE(StyleOf(wnd) & WS_MAXIMIZEBOX);
    // bsDialog adds the dialog frame and drops the minimize box even though biMinimize is still
    // set.
    form->SetBorderStyle(bsDialog);
    EXPECT_TRUE(ExStyleOf(wnd) & WS_EX_DLGMODALFRAME);
    EXPECT_FALSE(StyleOf(wnd) & WS_MINIMIZEBOX);
    form->SetBorderStyle(bsNone);
    EXPECT_TRUE(StyleOf(wnd) & WS_POPUP);
    // WS_CAPTION is two bits, border and dialog frame; bsNone must not leave both set.
    EXPECT_FALSE((StyleOf(wnd) & WS_CAPTION) == WS_CAPTION);
    form->SetBorderStyle(bsToolWindow);
    EXPECT_TRUE(ExStyleOf(wnd) & WS_EX_TOOLWINDOW);
    form->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(ExStyleOf(wnd) & WS_EX_TOPMOST);
    form->SetFormStyle(fsNormal);
    EXPECT_FALSE(ExStyleOf(wnd) & WS_EX_TOPMOST);
}

// Client size set before the border style changes must survive it, so the outer size is recomputed
// rather than the client area shrinking.
TEST(Form, ClientSizeAskedBeforeTheBorderStyleSurvivesIt) {
    auto form = MakeForm<TForm>(nullptr, "TfmClient");
    form->SetClientWidth(324);
    form->SetClientHeight(105);
    form->SetBorderStyle(bsSingle);
    form->Show();
    EXPECT_EQ(form->ClientWidth(), 324);
    EXPECT_EQ(form->ClientHeight(), 105);
    form->SetClientHeight(136);
    EXPECT_EQ(form->ClientHeight(), 136);
}

TEST(Form, ScreenCentreAndOwnerCentrePositionsApplyWhenFirstShown) {
    auto owner = MakeForm<TForm>(nullptr, "TfmOwner");
    owner->SetBounds(100, 50, 500, 400);
    owner->Show();
    auto centred = MakeForm<TForm>(nullptr, "TfmCentred");
    centred->SetBounds(0, 0, 200, 100);
    centred->SetPosition(poScreenCenter);
    centred->Show();
    // Centred on the screen: left is (width - 200) / 2, for example 412 on a 1024 pixel wide
    // screen.
    EXPECT_EQ(centred->Left(), (Screen->Width() - 200) / 2);
    EXPECT_EQ(centred->Top(), (Screen->Height() - 100) / 2);
    auto dialog = MakeForm<TForm>(owner.get(), "TfmDialog");
    dialog->SetBounds(0, 0, 200, 100);
    dialog->SetPosition(poOwnerFormCenter);
    dialog->Show();
    // Owner at 100,50 sized 500 by 400: left 100 + 150 = 250, top 50 + 150 = 200.
    EXPECT_EQ(dialog->Left(), 100 + (500 - 200) / 2);
    EXPECT_EQ(dialog->Top(), 50 + (400 - 100) / 2);
    // The owner form becomes the window's owner, not just the component owner.
    EXPECT_EQ(GetWindow(dialog->Handle(), GW_OWNER), owner->Handle());
}

// A bottom task bar takes its height from the screen: centred windows and windows
// centred on an owner near the bottom stay above it.
TEST(Form, CentredFormsKeepToTheWorkAreaAboveATaskBar) {
    // A 1024 by 768 screen with a 40 pixel bar, so the work area ends at 728.
    SetScreenSize(1024, 768, 40);
    EXPECT_EQ(Screen->Height(), 768);
    const RECT work = Screen->WorkAreaRect();
    EXPECT_EQ(work.bottom, 728);
    auto centred = MakeForm<TForm>(nullptr, "TfmCentred");
    centred->SetBounds(0, 0, 200, 100);
    centred->SetPosition(poScreenCenter);
    centred->Show();
    EXPECT_EQ(centred->Left(), (1024 - 200) / 2);
    // Centred in the work area, not the screen: top (728 - 100) / 2 = 314, left 412.
    EXPECT_EQ(centred->Top(), (728 - 100) / 2);
    auto owner = MakeForm<TForm>(nullptr, "TfmOwner");
    owner->SetBounds(700, 600, 300, 160);
    owner->Show();
    auto dialog = MakeForm<TForm>(owner.get(), "TfmDialog");
    // Centring 400 by 300 on the owner at 700,600 sized 300 by 160 gives left 650 and top 530.
    // That ends at 1050 and 830, past the edge and the bar, so the dialog is moved back to left
    // 624 and top 428.
    dialog->SetBounds(0, 0, 400, 300);
    dialog->SetPosition(poOwnerFormCenter);
    dialog->Show();
    EXPECT_EQ(dialog->Left() + dialog->Width(), 1024);
    EXPECT_EQ(dialog->Top() + dialog->Height(), 728);
    auto tall = MakeForm<TForm>(nullptr, "TfmTall");
    tall->SetBounds(0, 0, 300, 900);
    tall->SetPosition(poScreenCenter);
    tall->Show();
    EXPECT_EQ(tall->Top(), 0); // its caption stays within reach
    // Resets the simulated screen so later tests see the real one.
    SetScreenSize(0, 0);
}

// The one step that keeps a window on the screen: a form reaching beyond the
// work area (below a task bar too) is moved back onto it, one within it stays,
// and one larger than the area keeps its top-left corner on it.
TEST(Form, MakeFullyVisibleMovesAFormOntoTheWorkArea) {
    SetScreenSize(1024, 768, 40);
    struct Case {
        const char* what;
        RECT given; // left, top, width, height
        POINT kept;
    } cases[] = {
        {"within the area", {100, 100, 200, 100}, {100, 100}},
        {"beyond the right edge", {900, 100, 200, 100}, {824, 100}},
        {"under the task bar", {100, 700, 200, 100}, {100, 628}},
        {"beyond the bottom-right corner", {1000, 760, 200, 100}, {824, 628}},
        {"beyond the top-left corner", {-50, -30, 200, 100}, {0, 0}},
        {"larger than the area", {50, 40, 1100, 800}, {0, 0}},
        {"wider than the area, beyond the bottom", {-20, 700, 1100, 100}, {0, 628}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = MakeForm<TForm>(nullptr, "TfmKept");
        // The RECT fields are used here as left, top, width and height, so right and bottom are
        // passed as sizes.
        form->SetBounds(c.given.left, c.given.top, c.given.right, c.given.bottom);
        form->Show();
        // Moves the form back onto the work area. For example, left 900 with width 200 would end
        // at 1100, past 1024, so left becomes 824. Top 700 with height 100 would end at 800, under
        // the bar, so top becomes 628. A form wider or taller than the area keeps its left or top
        // edge at 0.
        form->MakeFullyVisible();
        RECT r;
        GetWindowRect(form->Handle(), &r);
        EXPECT_EQ(r.left, c.kept.x);
        EXPECT_EQ(r.top, c.kept.y);
        EXPECT_EQ(r.right - r.left, c.given.right); // moved, never resized
        EXPECT_EQ(r.bottom - r.top, c.given.bottom);
    }
    SetScreenSize(0, 0);
}

TEST(Form, ShowModalReturnsTheResultOfTheButtonTheTitleBarAndAnyValue) {
    auto form = MakeForm<TfmSample>(nullptr);
    std::vector<std::string> events;
    form->OnShow = [&](TObject*) { events.push_back("show"); };
    form->OnClose = [&](TObject*, TCloseAction& action) {
        events.push_back("close");
        EXPECT_EQ(action, caHide);
    };
    form->OnHide = [&](TObject*) { events.push_back("hide"); };
    {
        // The hook runs inside the modal loop once the form is visible; the click on Button1 ends
        // the loop with mrOk. The previous hook is kept and restored afterwards.
        ModalHook previous = SetModalHook([&](TForm& shown) {
            EXPECT_EQ(&shown, form.get());
            EXPECT_TRUE(shown.Visible());
            SendMessageA(form->Button1->Handle(), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(form->ShowModal(), mrOk);
        // A posted WM_CLOSE ends the loop with mrCancel; OnClose checks that a modal form closes
        // with caHide.
        SetModalHook([&](TForm&) { PostMessageA(form->Handle(), WM_CLOSE, 0, 0); });
        EXPECT_EQ(form->ShowModal(), mrCancel);
        // Any integer set as the modal result ends the loop and is returned as is.
        SetModalHook([&](TForm& shown) { shown.SetModalResult(6); });
        EXPECT_EQ(form->ShowModal(), 6);
        SetModalHook(std::move(previous));
    }
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    // Each of the three loops shows, closes and hides the form once, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"show", "close", "hide", "show", "close", "hide", "show",
                                                "close", "hide"}));
}

TEST(Form, AModalLoopDisablesTheOtherWindowsAndCloseQueryCanKeepItOpen) {
    auto main = MakeForm<TForm>(nullptr, "TfmMainWindow");
    main->Show();
    auto dialog = MakeForm<TfmSample>(main.get());
    int queries = 0;
    // The first query refuses and the second allows. The posted WM_CLOSE is refused; the click
    // then ends the loop with mrOk only after CloseQuery is asked again.
    dialog->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
    bool mainEnabledDuringLoop = true;
    ModalHook previous = SetModalHook([&](TForm&) {
        // Sampled inside the loop, since the main form is enabled again as soon as the loop ends.
        mainEnabledDuringLoop = IsWindowEnabled(main->Handle());
        PostMessageA(dialog->Handle(), WM_CLOSE, 0, 0);
        PostMessageA(dialog->Button1->Handle(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    SetModalHook(std::move(previous));
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(mainEnabledDuringLoop);
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    dialog->Show();
    // ShowModal on a form that is already visible throws.
    EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
}

TEST(Form, AFormShownWithoutALoopKeepsTheModalResultForItsCallerToPoll) {
    auto form = MakeForm<TfmSample>(nullptr);
    form->Show();
    EXPECT_EQ(form->ModalResult(), mrNone);
    // Without a modal loop the click only stores mrOk; the form stays visible and the caller polls
    // ModalResult while PumpUntil handles the posted click.
    PostMessageA(form->Button1->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return form->ModalResult() != mrNone; }));
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_TRUE(form->Visible());
}

TEST(Form, CloseAsksCloseQueryThenCloseWithItsAction) {
    auto form = MakeForm<TfmSample>(nullptr);
    bool allow = false;
    TCloseAction chosen = caHide;
    std::vector<std::string> events;
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
        events.push_back("query");
        canClose = allow;
    };
    form->OnClose = [&](TObject*, TCloseAction& action) {
        events.push_back("close");
        action = chosen;
    };
    form->OnDestroy = [&](TObject*) { events.push_back("destroy"); };
    form->Show();
    // CloseQuery refuses here, so only "query" is recorded and the form stays visible.
    SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(form->Visible());
    allow = true;
    chosen = caNone;
    // The query agrees, but caNone from OnClose still keeps the form open.
    form->Close();
    EXPECT_TRUE(form->Visible());
    chosen = caHide;
    form->Close();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(events, (std::vector<std::string>{"query", "query", "close", "query", "close"}));

    // caFree frees the form once the queued messages are handled.
    auto* owned = new TfmSample(Application);
    bool destroyed = false;
    owned->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    owned->OnDestroy = [&](TObject*) { destroyed = true; };
    owned->Show();
    owned->Close();
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
}

TEST(Form, ActivationResizeMouseAndSizeLimitEvents) {
    auto form = MakeForm<TfmSample>(nullptr);
    std::vector<std::string> events, activation;
    form->OnActivate = [&](TObject*) { activation.push_back("activate"); };
    form->OnDeactivate = [&](TObject*) { activation.push_back("deactivate"); };
    form->OnResize = [&](TObject*) { events.push_back("resize"); };
    form->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
        events.push_back("down " + std::to_string(button) + " " + std::to_string(x) + "," +
                         std::to_string(y) + ((shift & ssLeft) ? " left" : ""));
    };
    form->OnClick = [&](TObject*) { events.push_back("click"); };
    form->OnDblClick = [&](TObject*) { events.push_back("double"); };
    form->Show();
    // Activation arrives through the queue, so each step waits for Active() instead of checking at
    // once.
    ASSERT_TRUE(PumpUntil([&] { return form->Active(); }));
    auto other = MakeForm<TForm>(nullptr, "TfmOther");
    other->Show();
    ASSERT_TRUE(PumpUntil([&] { return other->Active(); }));
    form->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return form->Active(); }));
    EXPECT_EQ(activation, (std::vector<std::string>{"activate", "deactivate", "activate"}));
    events.clear();
    form->SetClientWidth(310);
    // The resize from SetClientWidth comes first. Down, up and double-click at 200,50 then give
    // down, click, double and a second down, since the double-click message also reports a press.
    // The left flag comes from MK_LBUTTON.
    SendMessageA(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 50));
    SendMessageA(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 50));
    SendMessageA(form->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 50));
    EXPECT_EQ(events, (std::vector<std::string>{"resize", "down 0 200,50 left", "click", "double",
                                                "down 0 200,50 left"}));
    form->Constraints().MinWidth = 745;
    form->Constraints().MaxHeight = 1200;
    // WM_GETMINMAXINFO is filled from Constraints: MinWidth becomes the minimum track width and
    // MaxHeight the maximum track height.
    MINMAXINFO info{};
    SendMessageA(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 745);
    EXPECT_EQ(info.ptMaxTrackSize.y, 1200);
}

TEST(Form, ScaleByScalesEveryControlsPlaceSizeAndFontInPixels) {
    auto form = MakeForm<TfmSample>(nullptr);
    // By the checks below, 300 and 600 scale to 375 and 750 by 120/96, while the 0 for the maximum
    // height stays 0.
    form->Constraints() = {300, 100, 600, 0};
    auto* title = new TLabel(form.get());
    title->SetBounds(8, 40, 0, 13);
    title->SetCaption("Filenumber FRQxxxxx.cfg:");
    // A negative pixel height as in LOGFONT; it must scale by 120/96 to -20.
    title->Font().SetHeight(-16);
    const int titleWidth = title->Width();
    form->Button2->Font().SetSize(10); // in points: drawn at the screen's resolution already
    const int pointsHeight = form->Button2->Font().Height();
    auto* inPoints = new TLabel(form.get());
    inPoints->SetBounds(8, 60, 0, 13);
    inPoints->Font().SetSize(8);
    inPoints->SetCaption("Filenumber FRQxxxxx.cfg:");
    const int pointsWidth = inPoints->Width();
    // Scaling by 1.25: Button1 at 8,80 with width 75 becomes 10,100 with 93.75, rounded to 94. The
    // 300 by 120 client becomes 375 by 150.
    form->ScaleBy(120, 96);
    EXPECT_EQ(inPoints->Width(), pointsWidth); // its text did not grow, nor does its box
    EXPECT_EQ(form->Button1->Left(), 10);
    EXPECT_EQ(form->Button1->Top(), 100);
    EXPECT_EQ(form->Button1->Width(), 94);
    EXPECT_EQ(form->ClientWidth(), 375);
    EXPECT_EQ(form->ClientHeight(), 150);
    EXPECT_EQ(form->Constraints().MinWidth, 375);
    EXPECT_EQ(form->Constraints().MaxWidth, 750);
    EXPECT_EQ(form->Constraints().MaxHeight, 0);
    // The form's font and those that follow it, and a font of its own in pixels.
    EXPECT_EQ(form->Font().Height(), -13);
    EXPECT_EQ(form->Edit1->Font().Height(), -13);
    LOGFONTA created{};
    // Asks the edit window which font it really uses, so the height is checked on the created font
    // and not only on the object.
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(form->Edit1->Handle(), WM_GETFONT, 0, 0)), sizeof created,
               &created);
    EXPECT_EQ(created.lfHeight, -13);
    EXPECT_EQ(title->Font().Height(), -20);
    EXPECT_GT(title->Width(), titleWidth + titleWidth / 8); // the label fits its larger text
    // A font given in points keeps its height, as the existing comment at the SetSize call
    // explains.
    EXPECT_EQ(form->Button2->Font().Height(), pointsHeight);
}

TEST(Form, FreeingAFormLeavesNoControlHoldingAStaleWindow) {
    // TProbe records in its destructor whether it still holds a window handle, which shows whether
    // the form released the child windows before deleting the child objects.
    struct TProbe : TEdit {
        explicit TProbe(TControl* parent, bool& stale) : TEdit(parent), stale_(stale) {}
        ~TProbe() override { stale_ = HandleAllocated(); }
        bool& stale_;
    };
    // Starts true, so a destructor that never runs also fails the test.
    bool stale = true;
    auto* form = new TfmSample(nullptr);
    new TProbe(form, stale);
    form->Show();
    form->Free();
    EXPECT_FALSE(stale);
}

TEST(Application, AnExceptionEscapingAHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
    // ScriptedMessageBoxes records each message box call instead of showing it, so the error box's
    // text, caption and flags can be read.
    ScriptedMessageBoxes boxes;
    auto form = MakeForm<TfmSample>(nullptr);
    int clicks = 0;
    form->Button1->OnClick = [&](TObject*) {
        // Only the first click throws; the second must still reach the handler, which shows the
        // program goes on.
        if (++clicks == 1) throw EConvertError("'abc' is not a valid integer value");
    };
    form->Show();
    SendMessageA(form->Button1->Handle(), BM_CLICK, 0, 0);
    SendMessageA(form->Button1->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The text gains a final period the message lacked; "Timer failed." already ends with one and
    // is shown unchanged.
    EXPECT_EQ(boxes.Calls()[0].Text, "'abc' is not a valid integer value.");
    EXPECT_EQ(boxes.Calls()[0].Caption, Application->Title());
    EXPECT_EQ(boxes.Calls()[0].Flags, UINT(MB_OK | MB_ICONSTOP));

    // From a timer and from a modal loop's hook alike.
    TTimer timer(nullptr);
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject*) {
        // Disabled before throwing, so exactly one more box appears.
        timer.SetEnabled(false);
        throw Exception("Timer failed.");
    };
    EXPECT_TRUE(PumpUntil([&] { return boxes.Calls().size() == 2; }));
    EXPECT_EQ(boxes.Calls()[1].Text, "Timer failed.");
}

TEST(Application, TheTitleIsTheOwnerWindowsCaptionWhateverTheFormsAreCalled) {
    Application->Initialize();
    Application->SetTitle("WWW plotter Sorvanta");
    auto form = MakeForm<TfmSample>(nullptr);
    form->SetCaption("Form1");
    form->Show();
    // The form's owner is the application's window of class TApplication, which carries the title
    // as its caption, while the form keeps its own caption.
    HWND owner = GetWindow(form->Handle(), GW_OWNER);
    EXPECT_EQ(owner, Application->Handle());
    EXPECT_EQ(ClassOf(owner), "TApplication");
    EXPECT_EQ(TextOf(owner), "WWW plotter Sorvanta");
    EXPECT_EQ(TextOf(form->Handle()), "Form1");
}

TEST(Application, MinimizeHidesEveryFormAndRestoreBringsThemBack) {
    auto a = MakeForm<TfmSample>(nullptr);
    auto b = MakeForm<TfmSample>(nullptr);
    auto hidden = MakeForm<TfmSample>(nullptr);
    a->Show();
    b->Show();
    int minimized = 0, restored = 0;
    Application->OnMinimize = [&](TObject*) { ++minimized; };
    Application->OnRestore = [&](TObject*) { ++restored; };
    // Minimize hides the visible forms and iconizes the application's window. Restore shows only
    // the forms it hid, so the never-shown form stays hidden, and each handler runs once.
    Application->Minimize();
    EXPECT_TRUE(Application->Minimized());
    EXPECT_FALSE(IsWindowVisible(a->Handle()));
    EXPECT_FALSE(IsWindowVisible(b->Handle()));
    EXPECT_TRUE(IsIconic(Application->Handle()));
    Application->Restore();
    EXPECT_TRUE(IsWindowVisible(a->Handle()));
    EXPECT_TRUE(IsWindowVisible(b->Handle()));
    EXPECT_FALSE(IsWindowVisible(hidden->Handle()));
    EXPECT_EQ(minimized, 1);
    EXPECT_EQ(restored, 1);
    // Cleared because Application outlives the test and the lambdas capture locals.
    Application->OnMinimize = nullptr;
    Application->OnRestore = nullptr;
}

TEST(Form, AControlFocusedWhileItsFormIsShownHasTheFocusOnceTheFormIsUp) {
    auto form = MakeForm<TfmSample>(nullptr);
    // SetFocus inside OnShow comes before the window is up, so the focus is granted later;
    // PumpUntil waits for it.
    form->OnShow = [&](TObject*) { form->Button2->SetFocus(); };
    form->Show();
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == form->Button2->Handle(); }));
    // A hidden control is not asked for later either.
    auto other = MakeForm<TfmSample>(nullptr);
    other->Button2->Hide();
    other->OnShow = [&](TObject*) { other->Button2->SetFocus(); };
    other->Show();
    ASSERT_TRUE(PumpUntil([&] { return other->Active(); }));
    // Waits for activation first, so the check sees where the focus settled.
    EXPECT_NE(GetFocus(), other->Button2->Handle());
}

TEST(Application, ActivatingTheApplicationsWindowActivatesItsLastActiveForm) {
    auto main = MakeForm<TfmSample>(nullptr);
    auto other = MakeForm<TfmSample>(nullptr);
    main->Show();
    other->Show();
    other->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other->Handle(); }));
    // The task bar activates the application's window: the form takes over.
    SetActiveWindow(Application->Handle());
    // Activating the application's window hands activation to the form that was last active.
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == other->Handle(); }));
    main->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == main->Handle(); }));
    SetActiveWindow(Application->Handle());
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == main->Handle(); }));
    // A hidden form is passed over.
    main->Hide();
    SetActiveWindow(Application->Handle());
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == other->Handle(); }));

    Application->SetHelpFile("C:\\Deskvant\\Tickrun.CHM");
    EXPECT_EQ(Application->HelpFile(), "C:\\Deskvant\\Tickrun.CHM");
}

TEST(Application, TheMessageHookSeesKeysBeforeTheFormsAndCanBlankThem) {
    auto form = MakeForm<TfmSample>(nullptr);
    form->Button2->SetCancel(true);
    int cancels = 0;
    form->Button2->OnClick = [&](TObject*) { ++cancels; };
    form->Show();
    form->Edit1->SetFocus();
    std::vector<WPARAM> seen;
    // OnMessage sees each queued message before it is dispatched. Zeroing wParam on the Escape
    // key-down turns it into a key the form does not treat as Cancel.
    Application->OnMessage = [&](MSG& message, bool&) {
        if (message.message == WM_KEYDOWN) {
            seen.push_back(message.wParam);
            if (message.wParam == VK_ESCAPE) message.wParam = 0;
        }
    };
    PressKey(VK_ESCAPE);
    // Removed before the second press, so that Escape reaches the form unchanged and clicks the
    // Cancel button once.
    Application->OnMessage = nullptr;
    EXPECT_EQ(seen, (std::vector<WPARAM>{VK_ESCAPE}));
    EXPECT_EQ(cancels, 0);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(cancels, 1);
}

TEST(Timer, TicksOnTheProgramsThreadWhileEnabled) {
    TTimer timer(nullptr);
    int ticks = 0;
    DWORD thread = 0;
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        thread = GetCurrentThreadId();
        ++ticks;
    };
    // A non-zero interval starts ticking without SetEnabled(true), so a new timer is enabled by
    // default.
    timer.SetInterval(20);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(thread, GetCurrentThreadId());
    timer.SetEnabled(false);
    // A short pump first lets any tick already queued through; after that, 100 ms must bring none.
    Pump(10);
    int stopped = ticks;
    Pump(100);
    EXPECT_EQ(ticks, stopped);
    // Interval 0 keeps the timer silent even when it is enabled.
    timer.SetInterval(0);
    timer.SetEnabled(true);
    Pump(100);
    EXPECT_EQ(ticks, stopped);
}

TEST(Screen, SizeResolutionCursorAndActiveForm) {
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_GT(Screen->Height(), 0);
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    // The seam gives a screen of 120 pixels per inch, fonts included.
    EXPECT_EQ(SetScreenPixelsPerInch(120), 0);
    EXPECT_EQ(Screen->PixelsPerInch(), 120);
    TFont font;
    font.SetSize(8);
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Size(), 8);
    // 0 removes the override, returning the 120 that was set, and the real 96 comes back.
    EXPECT_EQ(SetScreenPixelsPerInch(0), 120);
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    Screen->SetCursor(crDefault);
    auto form = MakeForm<TfmSample>(nullptr);
    form->Show();
    EXPECT_TRUE(PumpUntil([&] { return Screen->ActiveForm() == form.get(); }));
    bool listed = false;
    // Screen's form list must contain the shown form.
    for (int i = 0; i < Screen->FormCount(); ++i)
        listed |= Screen->Forms(i) == form.get();
    EXPECT_TRUE(listed);
}

// Forms, the application object and the screen.
//
// A form class takes its owner first and names its window class:
//   class TfmReminder : public TForm {
//     public:
//       explicit TfmReminder(TComponent* owner) : TForm(owner, "TfmReminder") { ...controls... }
//   };
// Application->CreateForm<T>() makes a form owned by the application (the first
// one is the main form); MakeForm<T>(owner) makes one held by a FormPtr. Both fire
// OnCreate after the constructor; Free() (and the owner's end) fires OnDestroy
// while the whole form still exists. A plain delete fires neither.
#pragma once

#include "win/Controls.h"

#include <exception>
#include <memory>

namespace vcl {

class TMainMenu;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderIcons = unsigned;
constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8;
enum TPosition {
    poDesigned,
    poDefault,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

// Limits of the window size; 0 is no limit.
struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
};

class TForm : public TControl {
  public:
    explicit TForm(TComponent* owner = nullptr, std::string windowClassName = "TForm");
    ~TForm() override;
    // Fires OnDestroy, then destroys the window (Free and owners call it).
    void BeforeDestruction() override;
    // Fires OnCreate (CreateForm and MakeForm call it after the constructor).
    void DoCreate();

    const std::string& WindowClassName() const { return className_; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return position_; }
    // Applied when the form is first shown.
    void SetPosition(TPosition position) { position_ = position; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    TSizeConstraints& Constraints() { return constraints_; }

    // A client size asked for before the form is first shown survives later
    // changes of the border style and menu.
    void SetClientWidth(int width) override;
    void SetClientHeight(int height) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetFocus() override;
    bool CanFocus() const override;
    bool Active() const;
    void BringToFront();
    // Scales every control's place and size, the client size, the size limits
    // and every font given in pixels (a font given in points is drawn at the
    // screen's resolution already).
    void ScaleBy(int multiplier, int divisor);
    // A form laid out for 96 pixels per inch, scaled to a screen of more.
    void ScaleToScreenResolution();
    // Above 96 pixels per inch, widens the form when its title bar (caption
    // font, icon and buttons at the screen's resolution) would cut the caption.
    void WidenToCaption();
    // Moves the form back onto the screen's work area where it reaches beyond
    // it; a form larger than the area keeps its top-left corner, and so its
    // caption, on it.
    void MakeFullyVisible();

    // The control that has, or gets on activation, the focus.
    TControl* ActiveControl() const;
    void SetActiveControl(TControl* control);
    void SelectNext(TControl* current, bool forward);
    void SelectFirst();

    // Shows the form and runs a message loop until ModalResult is not 0; buttons
    // set it, closing gives mrCancel, any other value passes through. Raises
    // EInvalidOperation for a visible form.
    TModalResult ShowModal();
    bool Modal() const { return modal_; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    // Asks OnCloseQuery, then OnClose (default action caHide); a modal form gets
    // mrCancel, the main form ends the application.
    void Close();
    bool CloseQuery();
    // Frees the form once the messages already queued have been handled.
    void Release();
    // Between Free (or the destructor) and the end of the object.
    bool Destroying() const { return destroying_; }

    TNotifyEvent OnCreate, OnShow, OnHide, OnActivate, OnDeactivate, OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

  protected:
    void CreateParams(TCreateParams& params) override;
    void HandleNeeded() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool WantsKey(WORD key) const override;

  private:
    friend class TControl;
    friend class TApplication;
    friend bool PreprocessKey(MSG& message);

    // One tooltip for the form, made when a control first has a hint to show.
    void HintsNeeded();
    void AddHintTool(TControl* control);
    bool AnswerHint(NMHDR* header);
    void FocusChanged(TControl* control);
    void ControlRemoved(TControl* control);
    void RestoreFocus();
    bool DialogKeys(TControl* target, WORD key, TShiftState shift);
    bool Mnemonic(char key);
    bool IsShortCut(TControl* target, WORD key, TShiftState shift);
    LRESULT AnswerMenuQuery(ATOM path);
    void UpdateStyle();
    void UpdateClientSize();
    void ApplyPosition();
    void CloseModal();
    TControl* FirstTabStop();

    std::string className_;
    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    bool keyPreview_ = false;
    TMainMenu* menu_ = nullptr;
    TSizeConstraints constraints_;
    int clientWidth_ = -1, clientHeight_ = -1;
    bool shownOnce_ = false;
    bool modal_ = false;
    bool freeAfterModal_ = false;
    TModalResult modalResult_ = mrNone;
    bool destroying_ = false;
    bool created_ = false;
    TControl* active_ = nullptr;
    TControl* activeRequest_ = nullptr;
    bool entered_ = false;
    TControl* pendingFocus_ = nullptr;
    bool inFocusChange_ = false;
    bool hiddenByMinimize_ = false;
    HWND tips_ = nullptr;
    std::string tipText_;
};

template <class T> using FormPtr = std::unique_ptr<T, FreeDeleter>;

// A form for a while (a dialog): constructed with the owner, OnCreate fired,
// freed with Free when the pointer goes.
template <class T, class... A> FormPtr<T> MakeForm(TComponent* owner, A&&... args) {
    FormPtr<T> form(new T(owner, std::forward<A>(args)...));
    form->DoCreate();
    return form;
}

// A test seam: runs when a form's modal loop is about to start, with the form
// shown; the hook may set ModalResult or click its buttons. Returns the hook that
// was in place; an empty hook removes it.
using ModalHook = std::function<void(TForm& form)>;
ModalHook SetModalHook(ModalHook hook);

using TMessageEvent = std::function<void(MSG& message, bool& handled)>;
using TExceptionEvent = std::function<void(TObject* sender, const std::exception& error)>;

class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // The title of the application's own window, which the task bar shows.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    HWND Handle();
    std::string ExeName() const;
    // The program's help file (the help router shows it).
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& file) { helpFile_ = file; }

    // A form owned by the application; the first one becomes the main form.
    template <class T, class... A> T* CreateForm(A&&... args) {
        T* form = new T(this, std::forward<A>(args)...);
        if (!mainForm_) mainForm_ = form;
        form->DoCreate();
        return form;
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles messages until Terminate; then frees the
    // application's forms. Without a main form it returns at once.
    void Run();
    void ProcessMessages();
    // Waits for one message and handles it.
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Hides every form and minimises the application's window; Restore brings
    // them back.
    void Minimize();
    void Restore();
    bool Minimized() const { return minimized_; }

    // Shows the exception in the standard error box (or passes it to
    // OnException); the program goes on.
    void HandleException(std::exception_ptr error);
    void ShowException(const std::exception& error);

    // Sees every message that the application's loops take, before anything else.
    TMessageEvent OnMessage;
    TExceptionEvent OnException;
    TNotifyEvent OnMinimize, OnRestore;

  private:
    friend class TForm;
    void ProcessMessage(MSG& message);
    // The application's window was activated (task bar): its form takes over.
    void ActivateForm();
    static LRESULT CALLBACK WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
    std::string title_, helpFile_;
    TForm* activeForm_ = nullptr;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool minimized_ = false;
};

class TScreen {
  public:
    int Width() const;
    int Height() const;
    int PixelsPerInch() const;
    // The part of the screen that windows may take: without the task bar.
    RECT WorkAreaRect() const;
    // A cursor other than crDefault shows over every window of the program.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TForm* ActiveForm() const;
    int FormCount() const;
    TForm* Forms(int index) const;

  private:
    TCursor cursor_ = crDefault;
};

extern TApplication* const Application;
extern TScreen* const Screen;

// A size laid out for 96 pixels per inch, on this screen (as scaled forms scale).
int ScreenScaled(int designed);

// A test seam: the screen size (and the height of a task bar along its
// bottom) that Screen and the placing of forms use from now on (0, 0: back to
// STATIONLAYER_SCREEN or the system's), so that a window's rectangle can be
// checked in the test process on a smaller screen than the test session's.
void SetScreenSize(int width, int height, int taskBar = 0);

// The work area of the screen (the seam's or the system's).
RECT WorkArea();

// Handles a key-down before it is translated: shortcuts, key handlers, then Tab,
// Enter, Esc. True when consumed.
bool PreprocessKey(MSG& message);

} // namespace vcl

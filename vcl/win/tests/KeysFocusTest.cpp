// Focus and keys in every form: Tab, Enter, Esc, Alt+letter, key handlers that
// consume keys, and enter/exit events.
#include "win/Forms.h"
#include "win/StdCtrls.h"

#include "FormTesting.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace formtest;

namespace {

// A form with two edits, a label whose mnemonic points at Edit2, a hidden edit and a disabled
// edit, a check box, a memo, a default button and a cancel button. Every control added through Add
// logs its enter and exit, and both buttons log their clicks, all into the one log.
class TfmKeys : public TForm {
  public:
    explicit TfmKeys(TComponent* owner) : TForm(owner, "TfmKeys") {
        SetCaption("Keys");
        SetClientWidth(400);
        SetClientHeight(260);
        // The Tab test expects focus to move in this order of creation, skipping Hidden, Disabled
        // and the label.
        Edit1 = Add(new TEdit(this), "Edit1", 8, 8);
        Label1 = new TLabel(this);
        Label1->SetCaption("&Name");
        Label1->SetBounds(140, 36, 40, 13);
        Edit2 = Add(new TEdit(this), "Edit2", 8, 36);
        // A label cannot take the focus, so Alt+N on "&Name" sends it to Edit2.
        Label1->SetFocusControl(Edit2);
        Hidden = Add(new TEdit(this), "Hidden", 8, 64);
        Hidden->Hide();
        Disabled = Add(new TEdit(this), "Disabled", 8, 92);
        Disabled->SetEnabled(false);
        CheckBox1 = Add(new TCheckBox(this), "CheckBox1", 8, 120);
        CheckBox1->SetCaption("&Fast");
        Memo1 = Add(new TMemo(this), "Memo1", 200, 8);
        Ok = Add(new TButton(this), "Ok", 8, 220);
        Ok->SetCaption("&Ok");
        // Default lets Enter click Ok from a control that is not a button; Cancel (set below) lets
        // Esc click Cancel from anywhere on the form.
        Ok->SetDefault(true);
        Ok->OnClick = [this](TObject*) { log.push_back("click Ok"); };
        Cancel = Add(new TButton(this), "Cancel", 100, 220);
        Cancel->SetCaption("Cancel");
        Cancel->SetCancel(true);
        Cancel->OnClick = [this](TObject*) { log.push_back("click Cancel"); };
    }

    // Names and places the control and hooks OnEnter and OnExit to log "enter Name" and "exit
    // Name". The name is captured by value because the parameter reference is gone once Add
    // returns. The same pointer is returned, typed as T, so the caller can keep it.
    template <class T> T* Add(T* control, const std::string& name, int left, int top) {
        control->SetName(name);
        control->SetLeft(left);
        control->SetTop(top);
        control->OnEnter = [this, name](TObject*) { log.push_back("enter " + name); };
        control->OnExit = [this, name](TObject*) { log.push_back("exit " + name); };
        return control;
    }

    // Maps the window that holds the keyboard focus back to its control. It returns "" when
    // FindControl finds none, for example while another form has the focus.
    std::string FocusedName() const {
        TControl* control = TControl::FindControl(GetFocus());
        return control ? control->Name() : "";
    }

    TEdit *Edit1, *Edit2, *Hidden, *Disabled;
    TLabel* Label1;
    TCheckBox* CheckBox1;
    TMemo* Memo1;
    TButton *Ok, *Cancel;
    // Entries are appended in the order the events fire, and the tests compare the whole list.
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

class KeysFocus : public ::testing::Test {
  protected:
    // Showing the form gives the focus to Edit1, the first in tab order. The log is cleared only
    // after that has happened, so the enter of Edit1 on showing is not counted.
    void SetUp() override {
        form = MakeForm<TfmKeys>(nullptr);
        form->Show();
        ASSERT_TRUE(PumpUntil([&] { return form->FocusedName() == "Edit1"; }));
        form->log.clear();
    }
    FormPtr<TfmKeys> form;
};

} // namespace

// Six presses from Edit1 visit the five other focusable controls and wrap back to Edit1.
TEST_F(KeysFocus, TabWalksTheTabOrderPastHiddenDisabledAndLabelsAndWraps) {
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) {
        PressKey(VK_TAB);
        order.push_back(form->FocusedName());
    }
    EXPECT_EQ(order, (Log{"Edit2", "CheckBox1", "Memo1", "Ok", "Cancel", "Edit1"}));
    {
        // Shift is held only inside this block and is released at its closing brace.
        HeldKeys shift{VK_SHIFT};
        PressKey(VK_TAB);
    }
    EXPECT_EQ(form->FocusedName(), "Cancel");
    // Sent straight to the control, without the application's loop.
    SendMessageA(form->Cancel->Handle(), WM_KEYDOWN, VK_TAB, 1);
    // Cancel had the focus, so Tab goes forward and wraps to Edit1 even without the message loop.
    EXPECT_EQ(form->FocusedName(), "Edit1");
}

// While another form has the focus no events are logged, and coming back restores Edit2 silently;
// only a move between this form's own controls logs exit and enter.
TEST_F(KeysFocus, EnterAndExitFireBetweenControlsButNotWhenTheWindowLosesActivation) {
    PressKey(VK_TAB);
    EXPECT_EQ(form->log, (Log{"exit Edit1", "enter Edit2"}));
    form->log.clear();
    auto other = MakeForm<TForm>(nullptr, "TfmOther");
    auto* otherEdit = new TEdit(other.get());
    other->Show();
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == otherEdit->Handle(); }));
    form->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return form->FocusedName() == "Edit2"; }));
    EXPECT_TRUE(form->log.empty());
    form->Edit1->SetFocus();
    EXPECT_EQ(form->log, (Log{"exit Edit2", "enter Edit1"}));
}

// The exit handler pulls the focus back during the Tab, so Edit2 never logs an enter and Edit1
// logs a fresh enter.
TEST_F(KeysFocus, AnExitHandlerThatMovesTheFocusBackRedirectsTheMove) {
    form->Edit1->OnExit = [this](TObject*) {
        form->log.push_back("exit Edit1");
        form->Edit1->SetFocus();
    };
    PressKey(VK_TAB);
    EXPECT_EQ(form->FocusedName(), "Edit1");
    EXPECT_EQ(form->log, (Log{"exit Edit1", "enter Edit1"}));
}

// Neither call moves the focus or fires any event.
TEST_F(KeysFocus, SetFocusOnAHiddenOrDisabledControlDoesNothing) {
    form->Hidden->SetFocus();
    form->Disabled->SetFocus();
    EXPECT_EQ(form->FocusedName(), "Edit1");
    EXPECT_TRUE(form->log.empty());
    EXPECT_FALSE(form->Hidden->CanFocus());
    EXPECT_TRUE(form->Edit2->CanFocus());
}

// Enter on Edit1 clicks the default Ok, and Esc clicks Cancel without Cancel having the focus.
// When Cancel is focused, Enter clicks Cancel rather than Ok.
TEST_F(KeysFocus, EnterClicksTheDefaultOrFocusedButtonAndEscTheCancelButton) {
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(form->log, (Log{"click Ok", "click Cancel"}));
    form->Cancel->SetFocus();
    form->log.clear();
    PressKey(VK_RETURN);
    EXPECT_EQ(form->log, (Log{"click Cancel"}));
    // A memo keeps Enter for a new line.
    form->Memo1->SetFocus();
    form->log.clear();
    TypeText(form->Memo1->Handle(), "a");
    PressKey(VK_RETURN);
    TypeText(form->Memo1->Handle(), "b");
    EXPECT_EQ(form->log, (Log{}));
    EXPECT_EQ(form->Memo1->Text(), "a\r\nb");
}

// Setting the key to 0 in OnKeyDown stops Enter from reaching the default button.
TEST_F(KeysFocus, AKeyHandlerThatBlanksTheKeyConsumesIt) {
    form->Edit1->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
        if (key == VK_RETURN) key = 0;
    };
    PressKey(VK_RETURN);
    EXPECT_TRUE(form->log.empty());

    // The form sees keys first with KeyPreview.
    std::vector<WORD> control;
    form->Edit1->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { control.push_back(key); };
    form->SetKeyPreview(true);
    // With KeyPreview on, the form's handler runs first. Blanking Esc there means Cancel is not
    // clicked and Edit1's handler never sees the key, while 'A' still reaches it.
    form->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
        if (key == VK_ESCAPE) key = 0;
    };
    PressKey(VK_ESCAPE);
    PressKey('A');
    EXPECT_TRUE(form->log.empty());
    EXPECT_EQ(control, (std::vector<WORD>{'A'}));

    form->OnKeyPress = [](TObject*, char& key) {
        if (key == 'x') key = 0;
    };
    TypeText(form->Edit1->Handle(), "axb");
    EXPECT_EQ(form->Edit1->Text(), "aab");
}

// Alt+O clicks Ok. Alt+F focuses the check box and toggles it. Alt+N goes through the label to
// Edit2.
TEST_F(KeysFocus, AltLetterAndPlainLettersOnButtonsWorkTheMnemonics) {
    PressKey('O', true);
    EXPECT_EQ(form->log, (Log{"click Ok"}));
    form->log.clear();
    PressKey('F', true);
    EXPECT_TRUE(form->CheckBox1->Checked());
    EXPECT_EQ(form->FocusedName(), "CheckBox1");
    PressKey('N', true);
    EXPECT_EQ(form->FocusedName(), "Edit2");
    // A plain letter is typed into an edit but works the mnemonic on a check box.
    TypeText(form->Edit2->Handle(), "o");
    EXPECT_EQ(form->Edit2->Text(), "o");
    form->CheckBox1->SetFocus();
    form->log.clear();
    // A check box takes no typed text, so a plain 'o' sent to it works Ok's mnemonic.
    SendMessageA(form->CheckBox1->Handle(), WM_CHAR, 'o', 1);
    EXPECT_EQ(form->log, (Log{"click Ok"}));
    // A key-down handler that blanks Alt+O stops the mnemonic.
    form->log.clear();
    form->CheckBox1->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
        if (key == 'O') key = 0;
    };
    // The check box has the focus, so its OnKeyDown sees 'O' first, and blanking it stops the
    // click.
    PressKey('O', true);
    EXPECT_TRUE(form->log.empty());
}

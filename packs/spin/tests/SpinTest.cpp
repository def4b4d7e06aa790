// Spin edits: limits, arrows, keys, typing and the change event.
#include "spin/CSpin.h"
#include "spin/Spin.h"
#include "win/Forms.h"

#include "FormTesting.h"

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace vcl;
using namespace formtest;

namespace {

// Each test gets a shown form with one spin edit limited to 1..600, and changes collects the text
// after each OnChange.
class Spin : public ::testing::Test {
  protected:
    void SetUp() override {
        form = MakeForm<TForm>(nullptr, "TfmSpin");
        form->Show();
        spin = new TCSpinEdit(form.get());
        spin->SetMinValue(1);
        spin->SetMaxValue(600);
        spin->OnChange = [this](TObject*) { changes.push_back(spin->Text()); };
    }
    // A click on the upper or lower half of the arrows.
    void ClickArrow(bool up) {
        // The arrows are the edit's only child window.
        HWND arrows = GetWindow(spin->Handle(), GW_CHILD);
        ASSERT_EQ(ClassOf(arrows), UPDOWN_CLASSA);
        RECT r;
        GetClientRect(arrows, &r);
        // A quarter of the way down lands on the up half, three quarters on the down half; the
        // up-down then sends UDN_DELTAPOS to the edit.
        LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
        SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(arrows, WM_LBUTTONUP, 0, at);
    }
    FormPtr<TForm> form;
    TCSpinEdit* spin;
    std::vector<std::string> changes;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(Spin, TheValueIsKeptWithinTheLimitsAndChangingItFiresOnChange) {
    // 0 is below MinValue 1, so the text becomes "1" and the first change is recorded.
    spin->SetValue(0); // a missing setting
    EXPECT_EQ(spin->Value(), 1);
    spin->SetValue(10);
    // The repeated value leaves the text unchanged, so no second "10" is recorded.
    spin->SetValue(10);
    spin->SetValue(9999);
    EXPECT_EQ(changes, (Texts{"1", "10", "600"}));
    spin->SetText("");
    EXPECT_EQ(spin->Value(), 1);
    spin->SetText("abc");
    EXPECT_EQ(spin->Value(), 1);
    // Without limits (both 0) any value stands.
    TSpinEdit free(form.get());
    free.SetValue(-5);
    EXPECT_EQ(free.Value(), -5);
    EXPECT_EQ(free.Text(), "-5");
}

TEST_F(Spin, ArrowsAndArrowKeysStepByTheIncrement) {
    spin->SetValue(10);
    spin->SetIncrement(5);
    changes.clear();
    ClickArrow(true);
    EXPECT_EQ(spin->Value(), 15);
    ClickArrow(false);
    ClickArrow(false);
    EXPECT_EQ(spin->Value(), 5);
    spin->SetFocus();
    PressKey(VK_UP);
    EXPECT_EQ(spin->Value(), 10);
    PressKey(VK_DOWN);
    // Trace: 10 down to 5, then 0, clamped to 1 ("1" recorded); the third press gives -4, clamped
    // to 1 again, so no seventh change.
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    EXPECT_EQ(spin->Value(), 1);
    EXPECT_EQ(changes, (Texts{"15", "10", "5", "10", "5", "1"}));
}

TEST_F(Spin, TypingTakesDigitsOnlyAndLeavingBringsTheValueIntoRange) {
    auto* other = new TEdit(form.get());
    other->SetTop(40);
    spin->SetFocus();
    spin->SetText("");
    std::string atExit;
    spin->OnExit = [&](TObject*) { atExit = spin->Text(); };
    // 'a' is refused; '-' is accepted even inside the number, giving "70-0".
    TypeText(spin->Handle(), "7a0-0");
    EXPECT_EQ(spin->Text(), "70-0");
    spin->SetText("");
    TypeText(spin->Handle(), "900");
    // Leaving fires OnExit with "900", then DoExit clamps the text to 600.
    other->SetFocus();
    EXPECT_EQ(atExit, "900");
    EXPECT_EQ(spin->Text(), "600");
    spin->SetEditorEnabled(false);
    spin->SetFocus();
    TypeText(spin->Handle(), "1");
    EXPECT_EQ(spin->Text(), "600");
}

TEST_F(Spin, ASpinBoxOfTextsStepsThroughItsList) {
    TStringList ampm;
    ampm.Add("AM");
    ampm.Add("PM");
    // The text set by the constructor is not in the list, so SetItems shows the first item.
    spin->SetItems(ampm);
    EXPECT_EQ(spin->Text(), "AM");
    ClickArrow(true);
    EXPECT_EQ(spin->Text(), "PM");
    // At the last item the index is clamped, so the text stays "PM".
    ClickArrow(true);
    EXPECT_EQ(spin->Text(), "PM");
    ClickArrow(false);
    EXPECT_EQ(spin->Text(), "AM");
    spin->SetText("PM");
    EXPECT_EQ(spin->Value(), 1);
}

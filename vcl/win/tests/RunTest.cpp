// The application's message loop from start to end: its own program, since the
// loop ends only once per process.
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Records the form's events in the order they happen, so they can be compared once the loop has
// ended.
std::vector<std::string> events;

class TForm1 : public TForm {
  public:
    explicit TForm1(TComponent* owner) : TForm(owner, "TForm1") {
        SetCaption("Automatic Scheduler");
        Timer1 = new TTimer(this);
        Timer1->SetInterval(30);
        Timer1->OnTimer = [this](TObject*) {
            // The form closes on its third tick while shown, so Run returns without outside help;
            // the Visible check ignores ticks that arrive before the form is shown.
            if (Visible() && ++ticks_ == 3) Close();
        };
        OnCreate = [](TObject*) { events.push_back("create"); };
        OnShow = [](TObject*) { events.push_back("show"); };
        OnClose = [](TObject*, TCloseAction&) { events.push_back("close"); };
        OnDestroy = [](TObject*) { events.push_back("destroy"); };
    }
    TTimer* Timer1;

  protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A message number in the WM_USER range, posted to the application window by the test; the
        // form records that it arrived.
        if (message == 2025) {
            events.push_back("2025");
            return 0;
        }
        return TForm::WndProc(message, wParam, lParam);
    }

  private:
    int ticks_ = 0;
};

} // namespace

TEST(ApplicationRun, ShowsTheMainFormRunsTheLoopUntilItClosesThenFreesTheForms) {
    Application->Initialize();
    Application->SetTitle("Automatic Scheduler");
    TForm1* form = Application->CreateForm<TForm1>();
    // Only the first form created becomes the main form.
    auto* second = Application->CreateForm<TForm>();
    EXPECT_EQ(Application->MainForm(), form);
    EXPECT_NE(Application->MainForm(), second);
    EXPECT_EQ(events, (std::vector<std::string>{"create"}));
    // Found by the title, the application's window hands user messages to the main form.
    EXPECT_EQ(FindWindowA("TApplication", "Automatic Scheduler"), Application->Handle());
    // Posted before Run, so it is handled only once the loop starts, which is after the form is
    // shown.
    PostMessageA(Application->Handle(), 2025, 0, 0);
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(events, (std::vector<std::string>{"create", "show", "2025", "close", "destroy"}));
    EXPECT_EQ(Application->MainForm(), nullptr);
    // Once Run returns, the forms the application owned have all been freed.
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Screen->FormCount(), 0);
}

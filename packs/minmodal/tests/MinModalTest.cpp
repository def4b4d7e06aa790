// Minimising a modal box with the minimizer: the whole application goes, and
// comes back together with the box, which stays modal.
#include "minmodal/MinModal.h"

#include "FormTesting.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(MinModal, MinimisingTheModalBoxMinimisesTheApplicationAndRestoresItTogether) {
    auto main = MakeForm<TForm>(nullptr, "TfmMinModalMain");
    main->SetBounds(10, 10, 300, 200);
    main->Show();
    auto box = MakeForm<TForm>(nullptr, "TfmMinModalBox");
    box->SetBorderIcons(biSystemMenu | biMinimize);
    new TMinModal(box.get());

    std::string seen;
    auto state = [&] {
        return std::string(Application->Minimized() ? "min" : "normal") +
               (IsWindowVisible(main->Handle()) ? " main" : "") +
               (IsWindowVisible(box->Handle()) ? " box" : "");
    };
    ModalHook previous = SetModalHook([&](TForm& form) {
        seen += state() + ";";
        // Each step is seen once the system has carried it out, or when the wait is up.
        SendMessageA(form.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        formtest::PumpUntil([&] { return state() == "min"; });
        seen += state() + ";";
        SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        formtest::PumpUntil(
            [&] { return state() == "normal main box" && GetActiveWindow() == form.Handle(); });
        seen += state() + (GetActiveWindow() == form.Handle() ? " active" : "") + ";";
        form.SetModalResult(mrOk);
    });
    EXPECT_EQ(box->ShowModal(), mrOk);
    SetModalHook(previous);
    EXPECT_EQ(seen, "normal main box;min;normal main box active;");
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
}

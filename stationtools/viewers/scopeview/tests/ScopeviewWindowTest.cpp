// scopeview's two windows made in the test process, on screens of two sizes
// and above a task bar: each lies wholly in the screen's work area, the file
// window at its right edge.
#include "UnitYT.h"
#include "imagewn.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

RECT WindowRect(TControl* form) {
    RECT r;
    GetWindowRect(form->Handle(), &r);
    return r;
}

TEST(ScopeviewWindows, LieOnTheScreenWithTheFileWindowAtItsRightEdge) {
    struct Screen {
        SIZE size;
        int taskBar;
        int bottom; // of the file window
    };
    // 33 pixels are left below it for a task bar; a higher one lifts it.
    for (const Screen screen : {Screen{{1280, 1024}, 0, 1024 - 33}, Screen{{1024, 768}, 0, 768 - 33},
                                Screen{{1024, 768}, 20, 768 - 33}, Screen{{1024, 768}, 40, 768 - 40}}) {
        SCOPED_TRACE(std::to_string(screen.size.cx) + "x" + std::to_string(screen.size.cy) + ", task bar " +
                     std::to_string(screen.taskBar));
        SetScreenSize(screen.size.cx, screen.size.cy, screen.taskBar);
        auto files = MakeForm<TImageForm>(nullptr);
        ImageForm = files.get();
        auto plot = MakeForm<TForm2>(nullptr);
        Form2 = plot.get();

        const RECT f = WindowRect(files.get());
        EXPECT_EQ(f.right, screen.size.cx);
        EXPECT_EQ(f.bottom, screen.bottom);
        EXPECT_GE(f.left, 0);
        EXPECT_GE(f.top, 0);
        RECT client;
        GetClientRect(files->Handle(), &client);
        EXPECT_EQ(client.right, 674);
        EXPECT_EQ(client.bottom, 362);

        // The plot beside it, from the top-left corner.
        const RECT p = WindowRect(plot.get());
        EXPECT_EQ(p.left, 0);
        EXPECT_EQ(p.top, 0);
        EXPECT_EQ(p.right, f.left - 5);
        EXPECT_EQ(p.bottom, f.top + 50);
        EXPECT_LE(p.bottom, screen.size.cy - screen.taskBar);

        plot.reset();
        files.reset();
        Form2 = nullptr;
        ImageForm = nullptr;
    }
    SetScreenSize(0, 0);
}

} // namespace

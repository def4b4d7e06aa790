// scopeview's two windows made in the test process, on screens of two sizes:
// each lies wholly on the screen, the file window at its right edge.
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
    for (const SIZE screen : {SIZE{1280, 1024}, SIZE{1024, 768}}) {
        SCOPED_TRACE(std::to_string(screen.cx) + "x" + std::to_string(screen.cy));
        SetScreenSize(screen.cx, screen.cy);
        auto files = MakeForm<TImageForm>(nullptr);
        ImageForm = files.get();
        auto plot = MakeForm<TForm2>(nullptr);
        Form2 = plot.get();

        const RECT f = WindowRect(files.get());
        EXPECT_EQ(f.right, screen.cx);
        EXPECT_EQ(f.bottom, screen.cy - 33);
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
        EXPECT_LE(p.bottom, screen.cy);

        plot.reset();
        files.reset();
        Form2 = nullptr;
        ImageForm = nullptr;
    }
    SetScreenSize(0, 0);
}

} // namespace

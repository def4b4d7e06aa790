/*
 * Checks the message box seam. While a ScriptedMessageBoxes lives, it takes each ShowMessageBox
 * call, answers from its list and records the text, caption and flags. Once its answers are used
 * up, the answer is DefaultButton of the flags, and Answer supplies a further answer after
 * construction. An inner handler takes the calls until it goes out of scope, and then the outer
 * one gets them again.
 */
#include "win/MessageBox.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(MessageBoxSeam, ScriptedAnswersAreRecordedAndThenTheDefaultButtonAnswers) {
    ScriptedMessageBoxes boxes({IDNO});
    EXPECT_EQ(ShowMessageBox("Delete?", "Confirm", MB_YESNO | MB_ICONINFORMATION), IDNO);
    EXPECT_EQ(ShowMessageBox("Delete?", "Confirm", MB_YESNO), IDYES);
    EXPECT_EQ(ShowMessageBox("Sure?", "Confirm", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    boxes.Answer(IDRETRY);
    EXPECT_EQ(ShowMessageBox("Again", "Information", MB_OK), IDRETRY);
    ASSERT_EQ(boxes.Calls().size(), 4u);
    EXPECT_EQ(boxes.Calls()[0].Text, "Delete?");
    EXPECT_EQ(boxes.Calls()[0].Caption, "Confirm");
    EXPECT_EQ(boxes.Calls()[0].Flags, UINT(MB_YESNO | MB_ICONINFORMATION));
    EXPECT_EQ(boxes.Calls()[3].Caption, "Information");
}

TEST(MessageBoxSeam, HandlersNestAndGoBack) {
    ScriptedMessageBoxes outer;
    {
        ScriptedMessageBoxes inner({IDCANCEL});
        EXPECT_EQ(ShowMessageBox("inner", "c", MB_OKCANCEL), IDCANCEL);
        EXPECT_EQ(inner.Calls().size(), 1u);
    }
    EXPECT_EQ(ShowMessageBox("outer", "c", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    ASSERT_EQ(outer.Calls().size(), 1u);
    EXPECT_EQ(outer.Calls()[0].Text, "outer");
}

TEST(MessageBoxSeam, DefaultButtons) {
    EXPECT_EQ(DefaultButton(MB_OK), IDOK);
    EXPECT_EQ(DefaultButton(MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(DefaultButton(MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDIGNORE);
    // MB_DEFBUTTON3 names no third button of a Yes/No box, so the first button, IDYES, is the
    // answer.
    EXPECT_EQ(DefaultButton(MB_YESNO | MB_DEFBUTTON3), IDYES);
    EXPECT_EQ(DefaultButton(MB_RETRYCANCEL), IDRETRY);
}

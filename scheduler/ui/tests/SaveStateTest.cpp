// TSaveState against the registry of the Wine session, with a form that is
// never shown: what is saved, what a damaged value leaves alone, and that each
// caption has a key of its own.
#include "SaveState.h"

#include "win/MessageBox.h"

#include <windows.h>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Key under HKEY_CURRENT_USER where the tests read and write a form's values: the vendor and
// software names set in the fixture, then FormState, with each caption joined on as a subkey.
constexpr char Base[] = "SOFTWARE\\QuillmoorTest\\Deskvant\\FormState";

class SaveStateTest : public ::testing::Test {
  protected:
    SaveStateTest() {
        // The whole vendor tree is removed before and after each test, so values that one test
        // saves are never loaded by the next.
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\QuillmoorTest");
        form = MakeForm<TForm>(nullptr, "TSaveStateTestForm");
        form->SetCaption("Vantick - List");
        // These bounds are what the first test reads back, and what a damaged or missing value
        // leaves in place.
        form->SetBounds(100, 120, 500, 400);
        state = new TSaveState(form.get());
        state->SetVendorName("QuillmoorTest");
        state->SetSoftwareName("Deskvant");
    }
    ~SaveStateTest() override { RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\QuillmoorTest"); }

    static void Write(const std::string& caption, const std::string& name, const std::string& value) {
        std::string key = std::string(Base) + "\\" + caption;
        // The size counts the closing NUL, because REG_SZ data must include it.
        RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, value.c_str(),
                        static_cast<DWORD>(value.size() + 1));
    }
    static std::string Read(const std::string& caption, const std::string& name) {
        std::string key = std::string(Base) + "\\" + caption;
        char buffer[256] = {};
        DWORD size = sizeof buffer;
        // RegGetValueA returns 0 on success; any other code, as for a missing key, a missing value
        // or one that is not a string, gives "(none)".
        if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &size))
            return "(none)";
        return buffer;
    }

    FormPtr<TForm> form;
    TSaveState* state;
};

TEST_F(SaveStateTest, SavesPlaceSizeStateAndExtraLinesUnderTheCaption) {
    state->OtherInfo().Add("first");
    state->OtherInfo().Add("second");
    ASSERT_TRUE(state->Save());
    EXPECT_EQ(Read("Vantick - List", "Left"), "100");
    EXPECT_EQ(Read("Vantick - List", "Top"), "120");
    EXPECT_EQ(Read("Vantick - List", "Width"), "500");
    EXPECT_EQ(Read("Vantick - List", "Height"), "400");
    EXPECT_EQ(Read("Vantick - List", "State"), "0");
    EXPECT_EQ(Read("Vantick - List", "OtherCount"), "2");
    // Extra lines are numbered from 1, so the second entry lands in OtherInfo2.
    EXPECT_EQ(Read("Vantick - List", "OtherInfo2"), "second");

    // A new caption sends the next save to a subkey of its own; the old subkey keeps Left at 100.
    form->SetCaption("Vantick - Preferences");
    form->SetLeft(7);
    ASSERT_TRUE(state->Save());
    EXPECT_EQ(Read("Vantick - Preferences", "Left"), "7");
    EXPECT_EQ(Read("Vantick - List", "Left"), "100");
}

TEST_F(SaveStateTest, LoadsWhatWasSavedAndKeepsTheFormsOwnForDamagedValues) {
    Write("Vantick - List", "Left", "30");
    Write("Vantick - List", "Top", "40");
    // Width is not a number, so the form keeps its own 500; the other values still load and Load
    // still returns true.
    Write("Vantick - List", "Width", "wide");
    Write("Vantick - List", "Height", "300");
    Write("Vantick - List", "State", "0");
    Write("Vantick - List", "OtherCount", "1");
    Write("Vantick - List", "OtherInfo1", "kept");
    EXPECT_TRUE(state->Load());
    EXPECT_EQ(form->Left(), 30);
    EXPECT_EQ(form->Top(), 40);
    EXPECT_EQ(form->Width(), 500);
    EXPECT_EQ(form->Height(), 300);
    EXPECT_EQ(state->RWindowState(), wsNormal);
    ASSERT_EQ(state->OtherInfo().Count(), 1);
    EXPECT_EQ(state->OtherInfo()[0], "kept");
}

TEST_F(SaveStateTest, AStateThatIsNoNumberEndsTheLoadAfterThePlace) {
    Write("Vantick - List", "Left", "30");
    Write("Vantick - List", "State", "max");
    // Left is applied before the state is read, so it stays 30 even though Load fails.
    EXPECT_FALSE(state->Load());
    EXPECT_EQ(form->Left(), 30);
}

TEST_F(SaveStateTest, NothingSavedLeavesTheDesignedPlace) {
    EXPECT_FALSE(state->Load());
    EXPECT_EQ(form->Left(), 100);
    EXPECT_EQ(form->Top(), 120);
    EXPECT_EQ(state->RWindowState(), wsMaximized);
}

// Centred on what a task bar along the bottom leaves of a 1024 x 768 screen.
TEST_F(SaveStateTest, NothingSavedCentresOnTheWorkAreaWhenAskedTo) {
    // Once the 40-pixel bar is taken, the work area is 1024 by 728 and its centre is (512, 364),
    // so a 500 by 400 form gets Left 262 and Top 164.
    SetScreenSize(1024, 768, 40);
    state->SetDefaultPos(dpScreenCenter);
    EXPECT_FALSE(state->Load());
    SetScreenSize(0, 0);
    EXPECT_EQ(form->Left(), 512 - form->Width() / 2);
    EXPECT_EQ(form->Top(), 364 - form->Height() / 2);
}

TEST_F(SaveStateTest, MissingNamesAreReportedAndNothingIsWritten) {
    ScriptedMessageBoxes boxes;
    // An empty vendor name stops Save after one box and before any registry write.
    state->SetVendorName("");
    EXPECT_FALSE(state->Save());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text, "VendorName and SoftwareName properties must be filled in.");
    EXPECT_EQ(Read("Vantick - List", "Left"), "(none)");
}

} // namespace

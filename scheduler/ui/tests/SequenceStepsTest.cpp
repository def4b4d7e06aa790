// The sequence list's steps: the limit, adding and inserting, moves and
// deletions, re-linking of the wait steps, and the stored key.
#include "SequenceSteps.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace scheduler;

namespace {

// The Events folder of the tests: file name -> title and type code.
struct FakeEvents {
    std::map<std::string, std::pair<std::string, std::string>> files{
        {"1.INI", {"Backup", "1"}},  {"2.INI", {"Copy logs", "1"}}, {"3.INI", {"Tea", "0"}},
        {"4.INI", {"Nightly", "7"}}, {"5.INI", {"Halt", "3"}},
    };
    TEventFileReader Reader() {
        return [this](const std::string& file, std::string& title, std::string& type) {
            auto it = files.find(file);
            if (it == files.end()) return false;
            title = it->second.first;
            type = it->second.second;
            return true;
        };
    }
};

std::vector<std::string> Captions(const TSequenceSteps& steps) {
    std::vector<std::string> captions;
    for (const auto& row : steps.Rows)
        captions.push_back(row.Caption);
    return captions;
}

const std::string Wait = "Wait until previous application closes";

} // namespace

TEST(SequenceSteps, TwentyStepsOfEitherKindFillTheList) {
    FakeEvents events;
    TSequenceSteps steps(events.Reader());
    for (int i = 0; i < 19; ++i) {
        if (i % 2)
            steps.AddCommandStep("", "5", true, "1001");
        else
            steps.AddEventStep("", "3.INI", true, "", 0);
        EXPECT_FALSE(steps.Full()) << i;
    }
    steps.AddEventStep("", "1.INI", true, "", 0);
    EXPECT_EQ(steps.Rows.size(), 20u);
    EXPECT_TRUE(steps.Full());
}

TEST(SequenceSteps, InsertsAfterTheSelectionOrAppendsAndSelectsTheNewStep) {
    FakeEvents events;
    TSequenceSteps steps(events.Reader());
    steps.AddEventStep("Reminder: Tea", "3.INI", true, "", 0); // no selection: appended
    steps.AddCommandStep("", "30", true, "1001");
    steps.Selected = 0;
    steps.AddCommandStep("", "Notepad", true, "1003");
    EXPECT_EQ(Captions(steps), (std::vector<std::string>{"Reminder: Tea", "Wait until Window opens(Notepad)",
                                                         "Wait for x Seconds(30)"}));
    EXPECT_EQ(steps.Selected, 1);
    steps.Selected = -1;
    steps.AddEventStep("", "4.INI", true, "", 0);
    EXPECT_EQ(steps.Rows.back(), (TStepRow{"Sequence: Nightly", "4.INI", "7", ""}));
    EXPECT_EQ(steps.Selected, 3);

    // An edited command keeps its place; its caption comes from the new code.
    steps.Selected = 1;
    steps.ReplaceCommandStep("Send Keypresses", "{ENTER}", "1100");
    EXPECT_EQ(steps.Rows[1], (TStepRow{"Send Keypresses({ENTER})", "sss", "1100", "{ENTER}"}));
    EXPECT_TRUE(steps.Rows[1].IsCommand());
    EXPECT_FALSE(steps.Rows[0].IsCommand());
}

TEST(SequenceSteps, MovesAndDeletionsKeepTheSelectionOnTheStep) {
    FakeEvents events;
    TSequenceSteps steps(events.Reader());
    for (const char* file : {"1.INI", "2.INI", "3.INI"})
        steps.AddEventStep("", file, false, "", 0);
    steps.Selected = 0;
    EXPECT_FALSE(steps.MoveUp());
    EXPECT_TRUE(steps.MoveDown());
    EXPECT_EQ(steps.Selected, 1);
    EXPECT_EQ(steps.Rows[1].File, "1.INI");
    steps.Selected = 2;
    EXPECT_FALSE(steps.MoveDown());
    EXPECT_TRUE(steps.MoveUp());
    EXPECT_EQ(steps.Selected, 1);
    EXPECT_EQ(steps.Rows[1].File, "3.INI");

    steps.Selected = 0;
    EXPECT_TRUE(steps.DeleteSelected()); // the first goes: the new first is selected
    EXPECT_EQ(steps.Selected, 0);
    steps.Selected = 1;
    EXPECT_TRUE(steps.DeleteSelected()); // the step before it is selected
    EXPECT_EQ(steps.Selected, 0);
    EXPECT_TRUE(steps.DeleteSelected());
    EXPECT_EQ(steps.Selected, -1);
    EXPECT_FALSE(steps.DeleteSelected());
}

TEST(SequenceSteps, AWaitStepFollowsTheNearestApplicationBeforeIt) {
    FakeEvents events;
    TSequenceSteps steps(events.Reader());
    steps.AddCommandStep("", "", false, "1002");
    steps.RelinkWaitSteps();
    EXPECT_EQ(steps.Rows[0].Caption, Wait + "(?\?\?)");

    steps.AddEventStep("Application: Backup", "1.INI", false, "", 0);
    steps.AddEventStep("Application: Copy logs", "2.INI", false, "", 0);
    steps.AddEventStep("Reminder: Tea", "3.INI", false, "", 0);
    steps.AddCommandStep("", "", false, "1002");
    steps.RelinkWaitSteps();
    EXPECT_EQ(steps.Rows[4], (TStepRow{Wait + "(Copy logs)", "sss", "1002", "2.INI"}));

    // The wait moved above "Copy logs" waits for "Backup"; moved first, for none.
    steps.Selected = 4;
    steps.MoveUp();
    steps.MoveUp();
    steps.RelinkWaitSteps();
    EXPECT_EQ(steps.Rows[2], (TStepRow{Wait + "(Backup)", "sss", "1002", "1.INI"}));
    steps.MoveUp();
    steps.MoveUp();
    steps.RelinkWaitSteps();
    EXPECT_EQ(steps.Rows[0].Caption, Wait + "(?\?\?)");
    EXPECT_EQ(steps.Rows[0].Parameter, "1.INI"); // the event is there: the link stays
    // Moving an application above it links it at once.
    steps.Selected = 3;
    for (int i = 0; i < 3; ++i)
        steps.MoveUp();
    steps.RelinkWaitSteps();
    EXPECT_EQ(steps.Rows[1], (TStepRow{Wait + "(Copy logs)", "sss", "1002", "2.INI"}));
}

TEST(SequenceSteps, AWaitForAnApplicationThatIsGoneKeepsNoLink) {
    FakeEvents events;
    TSequenceSteps steps(events.Reader());
    // 9.INI was a Run Application event: its step is rebuilt without caption,
    // and the wait does not reach past it to the older "Backup".
    steps.Load(TextToSequenceList("1.INI,1,~~9.INI,1,~~sss,1002,9.INI~~"));
    EXPECT_EQ(steps.Rows[1], (TStepRow{"", "9.INI", "1", ""}));
    EXPECT_EQ(steps.Rows[2], (TStepRow{Wait + "()", "sss", "1002", ""}));
    EXPECT_EQ(SequenceListToText(steps.Stored()), "1.INI,1,~~9.INI,1,~~sss,1002,~~");

    // Deleted while the editor was open: the caption still names it.
    steps.Load(TextToSequenceList("2.INI,1,~~sss,1002,2.INI~~"));
    events.files.erase("2.INI");
    steps.RelinkWaitSteps();
    EXPECT_EQ(steps.Rows[1], (TStepRow{Wait + "()", "sss", "1002", ""}));

    // With no application before it, a link to a file that is gone goes too.
    steps.Load(TextToSequenceList("sss,1002,2.INI~~"));
    EXPECT_EQ(steps.Rows[0], (TStepRow{Wait + "(?\?\?)", "sss", "1002", ""}));
}

TEST(SequenceSteps, TheStoredKeyReadsIntoCaptionsAndBackUnchanged) {
    FakeEvents events;
    TSequenceSteps steps(events.Reader());
    const std::string key = "1.INI,1,~~sss,1002,1.INI~~sss,1001,5~~3.INI,0,x,y~~sss,1007,10~~4.INI,7,~~"
                            "sss,1100,%{F4},{ENTER}~~";
    steps.Load(TextToSequenceList(key));
    EXPECT_EQ(Captions(steps),
              (std::vector<std::string>{"Application: Backup", Wait + "(Backup)", "Wait for x Seconds(5)",
                                        "Reminder: Tea", "Prompt countdown before continuing(10)",
                                        "Sequence: Nightly", "Send Keypresses(%{F4},{ENTER})"}));
    EXPECT_EQ(steps.Rows[3].Parameter, "x,y");
    EXPECT_EQ(steps.Selected, 6);
    EXPECT_EQ(SequenceListToText(steps.Stored()), key);
}

TEST(SequenceSteps, CautionsFollowTheAddedEventsType) {
    EXPECT_TRUE(AddedEventCautions("Application: Backup").empty());
    ASSERT_EQ(AddedEventCautions("Sequence: Nightly").size(), 1u);
    EXPECT_EQ(AddedEventCautions("Sequence: Nightly")[0],
              "Caution: Nesting one Sequence of Events inside another Sequence of Events can cause a loop");
    // A title may name another type: every caution that holds is shown, in order.
    auto both = AddedEventCautions("Shutdown/Restart: after Wakeup Computer: test");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].rfind("Wakeup Computer Events", 0), 0u);
    EXPECT_EQ(both[1].rfind("Shutdown/Restart Events", 0), 0u);
    EXPECT_EQ(SequenceCommandName(1005), "Bring Window to front");
    EXPECT_EQ(SequenceCommandName(1008), "");
}

// The test logon through the scheduler's service: the stand-in service runs as
// Deskvant, the editor writes the one-off test event and marks it for the
// runner, and a flag file answers. Nothing the test made stays behind.
#include "unmain.h"

#include "Harness.h"
#include "../../core/tests/ServiceCleanup.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/EventStore.h"
#include "core/Runner.h"
#include "core/RunnerServices.h"
#include "core/ScheduleTypes.h"

#include "rtl/DateFormat.h"
#include "rtl/DateUtils.h"
#include "win/MessageBox.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Returns the names, without the folder, of the .INI files in the events folder. A missing folder
// or no match gives an empty list.
std::vector<std::string> EventFiles(const std::string& eventsDir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((eventsDir + "\\*.INI").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    // A do-while is used because FindFirstFileA has already filled in the first name.
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

class LogonThroughService : public ::testing::Test {
  protected:
    FormPtr<TfmReminder> Make() {
        // The start request is read as if for editing 1.INI, and its program file is then pointed
        // into the sandbox.
        TStartRequest request = ReadStartRequest({"T", "1.INI"}, true);
        request.ProgramFile = box.Path("scheduler.exe");
        auto form = MakeForm<TfmReminder>(nullptr, request);
        // The timer is off so that the test drives Timer1Timer itself, one tick at a time.
        form->Timer1->SetEnabled(false);
        form->RadioButton35->SetChecked(true);
        form->CheckBox86->SetChecked(false); // never the local way
        form->Edit11->SetText("station");
        form->Edit19->SetText("Secr3t-pw");
        return form;
    }
    ServiceGuard guard{scheduler::MainServiceName};
    harness::Sandbox box;
};

// With no service running, the click shows exactly one message, starts no test and writes no event
// file.
TEST_F(LogonThroughService, WithoutTheServiceNoTestStarts) {
    auto form = Make();
    form->FRecordChanged = false; // else the click first saves the edited event, as it should
    ScriptedMessageBoxes boxes;
    form->Button11Click(form->Button11);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text,
              "The Vantick SERVICE does not appear to be running, so a test logon can not "
              "be run.\r\n\r\nTry restarting the service through View - Preferences - "
              "Services.");
    EXPECT_FALSE(form->FLogonTestRunning);
    EXPECT_TRUE(EventFiles(form->FEventsDir).empty());
}

TEST_F(LogonThroughService, TheServiceRunsATestEventAndAFlagFileAnswers) {
    auto form = Make();
    // The service executable is copied into the sandbox, then registered and started under the
    // main service name.
    box.CopyPeer("Ticksvc.exe");
    scheduler::TRunnerServices services;
    form->SetUpRunnerServices(services);
    services.SrvCtrl.TimeOut = 60000; // a start on a loaded machine; no cost when quick
    ASSERT_TRUE(services.ServiceCreate(scheduler::MainServiceName, scheduler::MainServiceDisplayName,
                                       box.Path("Ticksvc.exe")));
    ASSERT_TRUE(services.ServiceStart(scheduler::MainServiceName));

    // The copy is taken before the click, to show that the test event is written apart from the
    // edited record.
    const scheduler::TScheduleRec edited = form->FSchedule;
    form->FRecordChanged = false;
    // Taken before the click, so it is a lower bound for the test event's due time.
    const TDateTime clicked = Now();
    form->Button11Click(form->Button11);
    ASSERT_TRUE(form->FLogonTestRunning);
    EXPECT_EQ(form->FSchedule, edited) << "the editor keeps the event it shows";

    const std::vector<std::string> files = EventFiles(form->FEventsDir);
    // Exactly one event file must exist, and that is the test event.
    ASSERT_EQ(files.size(), 1u);
    const std::string testEvent = form->FEventsDir + "\\" + files[0];
    scheduler::TEventStore store = form->EventStore();
    scheduler::TScheduleRec schedule;
    scheduler::TEventKeys keys;
    // The file's cron id text parses as a date-time, and that value is the key ReadEventFile
    // needs.
    std::string cronID = store.ReadCronID(files[0]);
    TDateTime id = 0;
    ASSERT_TRUE(TryStrToDateTime(cronID, id));
    ASSERT_TRUE(store.ReadEventFile(id, schedule, keys));
    EXPECT_EQ(schedule.CronType, scheduler::ctLogonTest);
    EXPECT_EQ(schedule.TaskName, "Test Logon As station");
    // A minute after the click, stored to the second.
    EXPECT_GE(id, clicked + EncodeTime(0, 0, 59, 0)) << "due a minute ahead";
    EXPECT_EQ(keys.UseCredentials, 2);
    EXPECT_EQ(keys.RunAsUserName, "station");
    EXPECT_EQ(keys.RunAsPassword, "Secr3t-pw");
    const std::string text = harness::ReadFile(testEvent);
    // The password must not appear as plain text anywhere in the file.
    EXPECT_EQ(text.find("Secr3t"), std::string::npos) << "stored scrambled";
    // The event must carry both run-now keys, each set to 1.
    EXPECT_NE(text.find("RunNowFlag=1"), std::string::npos);
    EXPECT_NE(text.find("RunNowDelete=1"), std::string::npos);
    // The update flag file must list the test event's name with "=1".
    EXPECT_NE(harness::ReadFile(form->FEventsDir + "\\UpdateFiles.flg").find(files[0] + "=1"),
              std::string::npos);

    // The runner's answer.
    scheduler::CreateFlagFile(form->FEventsDir, scheduler::LogonOkFlagFile);
    // Message boxes are captured only from here, so the one counted is the answer to the flag
    // file.
    ScriptedMessageBoxes boxes;
    // A single tick reads the flag, shows the result and ends the test.
    form->Timer1Timer(form->Timer1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text, "Logon Successful");
    EXPECT_FALSE(form->FLogonTestRunning);
    EXPECT_EQ(form->Button11->Caption(), "Test Logon as User...");
    // Both the flag file and the test event must be gone after the answer.
    EXPECT_FALSE(harness::FileExists(form->FEventsDir + "\\LogonOk.flg"));
    EXPECT_FALSE(harness::FileExists(testEvent)) << "the test event, with its password, goes with the test";
}

} // namespace

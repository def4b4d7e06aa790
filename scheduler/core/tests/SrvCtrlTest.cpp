// TSrvCtrl against Wine's service manager and the stand-in service program.
#include "core/SrvCtrl.h"

#include "Harness.h"
#include "ServiceCleanup.h"

#include <gtest/gtest.h>

using namespace scheduler;
using namespace harness;

namespace {

// A name of each test's own, so that no test meets a service an earlier one
// left marked for deletion.
std::string OwnServiceName(const std::string& role) {
    return "StationSrvCtrl" + role + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

void Create(const std::string& name, const std::string& exe) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_NE(manager, nullptr);
    SC_HANDLE service = CreateServiceA(manager, name.c_str(), (name + " display").c_str(), SERVICE_ALL_ACCESS,
                                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                       QuoteArg(exe).c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    DWORD error = GetLastError();
    CloseServiceHandle(manager);
    ASSERT_NE(service, nullptr) << error;
    CloseServiceHandle(service);
}

std::string Expect(const std::function<void()>& action) {
    try {
        action();
    } catch (const ESrvCtrlException& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

class SrvCtrlTest : public ::testing::Test {
  protected:
    const std::string service = OwnServiceName("Test");
    const std::string other = OwnServiceName("Other");
    ServiceGuard guard{service, other};
    Sandbox box;
    TSrvCtrl ctrl;
};

} // namespace

TEST(SrvCtrlDefaults, AreTheComponentsOwn) {
    TSrvCtrl ctrl;
    EXPECT_EQ(ctrl.Access(), TSrvAccessTypes::All());
    EXPECT_EQ(ctrl.Access().Rights(), 0x1FFu);
    EXPECT_EQ(TSrvAccessTypes({satStart, satStop}).Rights(), DWORD(SERVICE_START | SERVICE_STOP));
    EXPECT_FALSE(ctrl.Active());
    EXPECT_EQ(ctrl.Machine(), "localhost");
    EXPECT_EQ(ctrl.TimeOut, 60000u);
    EXPECT_FALSE(ctrl.VerifyAction);
    EXPECT_EQ(Expect([&] { ctrl.GetState(); }), SrvNoServiceOpened);
    vcl::TStringList list;
    EXPECT_EQ(Expect([&] { ctrl.GetServiceList(list, 0, 0, false, 0); }), SrvNotConnected);
    // Without a connection the name is only kept.
    ctrl.SetKeyName("NoSuchServiceAnywhere");
    EXPECT_EQ(ctrl.KeyName(), "NoSuchServiceAnywhere");
}

TEST_F(SrvCtrlTest, AMissingServiceRaisesTheSystemTextAndKeepsThePreviousName) {
    Create(service, box.CopyPeer("Ticksvc.exe"));
    ctrl.SetKeyName(service);
    ctrl.SetActive(true);
    ASSERT_TRUE(ctrl.Active());
    EXPECT_EQ(ctrl.GetState(), ssStopped);
    try {
        ctrl.SetKeyName("NoSuchServiceAnywhere");
        FAIL() << "no exception";
    } catch (const ESrvCtrlException& e) {
        EXPECT_EQ(e.ErrorCode(), DWORD(ERROR_SERVICE_DOES_NOT_EXIST));
        EXPECT_EQ(e.Message(), SysErrorMessage(ERROR_SERVICE_DOES_NOT_EXIST));
        EXPECT_FALSE(e.Message().empty());
        EXPECT_NE(e.Message().back(), '.');
    }
    EXPECT_EQ(ctrl.KeyName(), service);
    // The failed open closed the previous service.
    EXPECT_EQ(Expect([&] { ctrl.GetState(); }), SrvNoServiceOpened);
}

TEST_F(SrvCtrlTest, StartsPausesContinuesAndStopsWaitingForEachState) {
    Create(service, box.CopyPeer("Ticksvc.exe"));
    std::vector<std::string> events;
    ctrl.BeforeStateChange = [&](TSrvCtrl&) { events.push_back("before"); };
    ctrl.AfterStateChange = [&](TSrvCtrl& s) { events.push_back("after " + std::to_string(s.GetState())); };
    ctrl.VerifyAction = true;
    ctrl.TimeOut = 60000; // a start on a loaded machine; no cost when quick
    ctrl.SetActive(true);
    ctrl.SetKeyName(service);

    ctrl.StartWithArgs({"/service"});
    EXPECT_EQ(ctrl.GetState(), ssRunning);
    ctrl.SendControl(SERVICE_CONTROL_PAUSE);
    EXPECT_EQ(ctrl.GetState(), ssPaused);
    ctrl.SendControl(SERVICE_CONTROL_CONTINUE);
    EXPECT_EQ(ctrl.GetState(), ssRunning);
    ctrl.SendControl(SERVICE_CONTROL_INTERROGATE);
    ctrl.SendControl(SERVICE_CONTROL_SHUTDOWN); // not sent at all
    ctrl.Stop();
    EXPECT_EQ(ctrl.GetState(), ssStopped);

    EXPECT_EQ(events, (std::vector<std::string>{"before", "after 3", "before", "after 6", "before", "after 3",
                                                "before", "after 3", "before", "after 0"}));
    std::string log = ReadFile(box.Path("Ticksvc.service.txt"));
    EXPECT_NE(log.find("start /service"), std::string::npos) << log;
    EXPECT_NE(log.find("control 2"), std::string::npos) << log;
    EXPECT_NE(log.find("control 4"), std::string::npos) << log;
    EXPECT_EQ(log.find("control 5"), std::string::npos) << log;
}

TEST_F(SrvCtrlTest, AStalledCheckpointFailsAfterOnePeriodAndProgressMayEndTheWait) {
    Create(service, box.CopyPeer("TickLogon.exe"));
    WriteFile(box.Path("TickLogon.stall"), "");
    ctrl.VerifyAction = true;
    ctrl.TimeOut = 200; // the stand-in's wait hint of 1000 ms is the longer
    std::vector<unsigned> progress;
    ctrl.OnProgress = [&](TSrvCtrl&, unsigned checkpoint, bool&) { progress.push_back(checkpoint); };
    ctrl.SetActive(true);
    ctrl.SetKeyName(service);

    EXPECT_EQ(Expect([&] { ctrl.Start(); }), SrvStateChangeError);
    EXPECT_EQ(ctrl.GetState(), ssStartPending);
    // Polled with pauses in between, not thousands of times.
    EXPECT_GE(progress.size(), 2u);
    EXPECT_LT(progress.size(), 60u);

    // Once the service has told its wait hint (a loaded machine may have started
    // it too late for the first period), a period lasts the hint, not the shorter time-out.
    ASSERT_TRUE(WaitUntil([&] {
        SERVICE_STATUS status{};
        ctrl.GetServiceStatus(status);
        return status.dwWaitHint == 1000;
    }));
    Stopwatch watch;
    EXPECT_EQ(Expect([&] { ctrl.WaitForState(SERVICE_RUNNING); }), SrvStateChangeError);
    EXPECT_GE(watch.Elapsed(), 1s - TimerResolution);

    // A stop of a service that accepts no control is a failure, not a success.
    EXPECT_NE(Expect([&] { ctrl.Stop(); }), "(nothing raised)");

    // Waiting for a state that will not come ends quietly when progress says so.
    int calls = 0;
    ctrl.OnProgress = [&](TSrvCtrl&, unsigned, bool& waitFor) {
        if (++calls == 3) waitFor = false;
    };
    ctrl.TimeOut = 60000;
    Stopwatch quiet;
    EXPECT_NO_THROW(ctrl.WaitForState(SERVICE_RUNNING));
    EXPECT_EQ(calls, 3);
    EXPECT_LT(quiet.Elapsed(), 60s); // ended by the answer, not by the time-out
}

TEST_F(SrvCtrlTest, ListsConfigurationAndDependencies) {
    std::string exe = box.CopyPeer("Ticksvc.exe");
    Create(service, exe);
    Create(other, box.CopyPeer("TickLogon.exe"));
    ctrl.SetActive(true);

    vcl::TStringList list;
    ctrl.GetServiceList(list, 1, 0, false, 0);
    EXPECT_GE(list.IndexOf(service), 0);
    EXPECT_GT(list.Count(), 2);
    ctrl.GetServiceList(list, 1, 2, false, 2);
    EXPECT_GE(list.IndexOf(service + "=" + service + " display"), 0);
    ctrl.GetServiceList(list, 1, 0, false, 1); // active ones only: ours are stopped
    EXPECT_LT(list.IndexOf(service), 0);
    list.Clear();
    list.Add("kept");
    ctrl.GetServiceList(list, 7, 0, false, 0);
    EXPECT_EQ(list.Count(), 1);

    ctrl.SetKeyName(service);
    TServiceConfig config;
    ctrl.GetServiceConfig(config);
    EXPECT_EQ(config.DisplayName, service + " display");
    EXPECT_EQ(config.BinaryPathName, QuoteArg(exe));
    EXPECT_EQ(config.StartType, DWORD(SERVICE_DEMAND_START));
    EXPECT_EQ(ctrl.GetServiceType() & SERVICE_WIN32_OWN_PROCESS, DWORD(SERVICE_WIN32_OWN_PROCESS));
    EXPECT_EQ(ctrl.GetStartName(), "LocalSystem");

    vcl::TStringList deps;
    deps.Add("+StationGroup");
    deps.Add(other);
    deps.Add(other);
    // Wine's manager accepts a change of dependencies but does not keep it, so
    // only the acceptance can be seen here.
    ctrl.SetDependencies(deps);
    EXPECT_EQ(ctrl.Dependencies().Count(), 2);

    vcl::TStringList missing;
    missing.Add("NoSuchServiceAnywhere");
    EXPECT_EQ(Expect([&] { ctrl.SetDependencies(missing); }),
              "The service with the internal keyname \"NoSuchServiceAnywhere\" doesn't exists!");
    EXPECT_EQ(ctrl.Dependencies().Count(), 2);
    ctrl.SetDependencies(vcl::TStringList());
    EXPECT_EQ(ctrl.Dependencies().Count(), 0);
}

TEST_F(SrvCtrlTest, ConnectionEventsAndAccessChangesReopenTheService) {
    Create(service, box.CopyPeer("Ticksvc.exe"));
    std::vector<std::string> events;
    auto note = [&](const char* what) { return [&events, what](TSrvCtrl&) { events.push_back(what); }; };
    ctrl.BeforeConnect = note("BeforeConnect");
    ctrl.AfterConnect = note("AfterConnect");
    ctrl.BeforeOpen = note("BeforeOpen");
    ctrl.AfterOpen = note("AfterOpen");
    ctrl.BeforeClose = note("BeforeClose");
    ctrl.AfterClose = note("AfterClose");
    ctrl.BeforeDisconnect = note("BeforeDisconnect");
    ctrl.AfterDisconnect = note("AfterDisconnect");
    ctrl.SetKeyName(service);
    ctrl.SetActive(true);
    ctrl.SetAccess({satGetStatus});
    EXPECT_EQ(ctrl.GetState(), ssStopped);
    EXPECT_NE(Expect([&] { ctrl.Start(); }), "(nothing raised)"); // no right to start
    ctrl.SetMachine("localhost");                                 // the same machine: stays connected
    EXPECT_TRUE(ctrl.Active());
    ctrl.SetActive(false);
    EXPECT_EQ(events,
              (std::vector<std::string>{"BeforeConnect", "AfterConnect", "BeforeOpen", "AfterOpen",
                                        "BeforeClose", "AfterClose", "BeforeDisconnect", "AfterDisconnect",
                                        "BeforeConnect", "AfterConnect", "BeforeOpen", "AfterOpen",
                                        "BeforeClose", "AfterClose", "BeforeDisconnect", "AfterDisconnect"}));
}

// The service stand-ins run as real services under Wine's service manager.
#include "Harness.h"

#include <gtest/gtest.h>

using namespace harness;

namespace {
// Opens the local service manager with full access; h stays null on failure, which the tests
// assert.
struct Scm {
    SC_HANDLE h = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ~Scm() {
        if (h) CloseServiceHandle(h);
    }
};

struct TestService {
    SC_HANDLE h = nullptr;
    TestService(SC_HANDLE scm, const std::string& name, const std::string& exe) {
        // A demand-start service in its own process, named and displayed as name; the image path
        // goes through QuoteArg because the manager reads an unquoted path with blanks
        // ambiguously.
        h = CreateServiceA(scm, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                           SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, QuoteArg(exe).c_str(), nullptr,
                           nullptr, nullptr, nullptr, nullptr);
    }
    // Stops, deletes and closes the service, so the fixed service name can be used again by later
    // tests or runs.
    ~TestService() {
        if (!h) return;
        SERVICE_STATUS st;
        ControlService(h, SERVICE_CONTROL_STOP, &st);
        if (!WaitUntil([&] { return State() == SERVICE_STOPPED; }, 3s, 50ms)) {
            // A stalled service takes no control: end its process so the name is free again.
            EndServiceProcess(h);
        }
        DeleteService(h);
        CloseServiceHandle(h);
    }
    // Each query reads fresh status; on failure st stays zeroed and 0 matches no service state.
    DWORD State() {
        SERVICE_STATUS st{};
        QueryServiceStatus(h, &st);
        return st.dwCurrentState;
    }
    DWORD CheckPoint() {
        SERVICE_STATUS st{};
        QueryServiceStatus(h, &st);
        return st.dwCheckPoint;
    }
    DWORD WaitHint() {
        SERVICE_STATUS st{};
        QueryServiceStatus(h, &st);
        return st.dwWaitHint;
    }
    // Polls every 50 ms until the state matches or ReplyWait runs out.
    bool WaitState(DWORD state) {
        return WaitUntil([&] { return State() == state; }, ReplyWait, 50ms);
    }
};
} // namespace

TEST(ServiceStandIn, IsCreatedStartedControlledAndDeleted) {
    Sandbox box;
    std::string exe = box.CopyPeer("Ticksvc.exe");
    Scm scm;
    ASSERT_NE(scm.h, nullptr);
    const std::string name = "StationTestSvc";
    {
        // Kept in an inner scope so the destructor deletes the service and closes its handle
        // before the name is checked below.
        TestService svc(scm.h, name, exe);
        ASSERT_NE(svc.h, nullptr) << GetLastError();
        EXPECT_EQ(svc.State(), static_cast<DWORD>(SERVICE_STOPPED));
        const char* args[] = {"/service"};
        ASSERT_TRUE(StartServiceA(svc.h, 1, args)) << GetLastError();
        EXPECT_TRUE(svc.WaitState(SERVICE_RUNNING));
        SERVICE_STATUS st;
        ASSERT_TRUE(ControlService(svc.h, SERVICE_CONTROL_PAUSE, &st));
        EXPECT_TRUE(svc.WaitState(SERVICE_PAUSED));
        ASSERT_TRUE(ControlService(svc.h, SERVICE_CONTROL_CONTINUE, &st));
        EXPECT_TRUE(svc.WaitState(SERVICE_RUNNING));
        ASSERT_TRUE(ControlService(svc.h, SERVICE_CONTROL_STOP, &st));
        EXPECT_TRUE(svc.WaitState(SERVICE_STOPPED));
        EXPECT_TRUE(WaitForFileText(box.Path("Ticksvc.service.txt"), "stopped"));
        std::string log = ReadFile(box.Path("Ticksvc.service.txt"));
        EXPECT_NE(log.find("start /service"), std::string::npos) << log;
    }
    // The manager drops a deleted service once its last handle is closed, which takes a moment.
    EXPECT_TRUE(WaitUntil(
        [&] {
            SC_HANDLE gone = OpenServiceA(scm.h, name.c_str(), SERVICE_QUERY_STATUS);
            if (gone) CloseServiceHandle(gone);
            return gone == nullptr;
        },
        ReplyWait, 50ms));
}

TEST(ServiceStandIn, CanStallItsStart) {
    Sandbox box;
    std::string exe = box.CopyPeer("TickLogon.exe");
    WriteFile(box.Path("TickLogon.stall"), "");
    Scm scm;
    TestService svc(scm.h, "StationTestStall", exe);
    ASSERT_NE(svc.h, nullptr);
    ASSERT_TRUE(StartServiceA(svc.h, 0, nullptr));
    EXPECT_TRUE(svc.WaitState(SERVICE_START_PENDING));
    // The manager says start-pending from the start; the service's own word carries its wait hint.
    EXPECT_TRUE(WaitUntil([&] { return svc.WaitHint() == 1000; }, ReplyWait, 50ms));
    DWORD first = svc.CheckPoint();
    // 600 ms is shorter than the 1000 ms hint, so an unchanged checkpoint shows the service is not
    // advancing even though it is still within its announced wait.
    Sleep(600);
    EXPECT_EQ(svc.State(), static_cast<DWORD>(SERVICE_START_PENDING));
    EXPECT_EQ(svc.CheckPoint(), first);
}

// Leaves no test service behind: stops it, ends its process when it hangs in a
// pending state (it then takes no control, and Wine's manager never reports the
// ended process as stopped), and deletes it.
#pragma once

#include "Harness.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

inline DWORD RawServiceState(const std::string& name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = manager ? OpenServiceA(manager, name.c_str(), SERVICE_QUERY_STATUS) : nullptr;
    SERVICE_STATUS status{};
    bool ok = service && QueryServiceStatus(service, &status);
    if (service) CloseServiceHandle(service);
    if (manager) CloseServiceHandle(manager);
    return ok ? status.dwCurrentState : 0;
}

inline bool ServiceExists(const std::string& name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = manager ? OpenServiceA(manager, name.c_str(), SERVICE_QUERY_STATUS) : nullptr;
    if (service) CloseServiceHandle(service);
    if (manager) CloseServiceHandle(manager);
    return service != nullptr;
}

// Whether a service of the name can be created again: a deleted service stays
// "marked for deletion" until the last handle to it is closed, and the handle
// of an ended service process is closed only when the manager notices the end,
// which takes seconds on a busy machine.
inline bool ServiceGone(const std::string& name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return false;
    SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_QUERY_STATUS);
    DWORD error = service ? ERROR_SUCCESS : GetLastError();
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return error == ERROR_SERVICE_DOES_NOT_EXIST;
}

inline void RemoveTestService(const std::string& name) {
    using namespace std::chrono_literals;
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager) return;
    SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
    if (service) {
        auto state = [&] {
            SERVICE_STATUS status{};
            QueryServiceStatus(service, &status);
            return status.dwCurrentState;
        };
        SERVICE_STATUS status{};
        bool stopped = state() == SERVICE_STOPPED;
        if (!stopped && state() != SERVICE_START_PENDING) {
            ControlService(service, SERVICE_CONTROL_STOP, &status);
            stopped = harness::WaitUntil([&] { return state() == SERVICE_STOPPED; }, 3s, 50ms);
        }
        if (!stopped) harness::EndServiceProcess(service);
        DeleteService(service);
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    harness::WaitUntil([&] { return ServiceGone(name); }, 30s, 50ms);
}

// Removes the named services when the test begins and when it ends. A name
// that an earlier test left in use fails the test here, saying so.
class ServiceGuard {
  public:
    explicit ServiceGuard(std::initializer_list<std::string> names) : names_(names.begin(), names.end()) {
        RemoveAll();
        for (const std::string& name : names_)
            if (!ServiceGone(name)) ADD_FAILURE() << "the service " << name << " is still there after 30 s";
    }
    ~ServiceGuard() { RemoveAll(); }
    ServiceGuard(const ServiceGuard&) = delete;
    ServiceGuard& operator=(const ServiceGuard&) = delete;

  private:
    void RemoveAll() {
        for (const std::string& name : names_)
            RemoveTestService(name);
    }
    std::vector<std::string> names_;
};

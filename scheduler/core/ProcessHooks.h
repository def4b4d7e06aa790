// The process routines that the start-up and service routines call, held as
// replaceable functions so that tests can watch the calls. The window passes
// BringToFront; an empty function is skipped (ShortPathOf then keeps the path).
#pragma once

#include "core/AppGlobalWin.h"
#include "core/Processes.h"

#include <functional>
#include <string>

namespace scheduler {

struct TProcessHooks {
    // Starts a program with a show code ("3" hidden); above 32 on success.
    std::function<int(const std::string& file, const std::string& params, const std::string& showCode)>
        RunProgram = scheduler::RunProgram;
    // Waits the milliseconds while dispatching window messages.
    std::function<void(int ms)> WaitPumping = scheduler::WaitPumping;
    std::function<std::string(const std::string& path)> ShortPathOf = scheduler::ShortPathOf;
    // Brings the application's window to the front.
    std::function<void()> BringToFront;
    // The process token's elevation type (3 limited); 0 when unknown.
    std::function<int()> ElevationType = GetElevationType;

    int Run(const std::string& file, const std::string& params, const std::string& showCode) const {
        return RunProgram ? RunProgram(file, params, showCode) : 0;
    }
    void Wait(int ms) const {
        if (WaitPumping) WaitPumping(ms);
    }
    std::string ShortPath(const std::string& path) const { return ShortPathOf ? ShortPathOf(path) : path; }
    void ToFront() const {
        if (BringToFront) BringToFront();
    }
    int Elevation() const { return ElevationType ? ElevationType() : 0; }
};

} // namespace scheduler

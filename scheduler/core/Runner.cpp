/*
 * Builds paths in the Events folder for flag files and posts window messages to the runner and
 * list windows. Flag files are created empty, tested and deleted through plain Win32 calls.
 * NotifyRunner and CheckEventsFolderAccess combine these steps, and AddChangedFile records a file
 * name through TIniFile.
 */
#include "core/Runner.h"

#include "core/Processes.h"
#include "win/IniFiles.h"

namespace scheduler {

namespace {

std::string InEvents(const std::string& eventsDir, const std::string& name) {
    return eventsDir + "\\" + name;
}

} // namespace

void DeleteFlagFile(const std::string& eventsDir, const std::string& name) {
    std::string path = InEvents(eventsDir, name);
    // Deletes only what the attribute query finds, so a missing file is left alone.
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFileA(path.c_str());
}

void CreateFlagFile(const std::string& eventsDir, const std::string& name) {
    HANDLE file = CreateFileA(InEvents(eventsDir, name).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only the handle is closed: the file stays at zero bytes.
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

bool FlagFileExists(const std::string& eventsDir, const std::string& name) {
    DWORD attributes = GetFileAttributesA(InEvents(eventsDir, name).c_str());
    // A directory of that name does not count as the flag file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CheckEventsFolderAccess(const std::string& eventsDir, bool withWaits) {
    try {
        CreateFlagFile(eventsDir, WriteProbeFlagFile);
        if (withWaits) WaitPumping(500);
        bool created = FlagFileExists(eventsDir, WriteProbeFlagFile);
        DeleteFlagFile(eventsDir, WriteProbeFlagFile);
        if (withWaits) WaitPumping(500);
        // Both the creation and the deletion must be seen; a folder that lets a file be created
        // but not removed answers false.
        return created && !FlagFileExists(eventsDir, WriteProbeFlagFile);
    } catch (...) {
        return false;
    }
}

HWND FindRunnerWindow() {
    return FindWindowA(RunnerWindowClass, nullptr);
}

HWND FindListWindow(const std::string& title) {
    return FindWindowA(nullptr, (title + ListCaptionSuffix).c_str());
}

void PostListReload(const std::string& title) {
    if (HWND list = FindListWindow(title)) PostMessageA(list, UM_RELOADSELECTED, 0, 0);
}

void NotifyRunner(const std::string& eventsDir, bool newEventMode, const std::string& title) {
    // The flag first: the runner may act on the message at once.
    CreateFlagFile(eventsDir, UpdateFlagFile);
    if (HWND runner = FindRunnerWindow()) PostMessageA(runner, UM_EVENTSCHANGED, 0, 0);
    if (HWND list = FindListWindow(title))
        PostMessageA(list, newEventMode ? UM_RELOADLIST : UM_RELOADSELECTED, 0, 0);
}

bool PostRunnerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND runner = FindRunnerWindow();
    // PostMessageA's nonzero result counts as success, and a null window short-circuits before any
    // post.
    return runner && PostMessageA(runner, message, wParam, lParam);
}

void AddChangedFile(const std::string& eventsDir, const std::string& file) {
    try {
        // Exceptions from TIniFile are swallowed, so a failed write is not reported.
        vcl::TIniFile(InEvents(eventsDir, UpdateFilesFlagFile))
            .WriteString(ChangedEventFilesSection, file, "1");
    } catch (...) {
    }
}

} // namespace scheduler

// A drive with little room, as the event store's seam gives it: the named file
// holds how many bytes of an event file's temporary reach the disk (no file: all
// of them). Programs started meanwhile inherit it.
#pragma once

#include <windows.h>

#include <string>

class TStoreRoom {
  public:
    explicit TStoreRoom(std::string file) : file_(std::move(file)) {
        SetEnvironmentVariableA("STATION_TEST_ROOM", file_.c_str());
    }
    ~TStoreRoom() {
        SetEnvironmentVariableA("STATION_TEST_ROOM", nullptr);
        DeleteFileA(file_.c_str());
    }
    TStoreRoom(const TStoreRoom&) = delete;
    TStoreRoom& operator=(const TStoreRoom&) = delete;

    void Set(size_t bytes) {
        const std::string text = std::to_string(bytes);
        HANDLE file = CreateFileA(file_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    void Enough() { DeleteFileA(file_.c_str()); }

  private:
    std::string file_;
};

// A temporary of a change left in the folder.
inline bool TemporaryLeft(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*.tmp").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
}

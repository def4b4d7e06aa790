// A fresh folder under the system's temporary folder, removed with its content.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Each instance gets its own folder, named from the process id and a per-process counter, so
// folders made in one run never share a path; the destructor deletes the folder and everything in
// it.
class TempFolder {
  public:
    TempFolder() {
        char base[MAX_PATH + 1];
        GetTempPathA(sizeof base, base);
        dir_ = std::string(base) + "vcl_win_" + std::to_string(GetCurrentProcessId()) + "_" +
               std::to_string(++count_);
        // Clears anything left at this path by an earlier process that had the same id, so each
        // test starts with an empty folder.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempFolder() {
        std::error_code ec;
        // Uses the error-code overload so the destructor cannot throw, for example when a file is
        // still open.
        std::filesystem::remove_all(dir_, ec);
    }
    // Copying is deleted so only one object ever deletes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return dir_ + "\\" + name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        // A file that does not exist reads as an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::string dir_;
    static inline int count_ = 0;
};

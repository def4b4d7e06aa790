// A fresh folder for one test, removed afterwards. Paths are joined with '\'
// as the program joins them; the host build's file code turns them into '/'.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        // The folder is named "sc" plus a random number under the system temporary folder.
        dir_ = std::filesystem::temp_directory_path() / ("sc" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(dir_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Dir() const { return dir_.string(); }
    // Joins with '\' as the program does; callers pass the result through Native before the
    // standard library opens it.
    std::string Path(const std::string& name) const { return Dir() + "\\" + name; }

    static std::string Native(std::string path) {
#ifndef _WIN32
        // Backslashes are turned into '/' only on builds other than Windows; on Windows the path
        // is returned as given.
        for (char& c : path)
            if (c == '\\') c = '/';
#endif
        return path;
    }
    static bool Exists(const std::string& path) {
        return std::filesystem::exists(Native(path));
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(Native(path), std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const std::string& text) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete when Write returns.
        std::ofstream(Native(path), std::ios::binary) << text;
    }

  private:
    std::filesystem::path dir_;
};

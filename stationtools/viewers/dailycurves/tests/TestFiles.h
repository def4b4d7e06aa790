// A fresh folder per test, and small file helpers, on host and under Wine.
#pragma once

#include <gd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace testfiles {

// Each instance owns a fresh folder under the system temp directory, named from two random draws.
// It deletes the folder with everything in it when destroyed; the error_code overload keeps a
// failed removal from throwing out of the destructor. Copying is deleted so that only one object
// removes the folder.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("dailycurves-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder with its trailing separator, as the settings hold folders.
    std::string Prefix() const { return path_.string() + "/"; }
    std::string Path(const std::string& name) const { return Prefix() + name; }

  private:
    std::filesystem::path path_;
};

// Binary mode writes "\r\n" exactly as given, as the station's files hold it.
inline void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file reads as an empty string.
inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PngDeleter {
    void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};
// An empty or missing file yields a null pointer, so gd is never handed zero bytes.
inline std::unique_ptr<gdImage, PngDeleter> LoadPng(const std::string& path) {
    std::string bytes = Read(path);
    return std::unique_ptr<gdImage, PngDeleter>(
        bytes.empty() ? nullptr : gdImageCreateFromPngPtr(static_cast<int>(bytes.size()), bytes.data()));
}

} // namespace testfiles

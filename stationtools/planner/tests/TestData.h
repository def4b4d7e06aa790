// Where the tests find the series fixtures (copied beside them by the build)
// and a scratch folder of their own.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace testdata {

inline const std::string kSunSeries = "testdata/sun";        // the Earth's terms only
inline const std::string kPlanetSeries = "testdata/planets"; // coarse terms of five planets

// A fresh folder under the temporary folder, removed with its contents.
class ScratchDir {
  public:
    ScratchDir() {
        // Test programs run side by side: a random name keeps them apart.
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("planner-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

} // namespace testdata

// Shared by the bands tests: a scratch folder and spectrum fixtures.
#pragma once

#include "BandData.h"
#include "SpectrumFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace bands_test {

// Creates a randomly named folder under the system temp directory and removes it with its contents
// when destroyed; copying is deleted so only one object removes it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device rd;
        // Two random_device draws make concurrent runs unlikely to share a folder;
        // create_directories throws if it fails.
        path_ =
            std::filesystem::temp_directory_path() / ("bands_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Dir() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps CRLF bytes as given; the temporary stream is flushed and closed at the
        // end of the statement.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    // Returns the whole file; a file that cannot be opened reads as an empty string.
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

  private:
    std::filesystem::path path_;
};

// A complete spectrum straight into the state.
inline void LoadSpectrum(bands::BandState& s, const std::function<double(int)>& level) {
    // Fills all OvsPoints points and then marks the spectrum complete; tests that want an
    // incomplete one set LastPoint to -1 afterwards.
    for (int k = 0; k < bands::OvsPoints; ++k) {
        s.OvsFrequency[k] = OvsFrequencyOf(k);
        s.OvsLevel[k] = level(k);
    }
    s.LastPoint = bands::LastOvsIndex;
}

} // namespace bands_test

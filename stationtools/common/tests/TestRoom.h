// A disk with little room for the files the tools replace: the helper's seam
// (station::TestRoomVariable) names a file holding how many bytes of a
// temporary reach the disk. Programs started meanwhile inherit it.
#pragma once

#include "WrittenFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace station_test {

class TestRoom {
  public:
    explicit TestRoom(std::string file) : file_(std::move(file)) { Point(file_.c_str()); }
    ~TestRoom() {
        Point(nullptr);
        Enough();
    }
    TestRoom(const TestRoom&) = delete;
    TestRoom& operator=(const TestRoom&) = delete;

    void Set(std::size_t bytes) const {
        if (std::FILE* f = std::fopen(file_.c_str(), "wb")) {
            std::fputs(std::to_string(bytes).c_str(), f);
            std::fclose(f);
        }
    }
    void Enough() const { std::remove(file_.c_str()); }

  private:
    static void Point(const char* file) {
#ifdef _WIN32
        SetEnvironmentVariableA(station::TestRoomVariable, file);
#else
        if (file)
            setenv(station::TestRoomVariable, file, 1);
        else
            unsetenv(station::TestRoomVariable);
#endif
    }
    std::string file_;
};

} // namespace station_test

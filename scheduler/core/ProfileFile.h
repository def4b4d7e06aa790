// One read of a settings or event file, answering as the system's profile
// functions do. A file that exists but cannot be read (held open without
// sharing, no access) is told apart from a missing one, which the profile
// functions would both answer with every default.
#pragma once

#include "core/IniSnapshot.h"

#include <string>

namespace scheduler {

class TProfileFile {
  public:
    // False when the file exists and cannot be read; a missing file loads empty.
    bool Load(const std::string& path);
    bool Missing() const { return missing_; }

    // As the profile functions: at most 2047 characters.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The whole value (a file the system must decode itself gives what it returns).
    std::string ReadWholeString(const std::string& section, const std::string& key,
                                const std::string& def) const;

  private:
    std::string path_;
    TIniSnapshot snapshot_;
    bool profile_ = false; // a byte-order mark or a file too large to hold: asked key by key
    bool missing_ = false;
};

// A value read whole from the file; def when the file cannot be read.
std::string ReadWholeProfileString(const std::string& path, const std::string& section, const std::string& key,
                                   const std::string& def);

} // namespace scheduler

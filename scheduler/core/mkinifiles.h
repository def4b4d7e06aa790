// A small INI writer that holds the whole file as lines and writes it back in
// one piece. It is the fallback of the event writer when the system's profile
// functions fail, so it must leave a file that those functions read the same
// way: keys are looked up and added inside their own section.
#pragma once

#include "rtl/StringList.h"

#include <string>

namespace scheduler {

class TSectionList : public vcl::TStringList {};

class TMKIniFile {
  public:
    // Loads the file when it exists (raises vcl::EFOpenError when it exists but
    // cannot be read).
    explicit TMKIniFile(const std::string& fileName);
    // Saves once more when anything changed; a failure here is lost, so callers
    // that must know call UpdateFile first.
    virtual ~TMKIniFile();
    TMKIniFile(const TMKIniFile&) = delete;
    TMKIniFile& operator=(const TMKIniFile&) = delete;

    // The text after "key=" of the key's line in the section; the default when
    // the section or the key is missing.
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& def);
    // Replaces the key's line in the section, or adds it after the section's last
    // line; a missing section header becomes the file's first line. Each CR and LF
    // of the value becomes a blank. Empty section, key and value: UpdateFile.
    virtual void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // Writes every line, CR LF after each, when a line was added or changed since
    // loading (raises vcl::EFCreateError when the file cannot be written).
    virtual void UpdateFile();

    // The lines of a file held elsewhere (no file name: nothing is saved); the
    // caller puts Text() in place itself.
    void SetText(const std::string& text);
    std::string Text() const { return lines_.Text(); }

    const std::string& FileName() const { return fileName_; }
    bool Modified() const { return modified_; }
    const TSectionList& Lines() const { return lines_; }

  private:
    void SetFileName(const std::string& fileName);
    int FindSection(const std::string& section) const; // index of the header, or -1
    int SectionEnd(int header) const;                  // index of the next header, or Count
    int FindKey(int header, const std::string& key) const;

    std::string fileName_;
    TSectionList lines_;
    bool modified_ = false;
};

} // namespace scheduler

#include "core/mkinifiles.h"

#include "core/IniSnapshot.h"

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace scheduler {

namespace {

bool IsSectionHeader(const std::string& line) {
    return IsProfileSectionHeader(line);
}

// A name beside the file that no other writer picks: the process and a count.
std::string TempNameBeside(const std::string& path) {
    static std::atomic<unsigned> count{0};
#ifdef _WIN32
    unsigned long process = GetCurrentProcessId();
#else
    unsigned long process = static_cast<unsigned long>(getpid());
#endif
    unsigned long tick =
        static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFF);
    return path + "." + std::to_string(process) + "-" + std::to_string(count++) + "-" + std::to_string(tick) +
           ".tmp";
}

bool ReplaceFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// False only when there is no such file; any other failure to open it is left
// for the load to report.
bool FileMayExist(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) {
        std::fclose(f);
        return true;
    }
    return errno != ENOENT;
}

} // namespace

TMKIniFile::TMKIniFile(const std::string& fileName) {
    SetFileName(fileName);
}

TMKIniFile::~TMKIniFile() {
    try {
        UpdateFile();
    } catch (...) {
        // Nothing can be reported from here.
    }
}

void TMKIniFile::SetFileName(const std::string& fileName) {
    UpdateFile();
    fileName_ = fileName;
    if (!fileName_.empty()) {
        lines_.Clear();
        if (FileMayExist(fileName_)) lines_.LoadFromFile(fileName_);
    }
    modified_ = false;
}

void TMKIniFile::SetText(const std::string& text) {
    fileName_.clear();
    lines_.SetText(text);
    modified_ = false;
}

// Headers as the profile functions take them: blanks around the line and the
// name, text after the last "]", so the writer never adds a second header for a
// section that readers already find.
int TMKIniFile::FindSection(const std::string& section) const {
    std::string name;
    for (int i = 0; i < lines_.Count(); ++i)
        if (IsProfileSectionHeader(lines_[i], &name) && SameProfileName(name, section)) return i;
    return -1;
}

int TMKIniFile::SectionEnd(int header) const {
    int i = header + 1;
    while (i < lines_.Count() && !IsSectionHeader(lines_[i]))
        ++i;
    return i;
}

// Key lines as the profile functions take them: blanks around the name do not
// count, and a line without "=" is the key without a value. The first one in the
// section is the one they read, so it is the one to replace.
int TMKIniFile::FindKey(int header, const std::string& key) const {
    int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const std::string name = ProfileKeyName(lines_[i]);
        if (!name.empty() && SameProfileName(name, key)) return i;
    }
    return -1;
}

std::string TMKIniFile::ReadString(const std::string& section, const std::string& key,
                                   const std::string& def) {
    int header = FindSection(section);
    if (header < 0) return def;
    int line = FindKey(header, key);
    if (line < 0) return def;
    size_t equals = lines_[line].find('=');
    return equals == std::string::npos ? def : lines_[line].substr(equals + 1);
}

void TMKIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (key.empty()) {
        if (section.empty() && value.empty()) UpdateFile();
        return;
    }
    int header = FindSection(section);
    if (header < 0) {
        lines_.Insert(0, "[" + section + "]");
        header = 0;
    }
    std::string line = key + "=" + value;
    for (size_t i = key.size() + 1; i < line.size(); ++i)
        if (line[i] == '\r' || line[i] == '\n') line[i] = ' ';

    int at = FindKey(header, key);
    if (at >= 0) {
        if (lines_[at] == line) return;
        lines_[at] = line;
        modified_ = true;
        return;
    }
    // After the section's last line that is not blank, so that a blank line
    // before the next header stays where it is.
    int end = SectionEnd(header);
    while (end > header + 1 && vcl::Trim(lines_[end - 1]).empty())
        --end;
    lines_.Insert(end, line);
    modified_ = true;
}

// Written beside the file and renamed over it: a write that fails half-way leaves
// the old file whole.
void TMKIniFile::UpdateFile() {
    if (!modified_ || fileName_.empty()) return;
    const std::string temp = TempNameBeside(fileName_);
    try {
        lines_.SaveToFile(temp);
    } catch (...) {
        std::remove(temp.c_str());
        throw;
    }
    if (!ReplaceFile(temp, fileName_)) {
        std::remove(temp.c_str());
        throw vcl::EFCreateError("Cannot replace file \"" + fileName_ + "\"");
    }
}

} // namespace scheduler

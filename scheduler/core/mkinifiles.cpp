#include "core/mkinifiles.h"

#include "rtl/Strings.h"

#include <cerrno>
#include <cstdio>

namespace scheduler {

namespace {

bool IsSectionHeader(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '[';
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

int TMKIniFile::FindSection(const std::string& section) const {
    const std::string header = "[" + section + "]";
    for (int i = 0; i < lines_.Count(); ++i)
        if (vcl::AnsiSameText(vcl::Trim(lines_[i]), header)) return i;
    return -1;
}

int TMKIniFile::SectionEnd(int header) const {
    int i = header + 1;
    while (i < lines_.Count() && !IsSectionHeader(lines_[i]))
        ++i;
    return i;
}

// Blanks belong to the compared name, as the profile functions never write any
// around the "=".
int TMKIniFile::FindKey(int header, const std::string& key) const {
    int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const std::string& line = lines_[i];
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (vcl::AnsiSameText(line.substr(0, eq), key)) return i;
    }
    return -1;
}

std::string TMKIniFile::ReadString(const std::string& section, const std::string& key,
                                   const std::string& def) {
    int header = FindSection(section);
    if (header < 0) return def;
    int line = FindKey(header, key);
    if (line < 0) return def;
    return lines_[line].substr(key.size() + 1);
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

void TMKIniFile::UpdateFile() {
    if (modified_ && !fileName_.empty()) lines_.SaveToFile(fileName_);
}

} // namespace scheduler

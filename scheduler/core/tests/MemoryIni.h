// An event file held in memory, read by the profile functions' rules (names
// without regard to case, blanks and one pair of enclosing quotes dropped),
// keeping every write in order.
#pragma once

#include "core/EventKeys.h"

#include "rtl/Strings.h"

#include <string>
#include <vector>

struct MemoryIni : scheduler::TIniContent {
    struct Entry {
        std::string section, key, value;
    };
    std::vector<Entry> entries;      // the file's keys, in order
    std::vector<std::string> writes; // "Section/Key=value" of every write, in order
    std::vector<std::string> erased;
    int flushes = 0;

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) override {
        for (const auto& e : entries)
            if (vcl::SameText(e.section, section) && vcl::SameText(e.key, key)) {
                std::string v = vcl::Trim(e.value);
                if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
                    v = v.substr(1, v.size() - 2);
                return v;
            }
        return def;
    }
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        writes.push_back(section + "/" + key + "=" + value);
        for (auto& e : entries)
            if (vcl::SameText(e.section, section) && vcl::SameText(e.key, key)) {
                e.value = value;
                return;
            }
        entries.push_back({section, key, value});
    }
    void EraseSection(const std::string& section) override {
        erased.push_back(section);
        std::erase_if(entries, [&](const Entry& e) { return vcl::SameText(e.section, section); });
    }
    void UpdateFile() override { ++flushes; }

    // Sets [EventInfo] keys from "Key=value" texts.
    MemoryIni& Set(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines) {
            size_t eq = line.find('=');
            WriteString(scheduler::EventInfoSection, line.substr(0, eq), line.substr(eq + 1));
        }
        writes.clear();
        return *this;
    }
    bool Wrote(const std::string& key) const {
        for (const auto& w : writes)
            if (w.rfind(std::string(scheduler::EventInfoSection) + "/" + key + "=", 0) == 0) return true;
        return false;
    }
};

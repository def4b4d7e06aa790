// Sections.ini and the section references of events. A section is a number from
// 1001 up with a caption; each event file names its section in [EventInfo]
// SectionRef ("0": none). Section operations never delete or move an event. The
// file is opened for each single access; failures change nothing and are not
// reported.
#pragma once

#include "core/EventFileCommit.h"

#include <string>
#include <vector>

namespace scheduler {

inline constexpr char SectionsFileName[] = "Sections.ini";
inline constexpr char SectionInfoSection[] = "SectionInfo";
inline constexpr int FirstSectionRef = 1001;

class TSections {
  public:
    std::string SettingsDir; // Sections.ini lies here
    std::string EventsDir;   // the event files whose SectionRef is written

    // The last reference handed out in this process (FLastSectionRef).
    int LastSectionRef = FirstSectionRef - 1;
    // One "caption~~ref" entry per section known in this process (FSectionList).
    std::vector<std::string> SectionList;

    std::string FileName() const; // SettingsDir + "\Sections.ini"

    // The reference for a new section: NextSectionRef of the file (1001 when
    // missing, no number or below 1001), but always above LastSectionRef, so a
    // process never hands out a reference twice.
    std::string AllocateSectionRef();
    // NextSectionRef := LastSectionRef + 1, or 1001 when that is out of range.
    void StoreNextSectionRef() const;
    // [ref] Caption := caption, creating the section when missing.
    void WriteSectionCaption(const std::string& ref, const std::string& caption) const;
    // Erases [ref] with all its keys.
    void DeleteSectionRecord(const std::string& ref) const;
    // [EventInfo] SectionRef := ref in EventsDir\eventFile when that file exists;
    // nothing else of the file changes and the runner is not told. The result
    // says what failed (Missing for a file that is not there).
    TCommitResult WriteSectionRef(const std::string& ref, const std::string& eventFile) const;

    // A new section: a reference, its caption, the list entry, the next reference
    // stored. The reference is returned.
    std::string CreateSection(const std::string& caption);
    // Erases the section and the first list entry that carries ref.
    void DeleteSection(const std::string& ref);

    static std::string SectionEntry(const std::string& caption, const std::string& ref);
    // The reference part of an entry: the text after its last "~~" (empty without one).
    static std::string EntryRef(const std::string& entry);
};

} // namespace scheduler

// Sections.ini and the section references of events. A section is a number from
// 1001 up with a caption; each event file names its section in [EventInfo]
// SectionRef ("0": none). Section operations never delete or move an event. The
// file is opened for each operation, and each change of it is made whole: a
// change that fails leaves the file as it was and says why.
#pragma once

#include "core/WholeFiles.h"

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

    // NextSectionRef := LastSectionRef + 1, or 1001 when that is out of range.
    TCommitResult StoreNextSectionRef() const;
    // [ref] Caption := caption, creating the section when missing.
    TCommitResult WriteSectionCaption(const std::string& ref, const std::string& caption) const;
    // Erases [ref] with all its keys.
    TCommitResult DeleteSectionRecord(const std::string& ref) const;
    // [EventInfo] SectionRef := ref in EventsDir\eventFile when that file exists;
    // nothing else of the file changes and the runner is not told. The result
    // says what failed (Missing for a file that is not there).
    TCommitResult WriteSectionRef(const std::string& ref, const std::string& eventFile) const;

    // A new section: a reference (ref) chosen from the content the change reads
    // in its turn (NextSectionRef; 1001 when missing, no number or below 1001;
    // always above LastSectionRef, so a process never hands out a reference
    // twice), past any number the file already gives a section; then its caption and the next reference in
    // the same change, and the list entry once the file holds them. A reference handed out stays used in this
    // process even when the change fails; ref stays empty when the file could not be read.
    TCommitResult CreateSection(const std::string& caption, std::string& ref);
    // Erases the section, then, when the file no longer holds it, the first list
    // entry that carries ref.
    TCommitResult DeleteSection(const std::string& ref);

    static std::string SectionEntry(const std::string& caption, const std::string& ref);
    // The reference part of an entry: the text after its last "~~" (empty without one).
    static std::string EntryRef(const std::string& entry);

  private:
    std::string NextRefText() const;
    // The rule of CreateSection on a stored NextSectionRef and the file's content.
    std::string TakeSectionRef(const std::string& stored, TIniContent& file);
};

} // namespace scheduler

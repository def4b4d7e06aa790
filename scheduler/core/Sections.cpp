#include "core/Sections.h"

#include "core/EventFileCommit.h"
#include "core/EventKeys.h"
#include "core/IniSnapshot.h"

#include "rtl/Numbers.h"
#include "rtl/Paths.h"
#include "win/Files.h"
#include "win/IniFiles.h"

#include <climits>

namespace scheduler {

namespace {
constexpr char EntrySeparator[] = "~~";
}

std::string TSections::FileName() const {
    return vcl::IncludeTrailingPathDelimiter(SettingsDir) + SectionsFileName;
}

std::string TSections::AllocateSectionRef() {
    int next = FirstSectionRef;
    try {
        next = vcl::StrToIntDef(
            vcl::TIniFile(FileName()).ReadString(SectionInfoSection, "NextSectionRef", ""), FirstSectionRef);
    } catch (const std::exception&) {
    }
    if (next < FirstSectionRef) next = FirstSectionRef;
    // At the top of the range the count starts again, as the stored value does.
    if (next <= LastSectionRef) next = LastSectionRef == INT_MAX ? FirstSectionRef : LastSectionRef + 1;
    LastSectionRef = next;
    return vcl::IntToStr(next);
}

void TSections::StoreNextSectionRef() const {
    std::string next = LastSectionRef >= FirstSectionRef - 1 && LastSectionRef <= INT_MAX - 1
                           ? vcl::IntToStr(static_cast<int64_t>(LastSectionRef) + 1)
                           : vcl::IntToStr(FirstSectionRef);
    try {
        vcl::TIniFile(FileName()).WriteString(SectionInfoSection, "NextSectionRef", next);
    } catch (const std::exception&) {
    }
}

void TSections::WriteSectionCaption(const std::string& ref, const std::string& caption) const {
    try {
        vcl::TIniFile(FileName()).WriteString(ref, "Caption", ProfileSafeValue(caption));
    } catch (const std::exception&) {
    }
}

void TSections::DeleteSectionRecord(const std::string& ref) const {
    try {
        vcl::TIniFile(FileName()).EraseSection(ref);
    } catch (const std::exception&) {
    }
}

TCommitResult TSections::WriteSectionRef(const std::string& ref, const std::string& eventFile) const {
    try {
        return WriteEventFileKeys(vcl::IncludeTrailingPathDelimiter(EventsDir) + eventFile, {{"SectionRef", ref}});
    } catch (const std::exception&) {
    }
    return {TCommitError::Refused};
}

std::string TSections::CreateSection(const std::string& caption) {
    std::string ref = AllocateSectionRef();
    WriteSectionCaption(ref, caption);
    SectionList.push_back(SectionEntry(caption, ref));
    StoreNextSectionRef();
    return ref;
}

void TSections::DeleteSection(const std::string& ref) {
    DeleteSectionRecord(ref);
    for (auto entry = SectionList.begin(); entry != SectionList.end(); ++entry)
        if (EntryRef(*entry) == ref) {
            SectionList.erase(entry);
            break;
        }
}

std::string TSections::SectionEntry(const std::string& caption, const std::string& ref) {
    return caption + EntrySeparator + ref;
}

std::string TSections::EntryRef(const std::string& entry) {
    size_t at = entry.rfind(EntrySeparator); // a caption may hold "~~" itself
    return at == std::string::npos ? "" : entry.substr(at + 2);
}

} // namespace scheduler

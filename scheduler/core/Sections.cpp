#include "core/Sections.h"

#include "core/WholeFiles.h"
#include "core/EventKeys.h"
#include "core/IniSnapshot.h"
#include "core/SettingsFiles.h"

#include "rtl/Numbers.h"
#include "rtl/Paths.h"
#include "win/IniFiles.h"

#include <climits>

namespace scheduler {

namespace {
constexpr char EntrySeparator[] = "~~";
}

std::string TSections::FileName() const {
    return vcl::IncludeTrailingPathDelimiter(SettingsDir) + SectionsFileName;
}

std::string TSections::TakeSectionRef(const std::string& stored, TIniContent& file) {
    int next = vcl::StrToIntDef(stored, FirstSectionRef);
    if (next < FirstSectionRef) next = FirstSectionRef;
    // At the top of the range the count starts again, as the stored value does.
    const auto after = [](int ref) { return ref == INT_MAX ? FirstSectionRef : ref + 1; };
    if (next <= LastSectionRef) next = after(LastSectionRef);
    // A number the file already gives a section (a file put back from a backup,
    // or edited) would merge the new section into it.
    constexpr char Unset[] = "\x01";
    for (int tries = 0; tries < 100000 && file.ReadString(vcl::IntToStr(next), "Caption", Unset) != Unset;
         ++tries)
        next = after(next);
    LastSectionRef = next;
    return vcl::IntToStr(next);
}

std::string TSections::NextRefText() const {
    return LastSectionRef >= FirstSectionRef - 1 && LastSectionRef <= INT_MAX - 1
               ? vcl::IntToStr(static_cast<int64_t>(LastSectionRef) + 1)
               : vcl::IntToStr(FirstSectionRef);
}

TCommitResult TSections::StoreNextSectionRef() const {
    const std::string next = NextRefText();
    return ChangeSettingsFile(
        FileName(), [&](TIniContent& ini) { ini.WriteString(SectionInfoSection, "NextSectionRef", next); });
}

TCommitResult TSections::WriteSectionCaption(const std::string& ref, const std::string& caption) const {
    return ChangeSettingsFile(
        FileName(), [&](TIniContent& ini) { ini.WriteString(ref, "Caption", ProfileSafeValue(caption)); });
}

TCommitResult TSections::DeleteSectionRecord(const std::string& ref) const {
    return ChangeSettingsFile(FileName(), [&](TIniContent& ini) { ini.EraseSection(ref); });
}

TCommitResult TSections::WriteSectionRef(const std::string& ref, const std::string& eventFile) const {
    try {
        return WriteEventFileKeys(vcl::IncludeTrailingPathDelimiter(EventsDir) + eventFile,
                                  {{"SectionRef", ref}});
    } catch (const std::exception&) {
    }
    return {TCommitError::Refused};
}

TCommitResult TSections::CreateSection(const std::string& caption, std::string& ref) {
    ref.clear();
    // The reference comes from the file as this change reads it, in the
    // writers' turn: read before it, another window's new section made
    // meanwhile would get the same one and lose its caption to this one.
    const TCommitResult result = ChangeSettingsFile(FileName(), [&](TIniContent& ini) {
        ref = TakeSectionRef(ini.ReadString(SectionInfoSection, "NextSectionRef", ""), ini);
        // The caption first, then the next reference: the order the keys always had.
        ini.WriteString(ref, "Caption", ProfileSafeValue(caption));
        ini.WriteString(SectionInfoSection, "NextSectionRef", NextRefText());
    });
    if (result) SectionList.push_back(SectionEntry(caption, ref));
    return result;
}

TCommitResult TSections::DeleteSection(const std::string& ref) {
    const TCommitResult result = DeleteSectionRecord(ref);
    if (!result) return result;
    for (auto entry = SectionList.begin(); entry != SectionList.end(); ++entry)
        if (EntryRef(*entry) == ref) {
            SectionList.erase(entry);
            break;
        }
    return result;
}

std::string TSections::SectionEntry(const std::string& caption, const std::string& ref) {
    return caption + EntrySeparator + ref;
}

std::string TSections::EntryRef(const std::string& entry) {
    size_t at = entry.rfind(EntrySeparator); // a caption may hold "~~" itself
    return at == std::string::npos ? "" : entry.substr(at + 2);
}

} // namespace scheduler

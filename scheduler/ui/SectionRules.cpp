/*
 * Decides which rows of the event list each node of the section tree lets through, and holds the
 * pure helpers around that choice: the fixed node table, tag parsing, lookups from a caption back
 * to a type code, and the "caption~~ref" entries that stand for user sections.
 * RowMatchesSectionNode picks a rule by the numeric range of the node's tag. For section nodes it
 * searches the same entry list that SectionsByCaption builds and that SectionListHasRef and
 * JudgeSectionRef also search. The fixed node table, built once, is the only state kept between
 * calls.
 */
#include "SectionRules.h"

#include "core/ScheduleTypes.h"

#include "rtl/Numbers.h"
#include "rtl/Strings.h"

#include <algorithm>

namespace scheduler {

const std::vector<TFixedSectionNode>& FixedSectionNodes() {
    // A function-local static, built on the first call and returned by reference, so a caller may
    // keep the reference. Child tags are the parent's tag times 100 plus a position, which is what
    // the ranges in RowMatchesSectionNode test.
    static const std::vector<TFixedSectionNode> nodes = {
        {1,
         "Event Type",
         {{101, "Run Application"},
          {102, "Popup Reminder"},
          {103, "Window Watcher"},
          {104, "Process Watcher"},
          {105, "File Watcher"},
          {106, "Service Watcher"},
          {107, "Shutdown/Restart Computer"},
          {108, "Logoff/Logon Computer"},
          {109, "Lock/Unlock Computer"},
          {110, "Wakeup Computer"},
          {111, "Send Email"},
          {112, "Sequence of Events"},
          {113, "Enable/Disable Event"}}},
        {2,
         "Schedule",
         {{201, "Not Scheduled"},
          {202, "Once"},
          {203, "Every Minute"},
          {204, "Every Hour / Selected Minutes"},
          {205, "Every Day / Week"},
          {206, "Every x Days"},
          {207, "Every Month"},
          {208, "Every Year"},
          {209, "On Logon"},
          {210, "On Wakeup"},
          {211, "On Shutdown / Logoff"},
          {212, "On Idle"},
          {213, "On Cease Idle"},
          {214, "On Service Start"},
          {215, "On Scheduler Start"},
          {216, "On Scheduler Exit"}}},
        {3, "Success Status", {{301, "Ok"}, {302, "Error"}}},
        {UnassignedSectionTag, "Section Unassigned", {}},
    };
    return nodes;
}

int SectionTagNumber(const std::string& tag, int fallback) {
    // Tag text that is not a whole number, an empty tag included, gives the fallback. The default
    // 0 falls into no range in RowMatchesSectionNode, so such a node filters nothing.
    return vcl::StrToIntDef(tag, fallback);
}

int RepeatTypeOfName(const std::string& name) {
    // An empty name returns at once, so it can never match a code whose name is empty.
    if (name.empty()) return -1;
    // A linear scan of codes 0 to 255; the first code whose name is equal, letter case included,
    // wins.
    for (int code = 0; code < 256; ++code)
        if (RepeatTypeName(code) == name) return code;
    return -1;
}

namespace {

// The code a row's text holds; -1 when it is no number.
int CodeOf(const std::string& text) {
    // The -1 on failure means a row with a missing or non-numeric code never equals a code found
    // by the lookups, which are all 0 or more.
    int value = 0;
    return vcl::TryStrToInt(text, value) ? value : -1;
}

int CronTypeOfEditorItem(const std::string& item) {
    // The same scan as RepeatTypeOfName, but over the editor item texts and with no empty-name
    // guard.
    for (int code = 0; code < 256; ++code)
        if (CronTypeEditorItem(code) == item) return code;
    return -1;
}

std::string EntryRef(const std::string& entry) {
    // rfind takes the last "~~", so a caption that itself holds "~~" still yields only the final
    // part: "A~~B~~1001" gives "1001". An entry with no "~~" gives an empty ref.
    size_t at = entry.rfind("~~");
    return at == std::string::npos ? std::string() : entry.substr(at + 2);
}

} // namespace

bool SectionListHasRef(const vcl::TStringList& sectionList, const std::string& ref) {
    // An entry without "~~" yields an empty ref, so a search for "" matches such an entry;
    // JudgeSectionRef answers "" before calling this.
    return std::any_of(sectionList.begin(), sectionList.end(),
                       [&](const std::string& entry) { return EntryRef(entry) == ref; });
}

bool RowMatchesSectionNode(const std::string& tag, const std::string& caption, const TEventInfo& row,
                           const vcl::TStringList& sectionList) {
    // An empty caption passes every row, before the tag is even read.
    if (caption.empty()) return true;
    const int t = SectionTagNumber(tag);
    if (t >= 101 && t <= 113) {
        const int code = CronTypeOfEditorItem(caption);
        // The caption is mapped back to a type code and compared with the row's stored code. An
        // unknown caption gives -1 and so matches no row.
        return code >= 0 && CodeOf(row.CronType) == code;
    }
    if (t >= 201 && t <= 216) {
        const int code = RepeatTypeOfName(caption);
        return code >= 0 && CodeOf(row.RepeatType) == code;
    }
    // Anything but exactly "0", an empty LastSuccess included, counts as Ok, so nodes 301 and 302
    // split every row between them.
    if (t == 301) return row.LastSuccess != "0";
    if (t == 302) return row.LastSuccess == "0";
    if (t >= 401 && t <= 499) return vcl::AnsiSameText(row.OwnerName, caption);
    // A row is unassigned when its reference reads as a number up to 1000 (empty or non-numeric
    // reads as 0) or names no known section. Both "0" and "" land here, while "1005" lands here
    // only when no entry ends in "~~1005".
    if (t == UnassignedSectionTag)
        return vcl::StrToIntDef(row.SectionRef, 0) <= LastFixedSectionTag ||
               !SectionListHasRef(sectionList, row.SectionRef);
    // A user section node passes rows with no reference, and rows whose reference equals the tag
    // text with letter case ignored.
    if (t >= LastFixedSectionTag && t <= 999999) return row.SectionRef.empty() || vcl::SameText(row.SectionRef, tag);
    return true;
}

TStaleRef JudgeSectionRef(const std::string& ref, const vcl::TStringList& sectionList) {
    // Order matters: empty is told apart before the lookup, and "0" is kept without needing an
    // entry.
    if (ref.empty()) return TStaleRef::SetZero;
    if (ref == "0" || SectionListHasRef(sectionList, ref)) return TStaleRef::Keep;
    return TStaleRef::Clear;
}

std::vector<std::string> SectionsByCaption(const std::vector<std::pair<std::string, std::string>>& sections) {
    std::vector<std::string> entries;
    // Sections without a caption are left out. Each entry is the caption, "~~" and the section
    // name, the shape that EntryRef takes apart.
    for (const auto& [name, caption] : sections)
        if (!caption.empty()) entries.push_back(caption + "~~" + name);
    // stable_sort keeps the input order among entries that compare equal when case is ignored.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return vcl::AnsiCompareText(a, b) < 0; });
    return entries;
}

std::string SectionCaptionAnswer(bool ok, const std::string& typed, const std::string& old) {
    // Cancel, an empty text or a leading blank keeps the old caption: (true, " x", "Work") gives
    // "Work", while (true, "Home", "Work") gives "Home".
    if (!ok || typed.empty() || typed[0] == ' ') return old;
    return typed;
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += ',';
        const std::string& field = fields[i];
        // A field with no comma, quote, CR or LF is written as it is; an empty field leaves
        // nothing between its commas.
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            line += field;
            continue;
        }
        line += '"';
        // Quotes are doubled inside the wrapping quotes: {"a", "b,c", "say \"hi\""} gives
        // a,"b,c","say ""hi""". An empty field list gives an empty line.
        for (char c : field) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

} // namespace scheduler

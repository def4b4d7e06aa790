// The section browser's and the list export's pure pieces: the fixed nodes of
// the section tree, which rows a node lets through, the user sections in
// caption order, the stale-reference judgement, the caption dialog's answer,
// and CSV lines. No Windows header: tested on host.
#pragma once

#include "core/EventRows.h"

#include "rtl/StringList.h"

#include <string>
#include <utility>
#include <vector>

namespace scheduler {

// Tags of the tree (read as numbers): fixed groups below 10, their children from
// 101, "Section Unassigned" 999, user sections from 1001.
inline constexpr int UnassignedSectionTag = 999;
inline constexpr int LastFixedSectionTag = 1000;

struct TFixedSectionNode {
    int Tag;
    const char* Caption;
    std::vector<std::pair<int, const char*>> Children;
};
// The fixed nodes in tree order: "Event Type", "Schedule", "Success Status",
// "Section Unassigned", with their children.
const std::vector<TFixedSectionNode>& FixedSectionNodes();

// A tag read as a number (fallback when it is none).
int SectionTagNumber(const std::string& tag, int fallback = 0);

// The schedule code that a schedule node's caption names (the schedule-type
// names: "Not Scheduled" is 8); -1 when none.
int RepeatTypeOfName(const std::string& name);

// Whether a row passes the filter of the node with that tag and caption;
// sectionList holds the "caption~~ref" entries of the known sections. Nodes that
// filter nothing (groups, unknown tags) let every row through.
bool RowMatchesSectionNode(const std::string& tag, const std::string& caption, const TEventInfo& row,
                           const vcl::TStringList& sectionList);

// Whether some entry of the list carries the reference (the whole text after its last "~~").
bool SectionListHasRef(const vcl::TStringList& sectionList, const std::string& ref);

// What the tree's rebuild does with a row's section reference.
enum class TStaleRef {
    Keep,    // a known section, or "0"
    SetZero, // empty: the row shows "0"
    Clear,   // names no known section: the row's reference goes and its file gets "0"
};
TStaleRef JudgeSectionRef(const std::string& ref, const vcl::TStringList& sectionList);

// The "caption~~ref" entries of Sections.ini's sections (name, Caption) that
// have a caption, in the order of the entries' texts (so by caption, letter case
// ignored).
std::vector<std::string> SectionsByCaption(const std::vector<std::pair<std::string, std::string>>& sections);

// The caption dialog's result: the typed text on Ok, except that a text that is
// empty or begins with a blank keeps the old caption; any other close keeps it too.
std::string SectionCaptionAnswer(bool ok, const std::string& typed, const std::string& old);

// One line of the exported list (no line end): fields joined with ",", a field
// that holds a comma, a double quote, CR or LF put between double quotes with its
// quotes doubled.
std::string CsvLine(const std::vector<std::string>& fields);

} // namespace scheduler

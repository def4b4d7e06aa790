// The section tree's filter, its sections in caption order, the stale-reference
// judgement, the caption dialog's answer and the export's CSV lines.
#include "SectionRules.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {

// Builds the section list that the rules read, with each entry written as caption, then "~~", then
// the tag.
vcl::TStringList Entries(std::initializer_list<const char*> entries) {
    vcl::TStringList list;
    for (const char* entry : entries) list.Add(entry);
    return list;
}

// Sets only the five fields these tests vary, and every other field keeps its default. The owner
// defaults to empty because only the 401 cases need it.
TEventInfo Row(const std::string& cronType, const std::string& repeatType, const std::string& lastSuccess,
               const std::string& sectionRef, const std::string& owner = "") {
    TEventInfo row;
    row.CronType = cronType;
    row.RepeatType = repeatType;
    row.LastSuccess = lastSuccess;
    row.SectionRef = sectionRef;
    row.OwnerName = owner;
    return row;
}

// Each case pairs a node's tag and caption with one row and the verdict expected. The 1xx tags
// test CronType and the 2xx tags test RepeatType through the caption's schedule name. 301 and 302
// test LastSuccess, and an empty value counts as Ok. 401 compares the owner with the caption
// without regard to case, so OPERATOR passes Operator. 999 passes rows whose section is empty,
// "0", 999 or absent from the list. A section tag passes its own SectionRef and an empty one, but
// not "0".
TEST(SectionRules, EachNodeLetsThroughTheRowsItNames) {
    const vcl::TStringList sections = Entries({"Work~~1001", "Home~~1005"});
    struct Case {
        const char* Tag;
        const char* Caption;
        TEventInfo Row;
        bool Passes;
    };
    const Case cases[] = {
        {"102", "Popup Reminder", Row("0", "8", "1", "0"), true},
        {"101", "Run Application", Row("0", "8", "1", "0"), false},
        {"101", "Run Application", Row("1", "8", "1", "0"), true},
        {"113", "Enable/Disable Event", Row("9", "8", "1", "0"), true},
        {"105", "File Watcher", Row("x", "8", "1", "0"), false},
        // "Not Scheduled" is the schedule name of 8 (the combo's "(do not schedule)").
        {"201", "Not Scheduled", Row("1", "8", "1", "0"), true},
        {"201", "Not Scheduled", Row("1", "0", "1", "0"), false},
        {"202", "Once", Row("1", "0", "1", "0"), true},
        {"204", "Every Hour / Selected Minutes", Row("1", "2", "1", "0"), true},
        {"205", "Every Day / Week", Row("1", "3", "1", "0"), true},
        {"206", "Every x Days", Row("1", "7", "1", "0"), true},
        {"211", "On Shutdown / Logoff", Row("1", "13", "1", "0"), true},
        {"216", "On Scheduler Exit", Row("1", "12", "1", "0"), true},
        {"301", "Ok", Row("1", "8", "1", "0"), true},
        {"301", "Ok", Row("1", "8", "", "0"), true},
        {"301", "Ok", Row("1", "8", "0", "0"), false},
        {"302", "Error", Row("1", "8", "0", "0"), true},
        {"302", "Error", Row("1", "8", "1", "0"), false},
        {"401", "Operator", Row("1", "8", "1", "0", "OPERATOR"), true},
        {"401", "Operator", Row("1", "8", "1", "0", "guest"), false},
        // Unassigned: no section, a fixed tag, or one that names no known section.
        {"999", "Section Unassigned", Row("1", "8", "1", "0"), true},
        {"999", "Section Unassigned", Row("1", "8", "1", "999"), true},
        {"999", "Section Unassigned", Row("1", "8", "1", "1002"), true},
        {"999", "Section Unassigned", Row("1", "8", "1", "1005"), false},
        {"1005", "Home", Row("1", "8", "1", "1005"), true},
        {"1005", "Home", Row("1", "8", "1", "1001"), false},
        {"1005", "Home", Row("1", "8", "1", "0"), false},
        {"1005", "Home", Row("1", "8", "1", ""), true},
        // Groups and tags of no kind filter nothing.
        {"1", "Event Type", Row("1", "8", "1", "1001"), true},
        {"abc", "Odd", Row("1", "8", "1", "1001"), true},
        {"1005", "", Row("1", "8", "1", "1001"), true},
    };
    // The streamed text identifies a failing case by its tag, caption and row fields, because the
    // table's cases have no names of their own.
    for (const Case& c : cases)
        EXPECT_EQ(RowMatchesSectionNode(c.Tag, c.Caption, c.Row, sections), c.Passes)
            << c.Tag << " " << c.Caption << " type " << c.Row.CronType << " schedule " << c.Row.RepeatType
            << " success '" << c.Row.LastSuccess << "' section '" << c.Row.SectionRef << "'";
}

// For every child of the fixed groups, a 1xx tag must accept at least one CronType from 0 to 13,
// and the loop stops at the first code that does. A 2xx caption must map to a schedule code of
// zero or more. The section list is empty because these nodes do not consult it.
TEST(SectionRules, EveryFixedChildNamesItsCode) {
    for (const TFixedSectionNode& group : FixedSectionNodes())
        for (const auto& [tag, caption] : group.Children) {
            if (tag / 100 == 1) {
                TEventInfo none;
                bool someCode = false;
                for (int code = 0; code < 14 && !someCode; ++code) {
                    none.CronType = std::to_string(code);
                    someCode = RowMatchesSectionNode(std::to_string(tag), caption, none, {});
                }
                EXPECT_TRUE(someCode) << caption;
            }
            if (tag / 100 == 2) {
                EXPECT_GE(RepeatTypeOfName(caption), 0) << caption;
            }
        }
    // Only schedule names are recognised. "Not Scheduled" maps to 8, while the combo's own text
    // for the same choice gives -1.
    EXPECT_EQ(RepeatTypeOfName("Not Scheduled"), 8);
    EXPECT_EQ(RepeatTypeOfName("(do not schedule)"), -1);
    // There are four fixed groups, and the last one carries the unassigned tag 999.
    EXPECT_EQ(FixedSectionNodes().size(), 4u);
    EXPECT_EQ(FixedSectionNodes()[3].Tag, 999);
}

// Entries with an empty caption are dropped, and that includes the "SectionInfo" pair. The order
// is not plain byte order, because byte order would put "Work" before "work" and both of them
// after "Backups".
TEST(SectionRules, SectionsComeInCaptionOrderAndNeedACaption) {
    const std::vector<std::string> entries =
        SectionsByCaption({{"SectionInfo", ""}, {"1003", "work"}, {"1001", "Backups"}, {"1002", ""},
                           {"1010", "Archive"}, {"1004", "Work"}});
    EXPECT_EQ(entries, (std::vector<std::string>{"Archive~~1010", "Backups~~1001", "work~~1003", "Work~~1004"}));
}

// A reference must equal a whole tag: "100" is only a prefix of "1001" and "1010" only appears
// inside "10010", so both are cleared. "1020" is kept, so the tag is read after the last separator
// of "C~~D~~1020". An empty reference becomes zero, "0" is always kept, and any nonzero reference
// is cleared against an empty list.
TEST(SectionRules, StaleReferencesAreJudgedByTheWholeReference) {
    const vcl::TStringList sections = Entries({"A~~1001", "B~~10010", "C~~D~~1020"});
    EXPECT_EQ(JudgeSectionRef("", sections), TStaleRef::SetZero);
    EXPECT_EQ(JudgeSectionRef("0", sections), TStaleRef::Keep);
    EXPECT_EQ(JudgeSectionRef("1001", sections), TStaleRef::Keep);
    EXPECT_EQ(JudgeSectionRef("1020", sections), TStaleRef::Keep);
    EXPECT_EQ(JudgeSectionRef("1010", sections), TStaleRef::Clear);
    EXPECT_EQ(JudgeSectionRef("100", sections), TStaleRef::Clear);
    EXPECT_EQ(JudgeSectionRef("1001", {}), TStaleRef::Clear);
}

// The typed text wins only when the dialog was accepted and the text is neither empty nor starting
// with a space. A trailing space is kept. In every other case the third argument is returned.
TEST(SectionRules, TheCaptionDialogKeepsTheOldCaptionUnlessATextWasTyped) {
    EXPECT_EQ(SectionCaptionAnswer(true, "Work", "New Section"), "Work");
    EXPECT_EQ(SectionCaptionAnswer(true, " Work", "New Section"), "New Section");
    EXPECT_EQ(SectionCaptionAnswer(true, "", "Old"), "Old");
    EXPECT_EQ(SectionCaptionAnswer(false, "Work", "New Section"), "New Section");
    EXPECT_EQ(SectionCaptionAnswer(true, "Work ", "Old"), "Work ");
}

// A field is quoted only when it holds a comma, a quote, a CR or an LF, and quotes inside it are
// doubled. Empty fields stay empty between commas, and no fields at all give an empty line.
TEST(SectionRules, CsvFieldsAreQuotedOnlyWhenTheyMustBe) {
    EXPECT_EQ(CsvLine({"Reminder", "Backup", "", "01/02/2025 10:00:00", "1.INI"}),
              "Reminder,Backup,,01/02/2025 10:00:00,1.INI");
    EXPECT_EQ(CsvLine({"Application", "Copy, then zip", "x"}), "Application,\"Copy, then zip\",x");
    EXPECT_EQ(CsvLine({"say \"hi\"", "two\r\nlines", "cr\ronly"}),
              "\"say \"\"hi\"\"\",\"two\r\nlines\",\"cr\ronly\"");
    EXPECT_EQ(CsvLine({}), "");
}

} // namespace

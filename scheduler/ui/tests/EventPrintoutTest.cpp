// The printout's lines and font changes for the event types and the list.
#include "EventPrintout.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {

// "B"/"R" for a font change, "+" before a text written without a line end.
std::vector<std::string> Flat(const std::vector<TPrintOp>& ops) {
    // Each op becomes one string, so whole printouts compare as plain vectors; the heading font
    // shows as "H".
    std::vector<std::string> out;
    for (const TPrintOp& op : ops)
        switch (op.Kind) {
        case TPrintOp::HeadingFont:
            out.push_back("H");
            break;
        case TPrintOp::BoldFont:
            out.push_back("B");
            break;
        case TPrintOp::RegularFont:
            out.push_back("R");
            break;
        case TPrintOp::Line:
            out.push_back(op.Value);
            break;
        // A Text op keeps any line end inside its value, as the email's "+a\r\nb" below shows.
        case TPrintOp::Text:
            out.push_back("+" + op.Value);
            break;
        }
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(EventPrintout, EachTypePrintsItsFieldsInOrder) {
    // One set of fields serves every type, and each type prints only its own, so the same f yields
    // different lines per type.
    TEventPrintFields f;
    f.Title = "Backup";
    f.ScheduleType = "Every Day / Week";
    f.Application = "C:\\backup.exe";
    f.Parameters = "/all";
    f.WorkingFolder = "C:\\";
    f.Keys = "{ENTER}";
    f.WindowState = "Normal";
    f.ReminderLines = {"one", "two"};
    f.FromName = "Station";
    f.FromAddress = "st@x";
    f.ToAddress = "op@x";
    f.Subject = "Report";
    f.Message = "a\r\nb";
    f.Attachment = "log.txt";
    f.ShutdownLocal = false;
    f.ShutdownComputers = "PC1,PC2";
    f.Lock = true;
    f.UnlockUser = "op";

    EXPECT_EQ(Flat(PrintHeading("Run Application")), (Lines{"H", "Vantick - Run Application"}));
    EXPECT_EQ(Flat(EventPrintLines("Run Application", f)),
              (Lines{"", "B", "Backup", "R", "", "C:\\backup.exe", "", "/all", "", "C:\\", "", "{ENTER}", "",
                     "Normal", "", "Every Day / Week"}));
    EXPECT_EQ(Flat(EventPrintLines("Popup Reminder", f)),
              (Lines{"", "B", "Backup", "R", "", "one", "two", "", "Every Day / Week"}));
    EXPECT_EQ(Flat(EventPrintLines("Send Email", f)),
              (Lines{"", "B", "Station", "st@x", "op@x", "Report", "R", "", "+a\r\nb", "", "log.txt", "",
                     "Every Day / Week"}));
    // ShutdownLocal false selects the remote wording and prints the computer list after it.
    EXPECT_EQ(Flat(EventPrintLines("Shutdown/Restart Computer", f)),
              (Lines{"", "B", "Backup", "R", "", "REMOTE Computer", "", "PC1,PC2", "", "Every Day / Week"}));
    EXPECT_EQ(Flat(EventPrintLines("Lock/Unlock Computer", f)),
              (Lines{"", "B", "Backup", "R", "", "Lock Computer", "", "Every Day / Week"}));
    // Here the regular font comes after the blank line, not straight after the bold title as in
    // the other types.
    EXPECT_EQ(Flat(EventPrintLines("Wakeup Computer", f)),
              (Lines{"", "B", "Backup", "Local Computer", "", "R", "Every Day / Week"}));
    // A sequence and an unknown or empty type print nothing at all.
    EXPECT_TRUE(EventPrintLines("Sequence of Events", f).empty());
    EXPECT_TRUE(EventPrintLines("", f).empty());
}

TEST(EventPrintout, TheListPrintsOneRegularLinePerRow) {
    // Each row's four cells are joined by single spaces, so an empty cell leaves a doubled space
    // or a trailing one; a blank line and one regular-font change come before all rows.
    EXPECT_EQ(Flat(ListPrintLines(
                  {{"Application", "Backup", "05/01/2026 09:30:00", ""}, {"Reminder", "Tea", "", "<Past"}})),
              (Lines{"", "R", "Application Backup 05/01/2026 09:30:00 ", "Reminder Tea  <Past"}));
}

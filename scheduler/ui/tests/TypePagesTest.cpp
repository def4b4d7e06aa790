// The event-type pages' rules without their controls.
#include "TypePages.h"

#include <gtest/gtest.h>

#include <set>

using namespace scheduler;

namespace {

TEST(TypePages, ApplicationFieldChecks) {
    // The MsBackup case needs both the backup program and the library under MsBackupFolder to
    // exist; the second call further down answers yes only for paths containing MSBACKUP, and then
    // the finding falls back to Fine.
    const std::set<std::string> files = {"C:\\Tools\\run.exe", std::string(MsBackupFolder) + "\\sh31w32.dll",
                                         "C:\\Program Files\\Accessories\\Backup\\MSBACKUP.EXE"};
    auto exists = [&](const std::string& path) { return files.count(path) > 0; };
    // This path is not in files, so the RunsItself row shows the match against it comes before any
    // existence check, and that letter case is ignored there.
    const std::string own = "C:\\Vantick\\scheduler.exe";
    struct Case {
        std::string Field;
        TApplicationFinding Finding;
    };
    const Case cases[] = {
        {"", TApplicationFinding::Fine},
        {"C:\\Tools\\run.exe", TApplicationFinding::Fine},
        {"\"C:\\Tools\\run.exe\"", TApplicationFinding::Fine},       // quoted, unquoted exists
        {"C:\\Tools\\gone.exe", TApplicationFinding::FileNotFound},
        {"\"C:\\Tools\\gone.exe\"", TApplicationFinding::FileNotFound},
        {"notepad.exe", TApplicationFinding::Fine},                  // no "\": never checked
        {"http://host\\x", TApplicationFinding::Fine},               // a URL: never checked
        {"c:\\vantick\\SCHEDULER.EXE", TApplicationFinding::RunsItself}, // even though missing
        {"C:\\Program Files\\Accessories\\Backup\\MSBACKUP.EXE", TApplicationFinding::MsBackup},
    };
    // Streaming c.Field names the failing row in the test output.
    for (const Case& c : cases) EXPECT_EQ(CheckApplicationField(c.Field, own, exists), c.Finding) << c.Field;
    // Without the library the backup program is just a program.
    EXPECT_EQ(CheckApplicationField("C:\\Program Files\\Accessories\\Backup\\MSBACKUP.EXE", own,
                                    [](const std::string& p) { return p.find("MSBACKUP") != std::string::npos; }),
              TApplicationFinding::Fine);
    // The message upper-cases the path (c:\a b\x.exe becomes C:\A B\X.EXE) and breaks lines with
    // bare \r characters.
    EXPECT_EQ(ApplicationFindingMessage(TApplicationFinding::FileNotFound, "c:\\a b\\x.exe"),
              "File Not Found: C:\\A B\\X.EXE\r\rEnsure that the \"Application\" field points to an existing file "
              "and any\rparameters you wish to pass are placed in the \"Parameters\" field.\r");
}

// At most one quote goes from each end, so ""a"" keeps its inner quotes; a lone quote counts as
// the leading one and leaves an empty string.
TEST(TypePages, StripQuotesTakesOneAtEachEnd) {
    EXPECT_EQ(StripQuotes("\"\"a\"\""), "\"a\"");
    EXPECT_EQ(StripQuotes("\"a"), "a");
    EXPECT_EQ(StripQuotes("\""), "");
    EXPECT_EQ(StripQuotes("a"), "a");
}

TEST(TypePages, WatcherActionsRuledOutByTheirCriteria) {
    // With the flag set, actions 2 to 4 are moved to action 1 while 0 and 1 pass; with the flag
    // clear, no action is ever changed.
    for (int action = 0; action <= 4; ++action) {
        auto fix = WindowActionFix(action, true);
        EXPECT_EQ(fix.has_value(), action > 1) << action;
        if (fix) {
            EXPECT_EQ(fix->Action, 1);
        }
        EXPECT_FALSE(WindowActionFix(action, false));
    }
    // ProcessActionFix proposes a change only for the pair (1, 1). ServiceActionFix proposes one
    // only for (1, 2) and (0, 1); every other pair tried here passes.
    EXPECT_EQ(ProcessActionFix(1, 1)->Action, 2);
    EXPECT_FALSE(ProcessActionFix(0, 1));
    EXPECT_FALSE(ProcessActionFix(2, 1));
    EXPECT_FALSE(ProcessActionFix(1, 2));
    EXPECT_EQ(ServiceActionFix(1, 2)->Action, 1);
    EXPECT_EQ(ServiceActionFix(0, 1)->Action, 2);
    EXPECT_FALSE(ServiceActionFix(0, 2));
    EXPECT_FALSE(ServiceActionFix(1, 1));
    EXPECT_FALSE(ServiceActionFix(1, 3));
    EXPECT_EQ(ServiceActionFix(0, 1)->Message,
              "You can not start a service that is already running.\rUse Stop Service or Run other event.");
}

TEST(TypePages, KeysAndWindowState) {
    // Window states 1 and 3 block the keys only when there is key text; state 2 never blocks them.
    EXPECT_TRUE(KeysBlockedByWindowState(1, "x"));
    EXPECT_TRUE(KeysBlockedByWindowState(3, "x"));
    EXPECT_FALSE(KeysBlockedByWindowState(2, "x"));
    EXPECT_FALSE(KeysBlockedByWindowState(1, ""));
}

TEST(TypePages, MailChecksAndAttachments) {
    // A missing SMTP server is reported whatever the address is. "ab", which has no @, fails;
    // rfind with position 0 tests only the beginning of the message.
    EXPECT_EQ(MailAddressProblem("", "no address"),
              "To send Email Notifications requires a SMTP Server, defined in View - Preferences - Email Setup");
    EXPECT_EQ(MailAddressProblem("smtp", "a@b"), "");
    EXPECT_EQ(MailAddressProblem("smtp", "ab").rfind("Email From/To Addresses should be in valid format ", 0), 0u);
    // Attachments are joined with commas, with no leading comma when the start is empty; an empty
    // list leaves the text as it was.
    EXPECT_EQ(AppendAttachments("A", {"B", "C"}), "A,B,C");
    EXPECT_EQ(AppendAttachments("", {"B"}), "B");
    EXPECT_EQ(AppendAttachments("A", {}), "A");
}

TEST(TypePages, PasswordsBehindThePlaceholder) {
    // A stored password shows as the placeholder. Reading the box back returns the stored password
    // only while the placeholder is untouched, and an empty box clears the password.
    EXPECT_EQ(PasswordBoxText("secret"), "Unchanged!");
    EXPECT_EQ(PasswordBoxText(""), "");
    EXPECT_EQ(PasswordFromBox("Unchanged!", "secret"), "secret");
    EXPECT_EQ(PasswordFromBox("new", "secret"), "new");
    EXPECT_EQ(PasswordFromBox("", "secret"), "");
    // The file names are compared ignoring case, and two empty names do not count as the event
    // itself.
    EXPECT_TRUE(PicksEventItself("2025111.ini", "2025111.INI"));
    EXPECT_FALSE(PicksEventItself("", ""));
    EXPECT_FALSE(PicksEventItself("1.INI", "2.INI"));
}

} // namespace

/*
 * Exercises TFileFind on a temporary Events folder that the fixture fills with two matching files,
 * a text file the *.INI pattern skips, and a folder named x.INI that the pattern also matches and
 * that holds one more file. Each test sets the scope, stop rule and handlers, calls Execute, then
 * checks the OnMatch reports gathered in matches_ along with the counters and the Finished and
 * Aborted flags. In the expected orders a folder comes before the files beside it, and in the
 * deeper scope its contents come before the parent's other files.
 */
#include "core/FileFind.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {

// Events\a.INI (3 bytes), b.INI (5), notes.txt, a folder x.INI holding d.INI (7).
class FileFind : public ::testing::Test {
  protected:
    FileFind() {
        events_ = temp_.Path("Events");
        vcl::CreateDir(events_);
        vcl::CreateDir(events_ + "\\x.INI");
        TempFolder::Write(events_ + "\\a.INI", "aaa");
        TempFolder::Write(events_ + "\\b.INI", "bbbbb");
        TempFolder::Write(events_ + "\\notes.txt", "n");
        TempFolder::Write(events_ + "\\x.INI\\d.INI", "ddddddd");
        find_.FileName = events_ + "\\*.INI";
        find_.StopOnFirstMatch = false;
        // Folder matches are tagged " (folder)" from faDirectory so the expected lists can tell
        // them from files; path ends in a separator, as the Under results show.
        find_.OnMatch = [this](TFileFind&, const vcl::TSearchRec& rec, const std::string& path,
                               const std::string& name) {
            matches_.push_back(path + name + ((rec.Attr & vcl::faDirectory) ? " (folder)" : ""));
        };
    }
    std::string Under(const std::string& name) const { return events_ + "\\" + name; }

    TempFolder temp_;
    std::string events_;
    TFileFind find_;
    std::vector<std::string> matches_;
};

} // namespace

TEST_F(FileFind, CurrentFolderReportsSubFoldersFirstWithoutEnteringThem) {
    find_.SearchScope = ssCurrentDir;
    std::vector<std::string> folders;
    find_.OnChangeDirectory = [&](TFileFind&, const std::string& folder) { folders.push_back(folder); };
    find_.Execute();
    EXPECT_EQ(matches_, (std::vector<std::string>{Under("x.INI (folder)"), Under("a.INI"), Under("b.INI")}));
    EXPECT_EQ(folders, std::vector<std::string>{events_});
    EXPECT_EQ(find_.FolderCount(), 1);
    EXPECT_EQ(find_.FileCount(), 2);
    // Only files count here: 3 bytes of a.INI plus 5 of b.INI give 8, while the matched folder
    // goes to FolderCount instead.
    EXPECT_EQ(find_.TotalSize(), 8);
    EXPECT_EQ(find_.LastMatch(), Under("b.INI"));
    EXPECT_TRUE(find_.Finished);
    EXPECT_FALSE(find_.Aborted);
}

TEST_F(FileFind, BelowEntersSubFoldersBeforeTheParentsMatches) {
    find_.SearchScope = ssCurrentDirAndBelow;
    find_.Execute();
    EXPECT_EQ(matches_, (std::vector<std::string>{Under("x.INI (folder)"), Under("x.INI\\d.INI"),
                                                  Under("a.INI"), Under("b.INI")}));
    EXPECT_EQ(find_.FileCount(), 3);
    // d.INI inside x.INI now counts too: 3 + 5 + 7 = 15.
    EXPECT_EQ(find_.TotalSize(), 15);

    // A second run starts its counters afresh.
    find_.Execute();
    EXPECT_EQ(find_.FileCount(), 3);
}

TEST_F(FileFind, StoppingEarly) {
    find_.SearchScope = ssCurrentDir;
    find_.StopOnFirstMatch = true;
    find_.Execute();
    EXPECT_EQ(matches_.size(), 2u); // the folder, then the first file
    // The folder match does not stop the walk; the first file does, leaving Aborted set and
    // Finished clear.
    EXPECT_TRUE(find_.Aborted);
    EXPECT_FALSE(find_.Finished);

    // A handler that sets Aborted ends the walk at once.
    matches_.clear();
    find_.StopOnFirstMatch = false;
    find_.OnMatch = [this](TFileFind& sender, const vcl::TSearchRec&, const std::string&,
                           const std::string& name) {
        matches_.push_back(name);
        sender.Aborted = true;
    };
    find_.Execute();
    // x.INI is the first entry matched, so the abort in its handler ends the walk before any file.
    EXPECT_EQ(matches_, std::vector<std::string>{"x.INI"});
    EXPECT_FALSE(find_.Finished);
}

TEST_F(FileFind, MessagesAreHandledBetweenEntries) {
    find_.SearchScope = ssCurrentDir;
    int calls = 0;
    find_.ProcessMessages = [&] { ++calls; };
    find_.Execute();
    EXPECT_EQ(calls, 8); // ".", "..", x.INI, a.INI, b.INI, notes.txt, then after each of the two matches
}

TEST_F(FileFind, MissingFolderFindsNothing) {
    find_.FileName = temp_.Path("Missing\\*.INI");
    find_.Execute();
    EXPECT_TRUE(matches_.empty());
    // A folder that cannot be listed still ends the run with Finished set.
    EXPECT_TRUE(find_.Finished);
}

TEST_F(FileFind, WithoutAFolderEveryListedDriveIsWalked) {
    find_.SearchScope = ssCurrentDir;
    find_.FileName = "no-such-file-anywhere.xyz";
    find_.DriveList = "c1Q"; // Wine's prefix has no drive Q:
    std::vector<char> drives;
    std::vector<std::string> folders;
    find_.OnChangeDrive = [&](TFileFind&, char drive) { drives.push_back(drive); };
    find_.OnChangeDirectory = [&](TFileFind&, const std::string& folder) { folders.push_back(folder); };
    find_.OnMatch = nullptr;
    find_.Execute();
    // The lowercase c is reported as C, and neither 1 nor Q raises OnChangeDrive; C is searched
    // from its root C:\.
    EXPECT_EQ(drives, std::vector<char>{'C'});
    EXPECT_EQ(folders, std::vector<std::string>{"C:\\"});
    EXPECT_TRUE(find_.Finished);
}

// Drive combo box, folder list box and file list box, driven through window messages.
#include "win/FileCtrl.h"
#include "win/Forms.h"
#include "rtl/Strings.h"

#include "FormTesting.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace vcl;
using namespace formtest;

namespace {

// Fixture for the file-control tests. Each test gets its own temporary folder and a shown 600 by
// 400 form that owns the controls. The process's working folder is recorded before the test and
// restored after the form is gone.
class FileControls : public ::testing::Test {
  protected:
    // The working folder is saved before anything else, because the folder list box moves it and
    // TearDown has to put it back.
    void SetUp() override {
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, cwd);
        savedCwd = cwd;
        form = MakeForm<TForm>(nullptr, "TfmFileControls");
        form->SetClientWidth(600);
        form->SetClientHeight(400);
        form->Show();
    }
    // The notification a control sends its parent, as the system sends it.
    static void Notify(TControl* control, WORD code) {
        // Builds the WM_COMMAND a child sends its parent: control ID in the low word, notification
        // code in the high word, the child's window as lParam. SendMessage delivers it
        // synchronously, so the handlers have run when Notify returns.
        SendMessageA(GetParent(control->Handle()), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(control->Handle()), code),
                     reinterpret_cast<LPARAM>(control->Handle()));
    }
    // The folder list moves the working folder; the temporary folder can go only
    // once it is not the working folder any more.
    void TearDown() override {
        // The form and its controls go first, then the old working folder comes back; temp is
        // destroyed after TearDown, when it is no longer the working folder.
        form.reset();
        SetCurrentDirectoryA(savedCwd.c_str());
    }
    // Reads the process's current folder, the one a folder list box is expected to move.
    std::string Cwd() const {
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, cwd);
        return cwd;
    }
    // Copies the rows in display order so a whole list can be checked with one vector comparison.
    static std::vector<std::string> ItemsOf(TListBox* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->Items().Count(); ++i)
            items.push_back(list->Items()[i]);
        return items;
    }
    TempFolder temp;
    std::string savedCwd;
    FormPtr<TForm> form;
};

using Names = std::vector<std::string>;

// Turns the GetLogicalDrives bit mask into lower-case letters in ascending order, bit 0 being a;
// for example mask 0x02000004 gives {'c', 'z'}.
std::vector<char> SystemDrives() {
    std::vector<char> letters;
    DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i)
        if (mask & (1u << i)) letters.push_back(static_cast<char>('a' + i));
    return letters;
}

} // namespace

TEST_F(FileControls, DriveBoxListsTheDrivesAndReportsChangesOfTheLetter) {
    auto* drives = new TDriveComboBox(form.get());
    std::vector<char> letters = SystemDrives();
    ASSERT_GE(letters.size(), 2u); // c: and z: under Wine
    // One row per drive, in the same order as the mask, each beginning with the letter and a
    // colon.
    ASSERT_EQ(drives->Items().Count(), static_cast<int>(letters.size()));
    for (size_t i = 0; i < letters.size(); ++i)
        EXPECT_EQ(drives->Items()[static_cast<int>(i)].substr(0, 2), std::string(1, letters[i]) + ":");
    EXPECT_EQ(drives->Style(), csDropDownList);

    std::string events;
    drives->OnChange = [&](TObject*) { events += std::string("change ") + drives->Drive() + ";"; };
    drives->OnClick = [&](TObject*) { events += std::string("click ") + drives->Drive() + ";"; };

    // From code: a new letter (either case) fires OnChange once; the same letter nothing.
    char other = drives->Drive() == letters[0] ? letters[1] : letters[0];
    // An upper-case letter is passed to show SetDrive folds case: Drive() and the text report the
    // lower-case letter.
    drives->SetDrive(static_cast<char>(other - 'a' + 'A'));
    EXPECT_EQ(drives->Drive(), other);
    EXPECT_EQ(drives->Text().substr(0, 2), std::string(1, other) + ":");
    // The same letter again must add nothing, so events holds a single change entry.
    drives->SetDrive(other);
    EXPECT_EQ(events, std::string("change ") + other + ";");
    // Walks up from b to the first letter no drive has; setting it must throw and leave the
    // current drive untouched.
    char missing = 'b';
    while (std::find(letters.begin(), letters.end(), missing) != letters.end())
        ++missing;
    EXPECT_THROW(drives->SetDrive(missing), EInvalidOperation);
    EXPECT_EQ(drives->Drive(), other);

    // The user's choice: the letter is there for both handlers, change first.
    events.clear();
    // Picks whichever of the first two drives is not current, so the simulated selection is a real
    // change.
    int index = other == letters[0] ? 1 : 0;
    SendMessageA(drives->Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no notification, so CBN_SELCHANGE is delivered by hand as a user's pick
    // would be; OnChange must come before OnClick.
    Notify(drives, CBN_SELCHANGE);
    char chosen = letters[static_cast<size_t>(index)];
    EXPECT_EQ(events, std::string("change ") + chosen + ";click " + chosen + ";");
    EXPECT_EQ(drives->Drive(), chosen);
}

TEST(FileMasks, MatchLikeTheSystemWithoutRegardToCase) {
    struct Case {
        const char *name, *masks;
        bool match;
    } cases[] = {
        {"OVS_2024.prn", "*.prn", true},
        {"ovs.PRN", "*.prn", true},
        {"ovs.prnx", "*.prn", false},
        {"spectrum.txt", "*.prn;*.txt;*.csv", true},
        {"spectrum.csv", "*.prn ; *.csv", true},
        {"spectrum.dat", "*.prn;*.txt;*.csv", false},
        {"LC20240105ADU.txt", "LC*ADU*.txt", true},
        {"LC20240105SFU.txt", "LC*ADU*.txt", false},
        {"noextension", "*.*", true},
        {"a.b.c", "*.c", true},
        {"frq00001.cfg", "frq?????.cfg", true},
        {"frq001.cfg", "frq?????.cfg", false},
        {"anything", "", true},
        {"x", ";;", true},
    };
    // The name and mask are streamed on failure so the failing row can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMasks(c.name, c.masks), c.match) << c.name << " " << c.masks;
}

TEST_F(FileControls, FileListShowsTheFilesOfItsMasksSortedAndRereadsOnUpdate) {
    // Case differences and near misses such as e.prnx test that matching ignores case but respects
    // the whole extension.
    for (const char* name : {"OVS_b.prn", "a.PRN", "c.txt", "d.csv", "e.prnx", "f.dat", "hidden.prn"})
        temp.Write(name, "x");
    // The hidden file and the folder named folder.prn both fit *.prn, yet neither may be listed.
    SetFileAttributesA(temp.Path("hidden.prn").c_str(), FILE_ATTRIBUTE_HIDDEN);
    CreateDirectoryA(temp.Path("folder.prn").c_str(), nullptr);

    auto* files = new TFileListBox(form.get());
    files->SetMask("*.prn");
    files->SetDirectory(temp.Dir());
    // Rows are sorted by name without regard to case, so a.PRN comes before OVS_b.prn.
    EXPECT_EQ(ItemsOf(files), (Names{"a.PRN", "OVS_b.prn"}));
    // A new mask rereads the folder without another SetDirectory.
    files->SetMask("*.prn;*.txt;*.csv");
    EXPECT_EQ(ItemsOf(files), (Names{"a.PRN", "c.txt", "d.csv", "OVS_b.prn"}));
    // No row has the focus yet, so no file is named.
    EXPECT_EQ(files->FileName(), "");

    // Several rows: the row with the focus names the file.
    files->SetMultiSelect(true);
    // Rows 1 and 3 are selected, but only the focused row 3 decides FileName, which is the full
    // path of OVS_b.prn.
    files->SetSelected(1, true);
    files->SetSelected(3, true);
    files->SetItemIndex(3);
    EXPECT_EQ(files->SelCount(), 2);
    EXPECT_EQ(files->FileName(), temp.Path("OVS_b.prn"));

    temp.Write("b.txt", "x");
    DeleteFileA(temp.Path("a.PRN").c_str());
    // Update rereads the folder: b.txt appears, a.PRN is gone, and the old selection is dropped
    // rather than moved onto other rows.
    files->Update();
    EXPECT_EQ(ItemsOf(files), (Names{"b.txt", "c.txt", "d.csv", "OVS_b.prn"}));
    EXPECT_EQ(files->SelCount(), 0);
}

TEST_F(FileControls, DriveFolderAndFileListsFollowEachOther) {
    CreateDirectoryA(temp.Path("OVS").c_str(), nullptr);
    CreateDirectoryA(temp.Path("Lightcurves").c_str(), nullptr);
    std::ofstream(temp.Path("OVS\\OVS_1.prn")) << "x";
    auto* drives = new TDriveComboBox(form.get());
    auto* folders = new TDirectoryListBox(form.get());
    auto* files = new TFileListBox(form.get());
    files->SetMask("*.prn");
    // Links run from the drive box to the folder list to the file list, so a change in one is
    // pushed downstream.
    folders->SetFileList(files);
    drives->SetDirList(folders);
    std::vector<std::string> changes;
    folders->OnChange = [&](TObject*) { changes.push_back(folders->Directory()); };

    // The trailing backslash is stripped. The working folder moves there (compared without case),
    // OnChange fires once, and the file list follows; that folder holds no .prn files.
    folders->SetDirectory(temp.Dir() + "\\");
    EXPECT_EQ(folders->Directory(), temp.Dir());
    EXPECT_TRUE(AnsiSameText(Cwd(), temp.Dir()));
    EXPECT_EQ(changes, Names{temp.Dir()});
    EXPECT_EQ(files->Directory(), temp.Dir());
    EXPECT_EQ(files->Items().Count(), 0);
    EXPECT_EQ(drives->Drive(), 'c');
    // Root, the folders down to the current one (chosen), then its own folders.
    Names rows = ItemsOf(folders);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.front(), "c:\\");
    int current = folders->ItemIndex();
    EXPECT_EQ(folders->GetItemPath(current), temp.Dir());
    // The current folder's subfolders follow its row, sorted by name, so current + 2 is OVS.
    EXPECT_EQ(Names(rows.begin() + current + 1, rows.end()), (Names{"Lightcurves", "OVS"}));

    // A double click opens a folder; the file list and the working folder follow.
    SendMessageA(folders->Handle(), LB_SETCURSEL, static_cast<WPARAM>(current + 2), 0);
    Notify(folders, LBN_DBLCLK);
    EXPECT_EQ(folders->Directory(), temp.Path("OVS"));
    EXPECT_EQ(ItemsOf(files), Names{"OVS_1.prn"});
    EXPECT_TRUE(AnsiSameText(Cwd(), temp.Path("OVS")));
    files->SetItemIndex(0);
    EXPECT_EQ(files->FileName(), temp.Path("OVS\\OVS_1.prn"));

    // A missing folder changes nothing.
    changes.clear();
    // A missing folder throws before anything moves: Directory stays on OVS and OnChange never
    // fires.
    EXPECT_THROW(folders->SetDirectory(temp.Path("missing")), EInvalidOperation);
    EXPECT_EQ(folders->Directory(), temp.Path("OVS"));
    EXPECT_TRUE(changes.empty());

    // Another drive: the folder list goes to that drive's current folder, and back.
    std::string driveEvents;
    drives->OnChange = [&](TObject*) { driveEvents += drives->Drive(); };
    // The drive box moves the folder list, and with it the file list, to drive z. Setting a folder
    // on c through the folder list then pushes c back into the drive box, so its OnChange fires
    // twice, giving "zc".
    drives->SetDrive('z');
    EXPECT_EQ(folders->Drive(), 'z');
    EXPECT_EQ(files->Directory(), folders->Directory());
    folders->SetDirectory(temp.Path("Lightcurves"));
    EXPECT_EQ(drives->Drive(), 'c');
    EXPECT_EQ(driveEvents, "zc");
}

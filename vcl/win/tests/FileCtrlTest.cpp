// Drive combo box, folder list box and file list box, driven through window messages.
#include "win/FileCtrl.h"
#include "win/Forms.h"

#include "FormTesting.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vcl;
using namespace formtest;

namespace {

class FileControls : public ::testing::Test {
  protected:
    void SetUp() override {
        form = MakeForm<TForm>(nullptr, "TfmFileControls");
        form->SetClientWidth(600);
        form->SetClientHeight(400);
        form->Show();
    }
    // The notification a control sends its parent, as the system sends it.
    static void Notify(TControl* control, WORD code) {
        SendMessageA(GetParent(control->Handle()), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(control->Handle()), code),
                     reinterpret_cast<LPARAM>(control->Handle()));
    }
    FormPtr<TForm> form;
};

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
    ASSERT_EQ(drives->Items().Count(), static_cast<int>(letters.size()));
    for (size_t i = 0; i < letters.size(); ++i)
        EXPECT_EQ(drives->Items()[static_cast<int>(i)].substr(0, 2), std::string(1, letters[i]) + ":");
    EXPECT_EQ(drives->Style(), csDropDownList);

    std::string events;
    drives->OnChange = [&](TObject*) { events += std::string("change ") + drives->Drive() + ";"; };
    drives->OnClick = [&](TObject*) { events += std::string("click ") + drives->Drive() + ";"; };

    // From code: a new letter (either case) fires OnChange once; the same letter nothing.
    char other = drives->Drive() == letters[0] ? letters[1] : letters[0];
    drives->SetDrive(static_cast<char>(other - 'a' + 'A'));
    EXPECT_EQ(drives->Drive(), other);
    EXPECT_EQ(drives->Text().substr(0, 2), std::string(1, other) + ":");
    drives->SetDrive(other);
    EXPECT_EQ(events, std::string("change ") + other + ";");
    char missing = 'b';
    while (std::find(letters.begin(), letters.end(), missing) != letters.end())
        ++missing;
    EXPECT_THROW(drives->SetDrive(missing), EInvalidOperation);
    EXPECT_EQ(drives->Drive(), other);

    // The user's choice: the letter is there for both handlers, change first.
    events.clear();
    int index = other == letters[0] ? 1 : 0;
    SendMessageA(drives->Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Notify(drives, CBN_SELCHANGE);
    char chosen = letters[static_cast<size_t>(index)];
    EXPECT_EQ(events, std::string("change ") + chosen + ";click " + chosen + ";");
    EXPECT_EQ(drives->Drive(), chosen);
}

#include "win/FileCtrl.h"

#include "rtl/Strings.h"

namespace vcl {

namespace {

char LowerLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The drive of the process's current folder; 'c' when that is a network path.
char CurrentDrive() {
    char dir[MAX_PATH + 1] = {};
    DWORD n = GetCurrentDirectoryA(sizeof dir, dir);
    if (n >= 2 && n < sizeof dir && dir[1] == ':') return LowerLetter(dir[0]);
    return 'c';
}

// Only drives that answer at once are asked for their volume's name: an empty
// floppy or card reader would keep the list waiting.
std::string DriveText(char letter) {
    std::string root = std::string(1, letter) + ":\\";
    std::string text = std::string(1, letter) + ":";
    UINT type = GetDriveTypeA(root.c_str());
    if (type != DRIVE_FIXED && type != DRIVE_REMOTE && type != DRIVE_RAMDISK) return text;
    char volume[MAX_PATH + 1] = {};
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    BOOL ok =
        GetVolumeInformationA(root.c_str(), volume, sizeof volume, nullptr, nullptr, nullptr, nullptr, 0);
    SetErrorMode(oldMode);
    if (ok && volume[0]) text += " [" + AnsiLowerCase(volume) + "]";
    return text;
}

} // namespace

// ---- TDriveComboBox ----

TDriveComboBox::TDriveComboBox(TControl* parent) : TComboBox(parent), drive_(CurrentDrive()) {
    SetStyle(csDropDownList);
    BuildList();
}

void TDriveComboBox::BuildList() {
    letters_.clear();
    Items().Clear();
    DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(mask & (1u << i))) continue;
        char letter = static_cast<char>('a' + i);
        letters_.push_back(letter);
        Items().Add(DriveText(letter));
    }
    SelectDriveItem();
}

void TDriveComboBox::SelectDriveItem() {
    int index = -1;
    for (size_t i = 0; i < letters_.size(); ++i)
        if (letters_[i] == drive_) index = static_cast<int>(i);
    SetItemIndex(index);
}

void TDriveComboBox::SetDrive(char drive) {
    drive = LowerLetter(drive);
    auto known = [&] {
        for (char letter : letters_)
            if (letter == drive) return true;
        return false;
    };
    if (!known()) BuildList();
    if (!known()) throw EInvalidOperation(std::string("Drive ") + drive + ": does not exist");
    if (drive == drive_) {
        SelectDriveItem();
        return;
    }
    drive_ = drive;
    SelectDriveItem();
    DriveChanged();
}

void TDriveComboBox::DriveChanged() {
    if (OnChange) OnChange(this);
}

bool TDriveComboBox::Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        int index = ItemIndex();
        if (index >= 0 && index < static_cast<int>(letters_.size()) &&
            letters_[static_cast<size_t>(index)] != drive_) {
            drive_ = letters_[static_cast<size_t>(index)];
            DriveChanged();
        }
        Click();
        return true;
    }
    return TComboBox::Notify(message, wParam, lParam, result);
}

} // namespace vcl

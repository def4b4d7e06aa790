// Drive combo box, folder list box and file list box. Wired together, the drive
// box moves the folder list to the current folder of its drive, and the folder
// list gives the file list its folder.
#pragma once

#include "win/StdCtrls.h"

#include <string>
#include <vector>

namespace vcl {

// The drives of the system, each shown as its lower-case letter, a colon and the
// volume's name in brackets when it has one ("c: [system]").
class TDriveComboBox : public TComboBox {
  public:
    explicit TDriveComboBox(TControl* parent);

    // The chosen drive's letter in lower case.
    char Drive() const { return drive_; }
    // Chooses the drive (either case); a change fires OnChange and moves the
    // folder list. A letter that names no drive raises EInvalidOperation.
    void SetDrive(char drive);
    // Reads the drives again (a drive mapped or removed since).
    void BuildList();

    // A choice in the list fires OnChange, then OnClick.

  protected:
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    void SelectDriveItem();
    void DriveChanged();

    std::vector<char> letters_;
    char drive_ = 'c';
};

} // namespace vcl

// Drive combo box, folder list box and file list box. Wired together, the drive
// box moves the folder list to the current folder of its drive, and the folder
// list gives the file list its folder.
#pragma once

#include "win/StdCtrls.h"

#include <string>
#include <vector>

namespace vcl {

class TDirectoryListBox;
class TFileListBox;

// Whether the file name matches one of the masks ("*.prn;LC*ADU*.txt"): '*' and
// '?' as the system uses them, without regard to case; "*.*" matches every name.
bool MatchesMasks(const std::string& name, const std::string& masks);

// The drives of the system, each shown as its lower-case letter, a colon and the
// volume's name in brackets when it has one ("c: [system]").
class TDriveComboBox : public TComboBox {
  public:
    explicit TDriveComboBox(TControl* parent);
    ~TDriveComboBox() override;

    // The chosen drive's letter in lower case.
    char Drive() const { return drive_; }
    // Chooses the drive (either case); a change fires OnChange and moves the
    // folder list. A letter that names no drive raises EInvalidOperation.
    void SetDrive(char drive);
    TDirectoryListBox* DirList() const { return dirList_; }
    // The folder list follows the drive, and the drive box follows a folder list
    // sent to another drive.
    void SetDirList(TDirectoryListBox* list);
    // Reads the drives again (a drive mapped or removed since).
    void BuildList();

    // A choice in the list fires OnChange, then OnClick.

  protected:
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    friend class TDirectoryListBox;
    void SelectDriveItem();
    void DriveChanged();

    std::vector<char> letters_;
    char drive_ = 'c';
    TDirectoryListBox* dirList_ = nullptr;
};

// The folders from the drive's root down to the current folder, then the current
// folder's own folders, each indented by its depth. A double click opens a
// folder. The current folder is also the process's working folder.
class TDirectoryListBox : public TListBox {
  public:
    explicit TDirectoryListBox(TControl* parent);
    ~TDirectoryListBox() override;

    // Without a trailing '\' except at a drive's root ("c:\").
    const std::string& Directory() const { return directory_; }
    // Opens the folder and makes it the working folder; a change fires OnChange
    // and gives the file list the folder. A missing folder raises EInvalidOperation.
    void SetDirectory(const std::string& path);
    // The drive's letter in lower case; 0 for a network path.
    char Drive() const;
    // Opens the drive's current folder when the drive differs.
    void SetDrive(char drive);
    TFileListBox* FileList() const { return fileList_; }
    void SetFileList(TFileListBox* list);
    // The folder that row shows.
    std::string GetItemPath(int index) const;
    // Reads the folders again (folders made or removed since).
    void Update();

    TNotifyEvent OnChange;

  protected:
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void FontChanged() override;

  private:
    friend class TDriveComboBox;
    friend class TFileListBox;
    void BuildList();
    void DrawRow(const DRAWITEMSTRUCT& item);

    std::string directory_;
    std::vector<std::string> paths_;
    std::vector<int> levels_;
    TFileListBox* fileList_ = nullptr;
    TDriveComboBox* driveCombo_ = nullptr;
};

// The files of a folder that match the mask, sorted by name without regard to
// case; hidden and system files are left out.
class TFileListBox : public TListBox {
  public:
    explicit TFileListBox(TControl* parent);
    ~TFileListBox() override;

    const std::string& Directory() const { return directory_; }
    // Lists the folder's files (the working folder is not changed).
    void SetDirectory(const std::string& path);
    // Masks separated by ';' ("*.prn;*.txt;*.csv"); "*.*" at start.
    const std::string& Mask() const { return mask_; }
    void SetMask(const std::string& mask);
    // The folder and name of the row with the focus; empty when there is none.
    std::string FileName();
    // Reads the folder again; no row is chosen afterwards.
    void Update();

  private:
    friend class TDirectoryListBox;
    std::string directory_;
    std::string mask_ = "*.*";
    TDirectoryListBox* dirList_ = nullptr;
};

} // namespace vcl

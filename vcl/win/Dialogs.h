// Open, save and folder dialogs, ShowMessage, and the seam through which tests
// script the dialogs.
//
// The file dialogs are plain data until Execute: set their fields, call
// Execute, read FileName (and Files for several).
#pragma once

#include "win/Classes.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace vcl {

using TOpenOptions = unsigned;
constexpr TOpenOptions ofReadOnly = 1, ofOverwritePrompt = 2, ofHideReadOnly = 4, ofNoChangeDir = 8,
                       ofAllowMultiSelect = 16, ofPathMustExist = 32, ofFileMustExist = 64,
                       ofCreatePrompt = 128, ofNoReadOnlyReturn = 256, ofEnableSizing = 512;

enum class FileDialogKind { Open, Save, Folder };

class TOpenDialog : public TComponent {
  public:
    explicit TOpenDialog(TComponent* owner);

    // True when the user chose (FileName and Files then hold the choice).
    virtual bool Execute();

    std::string Title;
    // "All Files (*.*)|*.*|Program Files (*.exe)|*.exe": description and mask pairs.
    std::string Filter;
    int FilterIndex = 1;
    std::string DefaultExt; // without the dot
    std::string InitialDir;
    std::string FileName;
    TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
    // Every chosen file with its folder, in the dialog's order.
    TStringList Files;

  protected:
    TOpenDialog(TComponent* owner, FileDialogKind kind) : TComponent(owner), kind_(kind) {}

  private:
    FileDialogKind kind_ = FileDialogKind::Open;
};

class TSaveDialog : public TOpenDialog {
  public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner, FileDialogKind::Save) {}
};

// The folder dialog: true with the chosen folder in directory. The dialog starts
// at directory; root (empty: the desktop) is the top of the tree.
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory);

// A folder dialog rooted at a shell folder that has no path of its own (the
// computer's drives: CSIDL_DRIVES), owned by the active window; a folder without
// a file-system path is not a choice.
struct TShellFolder {
    int Csidl;
};
constexpr TShellFolder sfDrives{0x0011}; // CSIDL_DRIVES
using TSelectDirExtOpts = unsigned;
constexpr TSelectDirExtOpts sdNewFolder = 1, sdShowEdit = 2, sdNewUI = 4;
bool SelectDirectory(const std::string& caption, TShellFolder root, std::string& directory,
                     TSelectDirExtOpts options = sdNewUI | sdShowEdit);

// A box with the text, the application's title and an OK button.
void ShowMessage(const std::string& text);

// What a dialog was asked to show, and what the user answered. A folder dialog
// passes its caption as Title, its root as InitialDir (or ShellRoot, a CSIDL)
// and the starting folder as FileName.
struct FileDialogCall {
    FileDialogKind Kind;
    std::string Title, Filter, DefaultExt, InitialDir, FileName;
    int FilterIndex;
    TOpenOptions Options;
    int ShellRoot = -1;
    TSelectDirExtOpts FolderOptions = 0;
};
struct FileDialogAnswer {
    bool Ok = false;
    std::vector<std::string> Files; // for a folder dialog: the folder
    int FilterIndex = 0;            // 0 keeps the dialog's
};

// An empty handler restores the system's dialogs; returns the handler that was in place.
using FileDialogHandler = std::function<FileDialogAnswer(const FileDialogCall&)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// Test aid: while it lives, every open, save and folder dialog is recorded and
// answered with the next scripted answer, then cancelled once the script has run out.
class ScriptedFileDialogs {
  public:
    explicit ScriptedFileDialogs(std::vector<FileDialogAnswer> answers = {});
    ~ScriptedFileDialogs();
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    void Answer(FileDialogAnswer answer) { answers_.push_back(std::move(answer)); }
    const std::vector<FileDialogCall>& Calls() const { return calls_; }

  private:
    std::vector<FileDialogAnswer> answers_;
    size_t next_ = 0;
    std::vector<FileDialogCall> calls_;
    FileDialogHandler previous_;
};

} // namespace vcl

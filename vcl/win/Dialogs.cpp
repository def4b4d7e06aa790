/*
 * Runs the open, save and folder dialogs through one routing point: each request is packed into a
 * FileDialogCall and passed to Ask, which gives it to the installed FileDialogHandler if there is
 * one, or else to the system's common file dialog or shell folder browser. TOpenDialog::Execute
 * and SelectDirectory copy the returned FileDialogAnswer into their fields only when it is Ok and
 * names at least one file. The handler is a single shared slot: SetFileDialogHandler swaps it, and
 * ScriptedFileDialogs installs a recording handler for its lifetime and puts the previous one back
 * when destroyed.
 */
#include "win/Dialogs.h"

#include "rtl/Paths.h"
#include "win/Forms.h"
#include "win/MessageBox.h"

#include <commdlg.h>
#include <shlobj.h>

namespace vcl {

namespace {

FileDialogHandler& Handler() {
    // Allocated on first use and never deleted, so the slot stays usable even while static objects
    // are being destroyed.
    static auto* handler = new FileDialogHandler;
    return *handler;
}

DWORD OpenFlags(TOpenOptions options) {
    const std::pair<TOpenOptions, DWORD> map[] = {
        {ofReadOnly, OFN_READONLY},
        {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
        {ofHideReadOnly, OFN_HIDEREADONLY},
        {ofNoChangeDir, OFN_NOCHANGEDIR},
        {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
        {ofPathMustExist, OFN_PATHMUSTEXIST},
        {ofFileMustExist, OFN_FILEMUSTEXIST},
        {ofCreatePrompt, OFN_CREATEPROMPT},
        {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
        {ofEnableSizing, OFN_ENABLESIZING},
    };
    // OFN_EXPLORER is always set because with it a multiple selection comes back as NUL-separated
    // names, the form ChosenFiles parses.
    DWORD flags = OFN_EXPLORER;
    for (const auto& [option, flag] : map)
        if (options & option) flags |= flag;
    return flags;
}

// One full path, or a folder followed by the names chosen in it.
std::vector<std::string> ChosenFiles(const char* buffer) {
    // Example: "C:\Docs" NUL "a.txt" NUL "b.txt" NUL NUL gives C:\Docs\a.txt and C:\Docs\b.txt,
    // while "C:\x.txt" NUL NUL stops here with the one path; the second NUL is there because the
    // buffer is zero-filled.
    std::string first = buffer;
    const char* next = buffer + first.size() + 1;
    if (*next == '\0') return {first};
    std::vector<std::string> files;
    std::string folder = IncludeTrailingPathDelimiter(first);
    while (*next) {
        std::string name = next;
        files.push_back(folder + name);
        next += name.size() + 1;
    }
    return files;
}

FileDialogAnswer SystemFileDialog(const FileDialogCall& call) {
    std::string filter = call.Filter;
    // The common dialog wants description and mask strings each ending in NUL, with an extra NUL
    // after the last: "Text|*.txt" becomes "Text" NUL "*.txt" NUL NUL.
    for (char& c : filter)
        if (c == '|') c = '\0';
    filter.append(2, '\0');
    // The buffer is large enough for a multiple selection and zero-filled so that a single path is
    // followed by two NULs; lstrcpynA cuts a longer FileName to fit and always terminates it.
    std::vector<char> file(65536, '\0');
    lstrcpynA(file.data(), call.FileName.c_str(), static_cast<int>(file.size()));
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = call.Filter.empty() ? nullptr : filter.c_str();
    // The dialog counts filters from 1; it writes the user's last filter back into nFilterIndex,
    // which is read after it closes.
    ofn.nFilterIndex = static_cast<DWORD>(call.FilterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = call.InitialDir.empty() ? nullptr : call.InitialDir.c_str();
    ofn.lpstrTitle = call.Title.empty() ? nullptr : call.Title.c_str();
    ofn.lpstrDefExt = call.DefaultExt.empty() ? nullptr : call.DefaultExt.c_str();
    ofn.Flags = OpenFlags(call.Options);
    FileDialogAnswer answer;
    // Folder calls never get here because Ask sends them elsewhere, so any kind other than Save
    // opens the Open dialog.
    answer.Ok =
        (call.Kind == FileDialogKind::Save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn)) != FALSE;
    if (answer.Ok) {
        answer.Files = ChosenFiles(file.data());
        answer.FilterIndex = static_cast<int>(ofn.nFilterIndex);
    }
    return answer;
}

// On start-up the browser selects the starting folder; TRUE says lParam is a path string. That
// string belongs to the call, which lives until SHBrowseForFolderA returns.
int CALLBACK BrowseCallback(HWND wnd, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && start) SendMessageA(wnd, BFFM_SETSELECTIONA, TRUE, start);
    return 0;
}

FileDialogAnswer SystemFolderDialog(const FileDialogCall& call) {
    char display[MAX_PATH] = {};
    PIDLIST_ABSOLUTE root = nullptr;
    // A shell root takes precedence over InitialDir; with neither, root stays null and the browser
    // starts its tree at the desktop.
    if (call.ShellRoot >= 0)
        SHGetSpecialFolderLocation(nullptr, call.ShellRoot, &root);
    else if (!call.InitialDir.empty())
        root = ILCreateFromPathA(call.InitialDir.c_str());
    // The new dialog style runs on OLE.
    bool newUI = (call.FolderOptions & sdNewUI) != 0;
    // ole records whether OleInitialize succeeded, so OleUninitialize is called only to balance a
    // successful call.
    bool ole = newUI && SUCCEEDED(OleInitialize(nullptr));
    BROWSEINFOA info{};
    info.hwndOwner = GetActiveWindow();
    info.pidlRoot = root;
    info.pszDisplayName = display;
    info.lpszTitle = call.Title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | (newUI ? BIF_NEWDIALOGSTYLE : 0) |
                   ((call.FolderOptions & sdShowEdit) ? BIF_EDITBOX : 0) |
                   (newUI && !(call.FolderOptions & sdNewFolder) ? BIF_NONEWFOLDERBUTTON : 0);
    info.lpfn = BrowseCallback;
    info.lParam = call.FileName.empty() ? 0 : reinterpret_cast<LPARAM>(call.FileName.c_str());
    FileDialogAnswer answer;
    // A chosen folder without a file-system path fails SHGetPathFromIDListA and leaves the answer
    // not Ok; the item list is freed either way.
    if (PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info)) {
        char path[MAX_PATH] = {};
        if (SHGetPathFromIDListA(chosen, path)) {
            answer.Ok = true;
            answer.Files.push_back(path);
        }
        CoTaskMemFree(chosen);
    }
    if (root) ILFree(root);
    if (ole) OleUninitialize();
    return answer;
}

FileDialogAnswer Ask(const FileDialogCall& call) {
    // An empty std::function tests false, so the system dialogs run when no handler is installed.
    if (const FileDialogHandler& handler = Handler()) return handler(call);
    return call.Kind == FileDialogKind::Folder ? SystemFolderDialog(call) : SystemFileDialog(call);
}

} // namespace

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TOpenDialog::Execute() {
    FileDialogAnswer answer =
        Ask(FileDialogCall{kind_, Title, Filter, DefaultExt, InitialDir, FileName, FilterIndex, Options});
    // On cancel, Title, FileName, Files and FilterIndex keep their old values; on success Files is
    // replaced and FileName becomes the first file.
    if (!answer.Ok || answer.Files.empty()) return false;
    Files.Clear();
    for (const std::string& file : answer.Files)
        Files.Add(file);
    FileName = answer.Files.front();
    // A FilterIndex of 0 in the answer leaves the dialog's own index unchanged.
    if (answer.FilterIndex > 0) FilterIndex = answer.FilterIndex;
    return true;
}

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
    FileDialogAnswer answer =
        Ask(FileDialogCall{FileDialogKind::Folder, caption, "", "", root, directory, 0, 0});
    if (!answer.Ok || answer.Files.empty()) return false;
    directory = answer.Files.front();
    return true;
}

bool SelectDirectory(const std::string& caption, TShellFolder root, std::string& directory,
                     TSelectDirExtOpts options) {
    FileDialogCall call{FileDialogKind::Folder, caption, "", "", "", directory, 0, 0};
    call.ShellRoot = root.Csidl;
    call.FolderOptions = options;
    FileDialogAnswer answer = Ask(call);
    if (!answer.Ok || answer.Files.empty()) return false;
    directory = answer.Files.front();
    return true;
}

void ShowMessage(const std::string& text) {
    ShowMessageBox(text, Application->Title(), MB_OK, GetActiveWindow());
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    // Moves the old handler out before assigning the new one, so the caller can put it back later.
    FileDialogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

ScriptedFileDialogs::ScriptedFileDialogs(std::vector<FileDialogAnswer> answers)
    : answers_(std::move(answers)) {
    // The lambda captures this, which is why copying is deleted. Every call is recorded, including
    // calls made after the script runs out; those get a default FileDialogAnswer, which is not Ok
    // and acts like Cancel.
    previous_ = SetFileDialogHandler([this](const FileDialogCall& call) {
        calls_.push_back(call);
        return next_ < answers_.size() ? answers_[next_++] : FileDialogAnswer{};
    });
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
    // Restores whatever was installed before, so nested scripts must be destroyed in reverse order
    // of creation.
    SetFileDialogHandler(std::move(previous_));
}

} // namespace vcl

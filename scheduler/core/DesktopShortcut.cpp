/*
 * Builds shell link files through IShellLinkA and saves them with IPersistFile; from these it
 * places an event's RunNow shortcut on the desktop. Every failing HRESULT becomes an
 * EShortcutError carrying the system's message. ComScope and ComPtr tie COM initialization and
 * interface references to one call. The pointers are declared after the scope, so they are
 * released before COM is uninitialized.
 */
#include "core/DesktopShortcut.h"

#include "core/SrvCtrl.h"

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <cstring>

namespace scheduler {

namespace {

[[noreturn]] void Fail(const std::string& what, HRESULT hr) {
    // The HRESULT is passed as a DWORD so that SysErrorMessage supplies its text.
    throw EShortcutError(what + ": " + SysErrorMessage(static_cast<DWORD>(hr)));
}

void Check(HRESULT hr, const char* what) {
    if (FAILED(hr)) Fail(what, hr);
}

std::wstring Wide(const std::string& text) {
    // The length includes the terminating null. A failed conversion gives 0, and the one-character
    // string is then resized to empty.
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

// COM for the duration of one call, whatever the caller did before.
class ComScope {
  public:
    // CoInitialize gives S_FALSE when the thread already has COM. S_FALSE still counts as
    // SUCCEEDED, so each successful initialization is paired with exactly one CoUninitialize, and
    // a failed one with none.
    ComScope() : hr_(CoInitialize(nullptr)) {}
    ~ComScope() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    HRESULT hr_;
};

template <class T> class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return p_; }
    // Hands the address of the held pointer to a creator; each ComPtr here is filled once,
    // starting empty.
    void** Out() { return reinterpret_cast<void**>(&p_); }

  private:
    T* p_ = nullptr;
};

} // namespace

std::string GetShellFolderPath(int csidl) {
    char buffer[MAX_PATH + 1] = {};
    // The buffer is zeroed and one longer than MAX_PATH; a failing HRESULT gives an empty text.
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return "";
    return buffer;
}

std::string CleanFileName(const std::string& name) {
    std::string clean;
    for (char c : name)
        clean += static_cast<unsigned char>(c) < 32 || std::strchr("\\/:*?\"<>|", c) ? '_' : c;
    while (!clean.empty() && (clean.back() == ' ' || clean.back() == '.'))
        clean.pop_back();
    return clean;
}

void CreateShortcutFile(const std::string& linkPath, const std::string& target, const std::string& arguments,
                        const std::string& workingFolder) {
    ComScope com;
    ComPtr<IShellLinkA> link;
    Check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.Out()),
          "Cannot create the shell link");
    Check(link->SetPath(target.c_str()), "Cannot set the shortcut's target");
    Check(link->SetArguments(arguments.c_str()), "Cannot set the shortcut's arguments");
    Check(link->SetWorkingDirectory(workingFolder.c_str()), "Cannot set the shortcut's folder");
    ComPtr<IPersistFile> file;
    Check(link->QueryInterface(IID_IPersistFile, file.Out()), "Cannot save the shell link");
    // The temporary message text lives until the end of the full expression, so Check can still
    // use its pointer. FALSE saves the link without making linkPath the object's current file.
    Check(file->Save(Wide(linkPath).c_str(), FALSE), ("Cannot write " + linkPath).c_str());
}

void CreateDesktopShortcut(const std::string& target, const std::string& arguments, const std::string& name,
                           std::string& path, const std::string& workingFolder) {
    std::string desktop = GetShellFolderPath(CSIDL_DESKTOPDIRECTORY);
    if (desktop.empty()) throw EShortcutError("The desktop folder is unknown");
    // path is set before the write, so the caller has it even when the write throws.
    path = desktop + "\\" + CleanFileName(name) + ".lnk";
    CreateShortcutFile(path, target, arguments, workingFolder);
}

std::string CreateRunNowDesktopShortcut(const std::string& title, const std::string& eventFile,
                                        const std::string& exeDir) {
    std::string path;
    // Example: title "Backup" gives "<desktop>\RunNow Backup.lnk", which starts Tickfire.exe with
    // the event file as its argument and exeDir as its working folder.
    CreateDesktopShortcut(exeDir + "\\Tickfire.exe", eventFile, "RunNow " + title, path, exeDir);
    return path;
}

} // namespace scheduler

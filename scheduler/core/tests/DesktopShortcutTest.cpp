/*
 * Tests CleanFileName and the creation of Windows shortcut files. ReadLink opens a written .lnk
 * through the shell's link COM object and returns its target, arguments and working folder. Each
 * test compares those three fields with what was passed to CreateShortcutFile or
 * CreateRunNowDesktopShortcut.
 */
#include "core/DesktopShortcut.h"

#include "TempFolder.h"

#include "win/Files.h"

#include <gtest/gtest.h>

#include <objidl.h>
#include <shlobj.h>

using namespace scheduler;

namespace {

struct Link {
    std::string target, arguments, folder;
};

// If any COM step fails, the fields stay empty, and the test's comparisons then fail.
Link ReadLink(const std::string& path) {
    Link link;
    // Paired with CoUninitialize at the end, whatever happens in between.
    CoInitialize(nullptr);
    IShellLinkA* shell = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&shell))) &&
        SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        // Each byte becomes one wide character, which keeps ASCII paths unchanged.
        std::wstring wide(path.begin(), path.end());
        if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
            char text[MAX_PATH * 2] = {};
            // SLGP_RAWPATH returns the stored path without expanding environment variables.
            shell->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
            link.target = text;
            // The buffer is cleared before each call, so a call that writes nothing gives an empty
            // string.
            text[0] = 0;
            shell->GetArguments(text, sizeof text);
            link.arguments = text;
            text[0] = 0;
            shell->GetWorkingDirectory(text, sizeof text);
            link.folder = text;
        }
    }
    if (file) file->Release();
    if (shell) shell->Release();
    CoUninitialize();
    return link;
}

} // namespace

TEST(CleanFileName, DropsWhatAFileNameCannotHold) {
    const struct {
        const char* name;
        const char* clean;
    } cases[] = {
        {"RunNow Backup", "RunNow Backup"},
        {"RunNow a/b\\c:d*e?f\"g<h>i|j", "RunNow a_b_c_d_e_f_g_h_i_j"},
        {"RunNow tab\there", "RunNow tab_here"},
        {"RunNow ends with dots. . ", "RunNow ends with dots"},
        {"RunNow Caf\xe9 12.5", "RunNow Caf\xe9 12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanFileName(c.name), c.clean) << c.name;
}

TEST(DesktopShortcut, IsWrittenAndReadBackAndOverwritten) {
    TempFolder temp;
    const std::string target = temp.Path("Tickfire.exe");
    // Two bytes are enough for the target file to exist.
    TempFolder::Write(target, "MZ");
    const std::string link = temp.Path("RunNow Backup.lnk");
    CreateShortcutFile(link, target, "2025312104455.INI", temp.Dir());
    Link read = ReadLink(link);
    EXPECT_EQ(read.target, target);
    EXPECT_EQ(read.arguments, "2025312104455.INI");
    EXPECT_EQ(read.folder, temp.Dir());

    // Writing to the same link path a second time replaces its arguments.
    CreateShortcutFile(link, target, "2025312104456.INI", temp.Dir());
    EXPECT_EQ(ReadLink(link).arguments, "2025312104456.INI");

    // A folder that does not exist makes the call throw EShortcutError.
    EXPECT_THROW(CreateShortcutFile(temp.Path("missing\\x.lnk"), target, "", temp.Dir()), EShortcutError);
}

TEST(DesktopShortcut, RunNowLinkLandsOnTheDesktopUnderTheCleanedTitle) {
    TempFolder temp;
    TempFolder::Write(temp.Path("Tickfire.exe"), "MZ");
    std::string desktop = GetShellFolderPath(CSIDL_DESKTOPDIRECTORY);
    ASSERT_FALSE(desktop.empty());
    // The process id keeps the desktop name apart from other runs. The slash in "1/2" must come
    // out as "1_2".
    const std::string title = "Backup " + std::to_string(GetCurrentProcessId()) + " 1/2";
    std::string path = CreateRunNowDesktopShortcut(title, "2025312104455.INI", temp.Dir());
    EXPECT_EQ(path, desktop + "\\RunNow Backup " + std::to_string(GetCurrentProcessId()) + " 1_2.lnk");
    ASSERT_TRUE(vcl::FileExists(path));
    Link read = ReadLink(path);
    // The link is deleted right after it is read, before the checks, so the desktop does not keep
    // it.
    vcl::DeleteFile(path);
    EXPECT_EQ(read.target, temp.Path("Tickfire.exe"));
    EXPECT_EQ(read.arguments, "2025312104455.INI");
    EXPECT_EQ(read.folder, temp.Dir());
}

// shellpin run as a program: exit codes, messages, and the shortcut it writes
// read back through the shell-link object.
#include "Harness.h"

#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

using namespace harness;

namespace {

// Starts at 0xFFFFFFFF, so a run that never started cannot pass as exit code 1.
struct PinRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string output;
};

// Runs shellpin with the arguments as written on a command line; its output goes to a file.
PinRun ShellPin(const Sandbox& box, const std::string& args, const std::string& workDir = "") {
    // A file of its own for each run: a console host may still hold the last one.
    static int runs = 0;
    // runs is static, so the names count up across all tests in the process.
    std::string outFile = box.Path("shellpin" + std::to_string(++runs) + ".out");
    // The handle is inheritable, and CreateProcessA passes inheritance on, so the child writes
    // into this file as stdout and stderr.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    // Shared for reading and writing, so the file can still be opened while another handle on it
    // is open.
    HANDLE out = CreateFileA(outFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                             CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(out, INVALID_HANDLE_VALUE);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = out;
    PROCESS_INFORMATION pi{};
    // Only the program path is quoted here; args is appended as written, so each test quotes its
    // own values.
    std::string line = QuoteArg(BinDir() + "\\shellpin.exe") + " " + args;
    PinRun run;
    // The child runs in the sandbox folder unless workDir is given, so relative -z: names land in
    // the sandbox.
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       workDir.empty() ? box.Dir().c_str() : workDir.c_str(), &si, &pi)) {
        // Waits at most ProgramWait; a timeout fails the test, but the exit code is still read.
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, static_cast<DWORD>(ProgramWait.count())), WAIT_OBJECT_0);
        GetExitCodeProcess(pi.hProcess, &run.exitCode);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    } else {
        ADD_FAILURE() << "cannot start " << line;
    }
    // The test's own handle is closed before the output is read back.
    CloseHandle(out);
    run.output = ReadFile(outFile);
    return run;
}

struct Link {
    bool loaded = false;
    std::string path, arguments, workDir, icon;
    int iconIndex = -1;
};

// Reads a .lnk back through the same shell-link COM object shellpin writes with. loaded stays
// false when any step fails, and the fields then keep their defaults. Each call pairs CoInitialize
// with CoUninitialize.
Link ReadLink(const std::string& file) {
    Link link;
    CoInitialize(nullptr);
    IShellLinkA* sl = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&sl)))) {
        IPersistFile* pf = nullptr;
        if (SUCCEEDED(sl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf)))) {
            WCHAR wide[MAX_PATH];
            MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
            if (SUCCEEDED(pf->Load(wide, STGM_READ))) {
                link.loaded = true;
                char buf[MAX_PATH] = "";
                // SLGP_RAWPATH asks for the stored path without expanding environment variables;
                // buf is emptied before each getter, so one that writes nothing leaves an empty
                // field, not the previous one.
                sl->GetPath(buf, MAX_PATH, nullptr, SLGP_RAWPATH);
                link.path = buf;
                buf[0] = 0;
                sl->GetArguments(buf, MAX_PATH);
                link.arguments = buf;
                buf[0] = 0;
                sl->GetWorkingDirectory(buf, MAX_PATH);
                link.workDir = buf;
                buf[0] = 0;
                sl->GetIconLocation(buf, MAX_PATH, &link.iconIndex);
                link.icon = buf;
            }
            pf->Release();
        }
        sl->Release();
    }
    CoUninitialize();
    return link;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// Quoted values with spaces, /A in upper case and options in mixed order must all land in the
// shortcut; a good run prints nothing and exits with 1.
TEST(ShellPin, WritesTheShortcutItsCommandLineDescribes) {
    Sandbox box;
    WriteFile(box.Path("sorvanta.exe"), "MZ");
    WriteFile(box.Path("station.ico"), "icon");
    std::string lnk = box.Path("SORVANTA 01.lnk");
    PinRun run = ShellPin(box, "-q:\"" + box.Path("sorvanta.exe") + "\" -w:\"" + box.Dir() + "\" -z:\"" +
                                   lnk + "\" /A:\"--port COM11\" -i:\"" + box.Path("station.ico") + "\"");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output, "");
    Link link = ReadLink(lnk);
    ASSERT_TRUE(link.loaded);
    EXPECT_STRCASEEQ(link.path.c_str(), box.Path("sorvanta.exe").c_str());
    EXPECT_EQ(link.arguments, "--port COM11");
    EXPECT_STRCASEEQ(link.workDir.c_str(), box.Dir().c_str());
    EXPECT_STRCASEEQ(link.icon.c_str(), box.Path("station.ico").c_str());
    // MakeShortcut always passes icon index 0.
    EXPECT_EQ(link.iconIndex, 0);
}

TEST(ShellPin, BadCommandLinesPrintTheUsageAndMakeNothing) {
    Sandbox box;
    const std::string lnk = box.Path("x.lnk");
    // Empty, a lone target, an unknown letter, no -z:, and an empty -q: value: each fails in
    // ParseOptions or in main's empty checks, and all exit with 1.
    for (const std::string& args : std::vector<std::string>{
             "", "-q:c:\\x.exe", "-x:abc -q:c:\\x.exe -z:" + lnk, "-q:c:\\x.exe -a:arg", "-q: -z:" + lnk}) {
        PinRun run = ShellPin(box, args);
        EXPECT_EQ(run.exitCode, 1u) << args;
        EXPECT_TRUE(Has(run.output, "Aufruf: shellpin -q:Quelldatei")) << args;
        EXPECT_FALSE(FileExists(lnk)) << args;
    }
}

// Two backslashes before the closing quote become one backslash and the end of the quoted value,
// so shellpin sees a folder path ending in a backslash.
TEST(ShellPin, AMissingFolderTargetIsCreatedOneLevelDeep) {
    Sandbox box;
    PinRun made =
        ShellPin(box, "-q:\"" + box.Path("New Folder") + "\\\\\" -z:\"" + box.Path("folder.lnk") + "\"");
    EXPECT_EQ(made.exitCode, 1u);
    EXPECT_TRUE(Has(made.output, "Verzeichnis nicht da, lege Verzeichnis an...\r"));
    EXPECT_EQ(GetFileAttributesA(box.Path("New Folder").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(ReadLink(box.Path("folder.lnk")).loaded);

    // no has no folder of its own, so creating no\deeper fails with error 3 and no shortcut is
    // written.
    PinRun failed =
        ShellPin(box, "-q:\"" + box.Path("no\\deeper") + "\\\\\" -z:\"" + box.Path("deep.lnk") + "\"");
    EXPECT_EQ(failed.exitCode, 1u);
    EXPECT_TRUE(Has(failed.output, "Fehler 3 bei CreateDirectory()\r")) << failed.output;
    EXPECT_FALSE(FileExists(box.Path("deep.lnk")));
}

// An existing folder becomes shellpin's current folder, so the relative -z:tools.lnk is written
// inside Tools, not in the sandbox.
TEST(ShellPin, AnExistingFolderTargetBecomesTheBaseOfARelativeShortcut) {
    Sandbox box;
    CreateDirectoryA(box.Path("Tools").c_str(), nullptr);
    PinRun run = ShellPin(box, "-q:\"" + box.Path("Tools") + "\\\\\" -z:tools.lnk");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(ReadLink(box.Path("Tools\\tools.lnk")).loaded);
    EXPECT_FALSE(FileExists(box.Path("tools.lnk")));
}

/*
 * Exercises the helpers that call the running Windows: message boxes, reserved temporary names,
 * version detection through a replaceable query, elevation, file system redirection, and date and
 * time formatting. The global OsVersionCode and the version query are shared by every test, so two
 * scope guards put each back when a block ends, and the seam test reads the real system again
 * before it returns.
 */
#include "core/AppGlobalWin.h"

#include "rtl/DateUtils.h"
#include "win/Files.h"
#include "win/MessageBox.h"

#include <gtest/gtest.h>

#include <set>

using namespace scheduler;

namespace {
struct OsVersionScope {
    explicit OsVersionScope(int code) : saved(OsVersionCode) { OsVersionCode = code; }
    ~OsVersionScope() { OsVersionCode = saved; }
    int saved;
};

struct VersionSeam {
    // SetOsVersionQuery hands back the query it replaces; the destructor puts that one back.
    explicit VersionSeam(TOsVersion v) : previous(SetOsVersionQuery([v] { return v; })) {}
    ~VersionSeam() { SetOsVersionQuery(previous); }
    OsVersionQuery previous;
};
} // namespace

TEST(AppGlobalWin, EveryMessageCarriesTheInformationIcon) {
    // The one scripted answer, IDNO, goes to the first box; the second box, with MB_OK only,
    // returns IDOK. Each call is recorded with its text, caption and flags.
    vcl::ScriptedMessageBoxes boxes({IDNO});
    EXPECT_EQ(ShowInfoMessage("Delete?", "Confirm", MB_YESNO), IDNO);
    EXPECT_EQ(ShowInfoMessage("Saved", "Information", MB_OK), IDOK);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].Text, "Delete?");
    EXPECT_EQ(boxes.Calls()[0].Caption, "Confirm");
    // MB_ICONINFORMATION is added to whatever buttons the caller asked for.
    EXPECT_EQ(boxes.Calls()[0].Flags, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
    EXPECT_EQ(boxes.Calls()[1].Flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

// Each base is the system's own unique name, held by an empty reservation file
// until released, so no other caller can be given it meanwhile.
TEST(AppGlobalWin, TemporaryBasesAreUniqueAndReservedUntilReleased) {
    std::string folder = GetTempDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    std::set<std::string> bases;
    for (int i = 0; i < 50; ++i) {
        std::string base = GetTempFileBase();
        // Each base is the folder followed by "VT"; its ".tmp" file exists as the reservation and
        // no ".TXT" file is made, and fifty distinct entries in the set show no base came twice.
        ASSERT_EQ(base.rfind(folder + "VT", 0), 0u) << base;
        EXPECT_TRUE(vcl::FileExists(base + ".tmp"));
        EXPECT_FALSE(vcl::FileExists(base + ".TXT"));
        bases.insert(base);
    }
    EXPECT_EQ(bases.size(), 50u);
    for (const auto& base : bases) {
        ReleaseTempFileBase(base);
        EXPECT_FALSE(vcl::FileExists(base + ".tmp"));
    }
}

TEST(AppGlobalWin, VersionOfTheRunningSystem) {
    bool is64 = false;
    std::string text;
    int code = GetOsVersionCode(is64, text);
    // A code of 60 or more is Vista or later in the version table.
    EXPECT_GE(code, 60) << text;
    EXPECT_TRUE(is64); // a 64-bit process runs on 64-bit Windows only
    std::string name = GetOsName();
    EXPECT_EQ(name.rfind("Windows ", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(" 64bit")) << name;
}

// Systems that Wine does not pretend to be, through the seam.
TEST(AppGlobalWin, VersionSeamGivesTheCodesOfOtherSystems) {
    {
        // The bitness does not come from the seam: under a Windows 98SE version the name still
        // ends in " 64bit" and Is64BitWindows stays true.
        VersionSeam seam({false, 0, 0, true, 1, 4, 10, " A ", true});
        EXPECT_EQ(GetOsName(), "Windows 98SE 64bit");
        InitOsVersion();
        EXPECT_EQ(OsVersionCode, 2);
        EXPECT_EQ(OsVersionText, " 4.10");
        EXPECT_TRUE(Is64BitWindows);
    }
    {
        VersionSeam seam({true, 10, 0, true, 2, 6, 2, "", false});
        bool is64 = false;
        std::string text;
        EXPECT_EQ(GetOsVersionCode(is64, text), 105);
        EXPECT_EQ(GetOsName(), "Windows Server 10 64bit");
    }
    {
        // When nothing could be read the code is -1 and the text is emptied, but is64 keeps its
        // old value.
        VersionSeam seam({false, 0, 0, false, 0, 0, 0, "", true});
        bool is64 = false;
        std::string text = "old";
        EXPECT_EQ(GetOsVersionCode(is64, text), -1);
        EXPECT_FALSE(is64); // left alone when nothing could be read
        EXPECT_EQ(text, "");
    }
    InitOsVersion();
    EXPECT_GE(OsVersionCode, 60);
}

TEST(AppGlobalWin, ElevationTypeOnlyFromVistaOn) {
    {
        // Below Vista the type is never asked for and comes back 0; from code 100 it lies between
        // 1 and 3.
        OsVersionScope xp(51);
        EXPECT_EQ(GetElevationType(), 0);
    }
    OsVersionScope ten(100);
    int type = GetElevationType();
    EXPECT_GE(type, 1);
    EXPECT_LE(type, 3);
}

TEST(AppGlobalWin, RedirectionIsRevertedOnlyAfterItWasSwitchedOff) {
    // A 64-bit process is not under WOW64; reverting gives true only once after a successful
    // switch-off and false otherwise.
    EXPECT_FALSE(IsWow64()); // this build is a 64-bit process
    EXPECT_FALSE(RevertWow64Redirection());
    if (DisableWow64Redirection()) {
        EXPECT_TRUE(RevertWow64Redirection());
        EXPECT_FALSE(RevertWow64Redirection());
    }
}

TEST(AppGlobalWin, DateTextsInEnglishAndTimeTextsInTheUsersLocale) {
    vcl::TDateTime moment = vcl::EncodeDateTime(2025, 3, 5, 9, 7, 3, 0);
    EXPECT_EQ(FormatDateText("dd/MM/yyyy", moment), "05/03/2025");
    // Day and month names come out in English whatever the user's locale.
    EXPECT_EQ(FormatDateText("dddd d MMMM yy", moment), "Wednesday 5 March 25");
    EXPECT_EQ(FormatTimeText("HH:mm:ss", moment), "09:07:03");
    // "h" gives 9 for 21:07 and no marker is added.
    EXPECT_EQ(FormatTimeText("h:mm", vcl::EncodeDateTime(2025, 3, 5, 21, 7, 3, 0)), "9:07");
    EXPECT_FALSE(GetLocaleShortDate().empty());
    EXPECT_FALSE(GetLocaleTimeFormat().empty());
    // The user's own pictures, as the reminder caption formats the moment.
    EXPECT_FALSE(FormatDateText(GetLocaleShortDate(), moment).empty());
    // The locale's own time picture goes through AmPmToTimePicture before formatting, as the
    // reminder caption does.
    EXPECT_FALSE(FormatTimeText(AmPmToTimePicture(GetLocaleTimeFormat()), moment).empty());
}

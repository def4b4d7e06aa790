/*
 * Checks ReadOsVersion against the running system and against its seam. While a FixedOsVersion is
 * in scope, ReadOsVersion returns the record it was given. A nested one wins until it goes, and
 * then the outer one answers again. After both go, the system's own values return, which the test
 * sees by comparing Major with the first reading.
 */
#include "win/OsVersion.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(OsVersion, TheSystemReportsAnNtVersionAndTheSeamReplacesItUntilItGoes) {
    TOsVersion system = ReadOsVersion();
    EXPECT_TRUE(system.ExRead);
    EXPECT_EQ(system.PlatformId, DWORD(VER_PLATFORM_WIN32_NT));
    EXPECT_GE(system.Major, 5u);
    EXPECT_TRUE(system.RtlRead);
    {
        TOsVersion win98se;
        win98se.ExRead = true;
        win98se.PlatformId = VER_PLATFORM_WIN32_WINDOWS;
        win98se.Major = 4;
        win98se.Minor = 10;
        win98se.CSDVersion = " A ";
        FixedOsVersion fixed(win98se);
        EXPECT_EQ(ReadOsVersion().PlatformId, DWORD(VER_PLATFORM_WIN32_WINDOWS));
        EXPECT_EQ(ReadOsVersion().CSDVersion, " A ");
        {
            TOsVersion server;
            server.RtlRead = true;
            server.RtlMajor = 10;
            server.ProductType = VER_NT_SERVER;
            FixedOsVersion inner(server);
            EXPECT_EQ(ReadOsVersion().RtlMajor, 10u);
        }
        EXPECT_EQ(ReadOsVersion().Minor, 10u);
    }
    EXPECT_EQ(ReadOsVersion().Major, system.Major);
}

// Round trips through the real registry, below a key of this test's own.
#include "win/Registry.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

class Registry : public ::testing::Test {
  protected:
    // Deleting the tree before and after each test means every test starts with the key absent and
    // leaves nothing behind. A failing delete on a missing key is ignored.
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str()); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str()); }
    const std::string base_ = "Software\\StationTests\\vcl_registry";
};

} // namespace

TEST_F(Registry, WritesAndReadsStringsAndIntegers) {
    {
        TRegistry reg;
        EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
        // With create false, a missing key fails to open; with true, the whole path is created.
        EXPECT_FALSE(reg.OpenKey(base_ + "\\FormState\\Vantick - List", false));
        ASSERT_TRUE(reg.OpenKey(base_ + "\\FormState\\Vantick - List", true));
        EXPECT_EQ(reg.CurrentPath(), base_ + "\\FormState\\Vantick - List");
        reg.WriteString("Width", "640");
        reg.WriteString("Empty", "");
        reg.WriteInteger("Count", -7);
        reg.WriteString("Path", "C:\\Program Files\\Tickrun.exe /LOGON");
        reg.CloseKey();
        EXPECT_EQ(reg.CurrentKey(), nullptr);
    }
    TRegistry reg;
    // A leading backslash makes the path absolute from the root key rather than relative to an
    // open key.
    ASSERT_TRUE(reg.OpenKey("\\" + base_ + "\\FormState\\Vantick - List", false));
    EXPECT_EQ(reg.ReadString("Width"), "640");
    EXPECT_EQ(reg.ReadString("Empty"), "");
    // ReadString gives an empty string for a missing value, while ReadInteger on a missing value
    // throws, as below.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_EQ(reg.ReadInteger("Count"), -7);
    EXPECT_EQ(reg.ReadString("Path"), "C:\\Program Files\\Tickrun.exe /LOGON");
    // Value names match case-insensitively.
    EXPECT_TRUE(reg.ValueExists("width"));
    EXPECT_FALSE(reg.ValueExists("Missing"));
    EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
    // Reads check the stored type: a string can't be read as an integer, and an integer can't be
    // read as a string.
    EXPECT_THROW(reg.ReadInteger("Width"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Count"), ERegistryException);
    EXPECT_TRUE(reg.DeleteValue("Width"));
    // Deleting a value that is already gone returns false rather than throwing.
    EXPECT_FALSE(reg.DeleteValue("Width"));
    EXPECT_FALSE(reg.ValueExists("Width"));
}

TEST_F(Registry, KeysOpenRelativeToTheOpenKeyOrTheRoot) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(base_, true));
    // Without a leading backslash, the path opens below the key that is currently open.
    ASSERT_TRUE(reg.OpenKey("Services\\Deskvant\\Parameters", true));
    EXPECT_EQ(reg.CurrentPath(), base_ + "\\Services\\Deskvant\\Parameters");
    reg.WriteString("AppParameters", "/service");
    EXPECT_TRUE(reg.KeyExists("\\" + base_ + "\\Services"));
    EXPECT_FALSE(reg.KeyExists("\\" + base_ + "\\Nothing"));
    reg.CloseKey();
    // After CloseKey, a relative path is taken from the root key.
    EXPECT_TRUE(reg.KeyExists(base_ + "\\Services\\Deskvant"));
    // Opening without create must not make the key, as the next check confirms.
    EXPECT_FALSE(reg.OpenKey(base_ + "\\Services\\DeskvantLogon\\Parameters", false));
    EXPECT_FALSE(reg.KeyExists(base_ + "\\Services\\DeskvantLogon"));
}

TEST_F(Registry, AKeyOpenedReadOnlyCannotBeWritten) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(base_ + "\\Run", true));
        reg.WriteString("Tickrun", "C:\\x\\Tickrun.exe /LOGON");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(base_ + "\\Run"));
    // The read-only open leaves the access mask that Access reports unchanged.
    EXPECT_EQ(reg.Access(), REGSAM(KEY_ALL_ACCESS));
    EXPECT_EQ(reg.ReadString("Tickrun"), "C:\\x\\Tickrun.exe /LOGON");
    EXPECT_THROW(reg.WriteString("Tickrun", "other"), ERegistryException);
    // A refused delete returns false and keeps the value, as the read after it shows.
    EXPECT_FALSE(reg.DeleteValue("Tickrun"));
    EXPECT_EQ(reg.ReadString("Tickrun"), "C:\\x\\Tickrun.exe /LOGON");
    // A failed open keeps the previously opened key current.
    EXPECT_FALSE(reg.OpenKeyReadOnly(base_ + "\\Missing"));
    EXPECT_EQ(reg.CurrentPath(), base_ + "\\Run");
}

TEST_F(Registry, RootKeyChoosesTheHive) {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // KEY_READ is enough to open a standard system key under HKEY_LOCAL_MACHINE.
    EXPECT_TRUE(reg.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", false));
    EXPECT_FALSE(reg.OpenKey("\\" + base_, false));
    reg.SetRootKey(HKEY_CURRENT_USER);
    // Changing the root key closes the key that was open.
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    EXPECT_FALSE(reg.KeyExists(base_));
}

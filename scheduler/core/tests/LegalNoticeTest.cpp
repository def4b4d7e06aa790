/*
 * Checks HasLegalNotice, which looks for a caption and text under a Winlogon key picked by
 * OsVersionCode. WinlogonValues sets or deletes those two values under HKEY_LOCAL_MACHINE and, on
 * destruction, puts back the values it found or deletes a key it created; its constructor throws
 * when the key cannot be opened for writing. OsVersionScope holds the global version code for one
 * scope and restores it afterwards.
 */
#include "core/ScramblerWin.h"

#include "core/AppGlobal.h"

#include "win/Registry.h"

#include <gtest/gtest.h>

#include <optional>

using namespace scheduler;

namespace {
// Sets the legal-notice values of one Winlogon key and puts back what was
// there (the key itself too) afterwards.
class WinlogonValues {
  public:
    // The read-only probe records the key's state before registry_ opens it for writing, which may
    // create it.
    explicit WinlogonValues(const char* key) : key_(key) {
        vcl::TRegistry probe(KEY_READ);
        probe.SetRootKey(HKEY_LOCAL_MACHINE);
        existed_ = probe.OpenKeyReadOnly(key_);
        if (existed_) {
            for (int i = 0; i < 2; ++i)
                if (probe.ValueExists(kNames[i])) saved_[i] = probe.ReadString(kNames[i]);
        }
        registry_.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!registry_.OpenKey(key_, true)) throw std::runtime_error("cannot open the Winlogon key");
    }
    ~WinlogonValues() {
        if (!existed_) {
            registry_.CloseKey();
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, key_);
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // A value absent at the start is deleted, so the key ends with only what it held
            // before.
            if (saved_[i])
                registry_.WriteString(kNames[i], *saved_[i]);
            else
                registry_.DeleteValue(kNames[i]);
        }
    }
    // A null argument deletes the value, so cases can tell a missing value from an empty one.
    void Set(const char* caption, const char* text) {
        if (caption)
            registry_.WriteString(kNames[0], caption);
        else
            registry_.DeleteValue(kNames[0]);
        if (text)
            registry_.WriteString(kNames[1], text);
        else
            registry_.DeleteValue(kNames[1]);
    }
    vcl::TRegistry& Registry() { return registry_; }

  private:
    static constexpr const char* kNames[2] = {"LegalNoticeCaption", "LegalNoticeText"};
    const char* key_;
    bool existed_ = false;
    std::optional<std::string> saved_[2];
    vcl::TRegistry registry_{KEY_ALL_ACCESS};
};

struct OsVersionScope {
    explicit OsVersionScope(int code) : saved(OsVersionCode) { OsVersionCode = code; }
    ~OsVersionScope() { OsVersionCode = saved; }
    int saved;
};
} // namespace

TEST(LegalNotice, NeedsACaptionAndATextThatIsNotEmpty) {
    OsVersionScope nt(100);
    WinlogonValues values(WinlogonKeyNT);
    struct Case {
        const char* caption;
        const char* text;
        bool notice;
    } cases[] = {
        {"Notice", "Authorised use only", true},
        {"", "Authorised use only", true},
        {"Notice", "", false},
        {"Notice", nullptr, false},
        {nullptr, "Authorised use only", false},
        {nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        values.Set(c.caption, c.text);
        // An empty caption passes while an empty text does not; either value missing gives no
        // notice.
        EXPECT_EQ(HasLegalNotice(), c.notice)
            << (c.caption ? c.caption : "-") << "/" << (c.text ? c.text : "-");
    }
    values.Set("Notice", nullptr);
    values.Registry().WriteInteger("LegalNoticeText", 1); // not a text: an error, answered false
    EXPECT_FALSE(HasLegalNotice());
}

TEST(LegalNotice, Windows9xReadsItsOwnKey) {
    WinlogonValues nt(WinlogonKeyNT);
    // The NT key is cleared so the true result below can come only from the 9x key.
    nt.Set(nullptr, nullptr);
    WinlogonValues old(WinlogonKey9x);
    old.Set("Notice", "Authorised use only");
    {
        OsVersionScope me(3);
        EXPECT_TRUE(HasLegalNotice());
    }
    OsVersionScope xp(51);
    // Code 51 does not read the 9x key, and the cleared NT values give false.
    EXPECT_FALSE(HasLegalNotice());
}

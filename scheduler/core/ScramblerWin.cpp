/*
 * Reads the Winlogon key under HKEY_LOCAL_MACHINE with read-only access. It reports a legal notice
 * only when both values exist and the text is not empty.
 */
#include "core/ScramblerWin.h"

#include "core/AppGlobal.h"

#include "win/Registry.h"

namespace scheduler {

bool HasLegalNotice() {
    try {
        vcl::TRegistry registry(KEY_READ);
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        // OsVersionCode 0 to 3 selects the Windows 9x key.
        bool is9x = OsVersionCode >= 0 && OsVersionCode <= 3;
        if (!registry.OpenKeyReadOnly(is9x ? WinlogonKey9x : WinlogonKeyNT)) return false;
        return registry.ValueExists("LegalNoticeCaption") && registry.ValueExists("LegalNoticeText") &&
               !registry.ReadString("LegalNoticeText").empty();
    } catch (...) {
        return false;
    }
}

} // namespace scheduler

/*
 * Saves a form's bounds, window state and extra text lines to the registry and reads them back,
 * through a TRegistry set to the chosen root. The owner must be a TForm: Form() casts it on each
 * call, and Save and Load return false without one or without both vendor and software names.
 * Every value is stored as a string and parsed back on load.
 */
#include "SaveState.h"

#include "core/AppGlobalWin.h"

#include "rtl/Numbers.h"
#include "win/Registry.h"

#include <windows.h>

using namespace vcl;

namespace {

// Any choice other than local machine falls back to the current user.
HKEY RootOf(TKeyChoice choice) {
    return choice == tkHKEY_LOCAL_MACHINE ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The value as a number; false when it is missing or no number.
bool ReadNumber(const TRegistry& reg, const std::string& name, int& value) {
    if (!reg.ValueExists(name)) return false;
    return TryStrToInt(reg.ReadString(name), value);
}

} // namespace

TSaveState::TSaveState(TComponent* owner) : TComponent(owner) {
    // A wrong owner only shows a message. The component is still made, and Save and Load then
    // return false.
    if (!dynamic_cast<TForm*>(owner))
        scheduler::ShowInfoMessage("Owner of TSaveState Should Be a TFORM", "Information", MB_OK);
}

TForm* TSaveState::Form() const {
    return dynamic_cast<TForm*>(Owner());
}

bool TSaveState::NamesGiven() const {
    if (!softwareName_.empty() && !vendorName_.empty()) return true;
    scheduler::ShowInfoMessage("VendorName and SoftwareName properties must be filled in.", "Information",
                               MB_OK);
    return false;
}

std::string TSaveState::KeyPath() const {
    std::string window = windowName_;
    // Without a WindowName the caption names the key, so a changed caption no longer finds what
    // was saved. Example: vendor V, software S, the default key FormState and the caption Main
    // give SOFTWARE\V\S\FormState\Main.
    if (window.empty() && Form()) window = Form()->Caption();
    return "SOFTWARE\\" + vendorName_ + "\\" + softwareName_ + "\\" + keyName_ + "\\" + window;
}

bool TSaveState::Save() {
    if (!NamesGiven()) return false;
    TForm* form = Form();
    if (!form) return false;
    TRegistry reg;
    try {
        reg.SetRootKey(RootOf(rootKey_));
        if (!reg.OpenKey(KeyPath(), true)) return false;
        // A minimised or maximised window keeps the place it returns to.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        int left = form->Left(), top = form->Top(), width = form->Width(), height = form->Height();
        // rcNormalPosition holds the restored bounds, so a maximised window saves the size it
        // returns to. Without a handle, the form's own bounds are used.
        if (form->HandleAllocated() && GetWindowPlacement(form->Handle(), &placement) &&
            form->WindowState() != wsNormal) {
            left = placement.rcNormalPosition.left;
            top = placement.rcNormalPosition.top;
            width = placement.rcNormalPosition.right - placement.rcNormalPosition.left;
            height = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
        }
        reg.WriteString("Width", IntToStr(width));
        reg.WriteString("Height", IntToStr(height));
        reg.WriteString("Left", IntToStr(left));
        reg.WriteString("Top", IntToStr(top));
        reg.WriteString("State", IntToStr(static_cast<int>(form->WindowState())));
        reg.WriteString("OtherCount", IntToStr(otherInfo_.Count()));
        // The lines are numbered from 1, OtherInfo1 to OtherInfoN, as Load reads them.
        for (int i = 0; i < otherInfo_.Count(); ++i)
            reg.WriteString("OtherInfo" + IntToStr(i + 1), otherInfo_[i]);
        reg.CloseKey();
        return true;
    } catch (const std::exception&) {
        reg.CloseKey();
        return false;
    }
}

bool TSaveState::Load() {
    if (!NamesGiven()) return false;
    TForm* form = Form();
    if (!form) return false;
    TRegistry reg(KEY_READ);
    try {
        reg.SetRootKey(RootOf(rootKey_));
        if (!reg.KeyExists(KeyPath())) {
            // Centring uses the form's current size. For example, a work area starting at 0 and
            // 1920 wide with a form 800 wide gives Left 0 + 960 - 400 = 560.
            if (defaultPos_ == dpScreenCenter) {
                // The centre of the part of the screen a task bar leaves.
                const RECT area = Screen->WorkAreaRect();
                form->SetLeft(area.left + (area.right - area.left) / 2 - form->Width() / 2);
                form->SetTop(area.top + (area.bottom - area.top) / 2 - form->Height() / 2);
            } else {
                // This overwrites any state an earlier Load read.
                rWindowState_ = wsMaximized;
            }
            return false;
        }
        if (!reg.OpenKeyReadOnly(KeyPath())) return false;
        int value = 0;
        // Size is set before position. Each value that is missing or not a number is skipped on
        // its own.
        if (ReadNumber(reg, "Width", value)) form->SetWidth(value);
        if (ReadNumber(reg, "Height", value)) form->SetHeight(value);
        if (ReadNumber(reg, "Top", value)) form->SetTop(value);
        if (ReadNumber(reg, "Left", value)) form->SetLeft(value);
        // A bad State returns false after the bounds above are already applied.
        if (!TryStrToInt(reg.ReadString("State"), value)) {
            reg.CloseKey();
            return false;
        }
        rWindowState_ = static_cast<TWindowState>(value);
        std::string count = reg.ReadString("OtherCount");
        int lines = 0;
        // An empty OtherCount means no lines and is accepted; text that is not a number fails.
        if (!count.empty() && !TryStrToInt(count, lines)) {
            reg.CloseKey();
            return false;
        }
        // The lines are added to OtherInfo as it stands.
        for (int i = 1; i <= lines; ++i)
            otherInfo_.Add(reg.ReadString("OtherInfo" + IntToStr(i)));
        reg.CloseKey();
        return true;
    } catch (const std::exception&) {
        reg.CloseKey();
        return false;
    }
}

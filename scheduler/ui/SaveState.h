// TSaveState keeps a form's place, size and state in the registry, under
// "SOFTWARE\<VendorName>\<SoftwareName>\<KeyName>\<WindowName or caption>", with
// extra lines of its own (OtherInfo).
#pragma once

#include "rtl/StringList.h"
#include "win/Forms.h"

#include <string>

enum TKeyChoice { tkHKEY_CURRENT_USER, tkHKEY_LOCAL_MACHINE };
// Where a form goes when nothing was saved for it.
enum TDefaultPosition { dpDesigned, dpScreenCenter };

class TSaveState : public vcl::TComponent {
  public:
    explicit TSaveState(vcl::TComponent* owner);

    TKeyChoice RootKey() const { return rootKey_; }
    void SetRootKey(TKeyChoice value) { rootKey_ = value; }
    const std::string& SoftwareName() const { return softwareName_; }
    void SetSoftwareName(const std::string& value) { softwareName_ = value; }
    const std::string& VendorName() const { return vendorName_; }
    void SetVendorName(const std::string& value) { vendorName_ = value; }
    // Empty: the owner form's caption names the key.
    const std::string& WindowName() const { return windowName_; }
    void SetWindowName(const std::string& value) { windowName_ = value; }
    TDefaultPosition DefaultPos() const { return defaultPos_; }
    void SetDefaultPos(TDefaultPosition value) { defaultPos_ = value; }
    const std::string& KeyName() const { return keyName_; }
    void SetKeyName(const std::string& value) { keyName_ = value; }
    vcl::TStringList& OtherInfo() { return otherInfo_; }
    // The state read back by Load; never applied to the form.
    vcl::TWindowState RWindowState() const { return rWindowState_; }

    // The registry key below the root.
    std::string KeyPath() const;
    // Width, Height, Left, Top, State, OtherCount and the OtherInfo lines; false
    // when the names are missing or the registry refused.
    bool Save();
    // Applies what was saved (a value that is missing or no number keeps the
    // form's own); false when nothing was saved or a State or OtherCount value
    // is no number (what was applied before stays).
    bool Load();

  private:
    vcl::TForm* Form() const;
    bool NamesGiven() const;

    TKeyChoice rootKey_ = tkHKEY_CURRENT_USER;
    std::string softwareName_, vendorName_, windowName_;
    TDefaultPosition defaultPos_ = dpDesigned;
    std::string keyName_ = "FormState";
    vcl::TStringList otherInfo_;
    vcl::TWindowState rWindowState_ = vcl::wsMaximized;
};

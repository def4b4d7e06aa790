// Registry access as the class library's TRegistry: one open key at a time,
// below a root key, in the default registry view of the process.
#pragma once

#include "rtl/Exceptions.h"

#include <windows.h>

#include <string>

namespace vcl {

class ERegistryException : public Exception {
    using Exception::Exception;
};

class TRegistry {
  public:
    explicit TRegistry(REGSAM access = KEY_ALL_ACCESS) : access_(access) {}
    ~TRegistry() { CloseKey(); }
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return root_; }
    void SetRootKey(HKEY root); // closes the open key
    HKEY CurrentKey() const { return current_; }
    const std::string& CurrentPath() const { return path_; }
    REGSAM Access() const { return access_; }
    void SetAccess(REGSAM access) { access_ = access; }

    // A key beginning with '\' is taken from the root, any other from the open key
    // (the root when none is open). False when it cannot be opened (or created).
    bool OpenKey(const std::string& key, bool canCreate);
    // Opens with read access only, whatever Access says.
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();
    bool KeyExists(const std::string& key) const;

    // Values of the open key. A missing string reads as empty; a missing integer,
    // a value of another type and a failed write raise ERegistryException.
    bool ValueExists(const std::string& name) const;
    std::string ReadString(const std::string& name) const;
    void WriteString(const std::string& name, const std::string& value);
    int ReadInteger(const std::string& name) const;
    void WriteInteger(const std::string& name, int value);
    bool DeleteValue(const std::string& name);

  private:
    bool Open(const std::string& key, REGSAM access, bool canCreate);
    HKEY BaseKey(const std::string& key) const;

    HKEY root_ = HKEY_CURRENT_USER;
    HKEY current_ = nullptr;
    std::string path_;
    REGSAM access_;
};

} // namespace vcl

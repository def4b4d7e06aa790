/*
 * Wraps the Win32 registry calls around one open key at a time. Open resolves each key name
 * against the root or the open key through BaseKey, and on success closes the previous key and
 * records the new handle and its path. The value readers and writers all act on current_, and with
 * no key open they behave as a failed query, so they need a successful OpenKey or OpenKeyReadOnly
 * first. Strings are checked against REG_SZ or REG_EXPAND_SZ and integers against REG_DWORD before
 * they are returned.
 */
#include "win/Registry.h"

#include <vector>

namespace vcl {

namespace {

// An empty name counts as relative, so it resolves to the open key itself, or to the root when
// none is open.
bool IsRelative(const std::string& key) {
    return key.empty() || key[0] != '\\';
}
std::string WithoutLeadingSeparator(const std::string& key) {
    return IsRelative(key) ? key : key.substr(1);
}

} // namespace

void TRegistry::SetRootKey(HKEY root) {
    CloseKey();
    root_ = root;
}

// A name with a leading backslash, or any name when no key is open, is resolved against the root.
HKEY TRegistry::BaseKey(const std::string& key) const {
    return current_ && IsRelative(key) ? current_ : root_;
}

// The new handle replaces the open one only after the system call succeeds, so a failed open
// leaves the previous key and its path in place.
bool TRegistry::Open(const std::string& key, REGSAM access, bool canCreate) {
    const std::string subKey = WithoutLeadingSeparator(key);
    HKEY opened = nullptr;
    LONG rc = canCreate ? RegCreateKeyExA(BaseKey(key), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          access, nullptr, &opened, nullptr)
                        : RegOpenKeyExA(BaseKey(key), subKey.c_str(), 0, access, &opened);
    if (rc != ERROR_SUCCESS) return false;
    // The path is built before CloseKey clears path_. A relative name below an open key that has a
    // path is joined to it: opening "Software" then "App" gives "Software\App", while an absolute
    // "\Software" gives just "Software".
    std::string path = current_ && IsRelative(key) && !path_.empty() ? path_ + "\\" + subKey : subKey;
    CloseKey();
    current_ = opened;
    path_ = path;
    return true;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    return Open(key, access_, canCreate);
}
bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    return Open(key, KEY_READ, false);
}

void TRegistry::CloseKey() {
    if (current_) RegCloseKey(current_);
    current_ = nullptr;
    path_.clear();
}

// Probes with enumeration access and closes that handle at once, leaving the open key untouched.
bool TRegistry::KeyExists(const std::string& key) const {
    HKEY probe;
    if (RegOpenKeyExA(BaseKey(key), WithoutLeadingSeparator(key).c_str(), 0, KEY_ENUMERATE_SUB_KEYS,
                      &probe) != ERROR_SUCCESS)
        return false;
    RegCloseKey(probe);
    return true;
}

bool TRegistry::ValueExists(const std::string& name) const {
    return current_ &&
           RegQueryValueExA(current_, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Reads in two passes: the first gets the type and byte size, the second fills a zeroed buffer one
// byte larger, so the text is terminated even when it was stored without a null.
std::string TRegistry::ReadString(const std::string& name) const {
    DWORD type = 0, size = 0;
    if (!current_ ||
        RegQueryValueExA(current_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return "";
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException("Invalid data type for '" + name + "'");
    std::vector<char> data(size + 1);
    if (RegQueryValueExA(current_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS)
        throw ERegistryException("Failed to get data for '" + name + "'");
    std::string text(data.data(), size);
    // The stored size usually counts the terminator, and all trailing nulls are trimmed from the
    // result.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    // The size written includes the terminating null.
    if (!current_ ||
        RegSetValueExA(current_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1)) != ERROR_SUCCESS)
        throw ERegistryException("Failed to set data for '" + name + "'");
}

int TRegistry::ReadInteger(const std::string& name) const {
    DWORD type = 0, value = 0, size = sizeof value;
    LONG rc = current_ ? RegQueryValueExA(current_, name.c_str(), nullptr, &type,
                                          reinterpret_cast<BYTE*>(&value), &size)
                       : ERROR_INVALID_HANDLE;
    // ERROR_MORE_DATA means the stored value is larger than a DWORD, and it is reported as the
    // wrong type.
    if (rc == ERROR_MORE_DATA || (rc == ERROR_SUCCESS && type != REG_DWORD))
        throw ERegistryException("Invalid data type for '" + name + "'");
    // With no open key, rc is ERROR_INVALID_HANDLE, so this raises as well.
    if (rc != ERROR_SUCCESS) throw ERegistryException("Failed to get data for '" + name + "'");
    return static_cast<int>(value);
}

void TRegistry::WriteInteger(const std::string& name, int value) {
    // Negative ints are stored as their DWORD bit pattern and come back through the cast in
    // ReadInteger.
    DWORD data = static_cast<DWORD>(value);
    if (!current_ || RegSetValueExA(current_, name.c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&data), sizeof data) != ERROR_SUCCESS)
        throw ERegistryException("Failed to set data for '" + name + "'");
}

bool TRegistry::DeleteValue(const std::string& name) {
    return current_ && RegDeleteValueA(current_, name.c_str()) == ERROR_SUCCESS;
}

} // namespace vcl

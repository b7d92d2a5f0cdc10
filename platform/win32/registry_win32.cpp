// The settings key under HKEY_CURRENT_USER.
#include <windows.h>

#include "platform/key_store.h"
#include "platform/win32/win32_services.h"

namespace {
class CRegistryKeyStore : public CKeyStore {
public:
    // Opens the key if it already exists, otherwise creates it. A failure shows as handle 0.
    KeyHandle CreateKey(const char* subKey) override {
        // Whether the key is open is judged by the handle alone, not the call's result.
        HKEY key = nullptr;
        ::RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr, &key, nullptr);
        return reinterpret_cast<KeyHandle>(key);
    }
    // Unlike CreateKey this never creates anything: a missing key gives 0.
    KeyHandle OpenKey(const char* subKey) override {
        HKEY key = nullptr;
        if (::RegOpenKeyA(HKEY_CURRENT_USER, subKey, &key) != ERROR_SUCCESS) return 0;
        return reinterpret_cast<KeyHandle>(key);
    }
    // *size is the capacity of data on entry and the stored length on success. If a value of 8
    // bytes meets a capacity of 4, the call returns false and *size stays 4. The value's type is
    // not reported.
    bool QueryValue(KeyHandle key, const char* name, void* data, uint32_t* size) override {
        DWORD length = *size;
        LONG result = ::RegQueryValueExA(reinterpret_cast<HKEY>(key), name, nullptr, nullptr,
                                         static_cast<BYTE*>(data), &length);
        if (result != ERROR_SUCCESS) return false;
        *size = length;
        return true;
    }
    // For string types size has to count the terminating zero as well.
    bool SetValue(KeyHandle key, const char* name, uint32_t type, const void* data, uint32_t size) override {
        return ::RegSetValueExA(reinterpret_cast<HKEY>(key), name, 0, type, static_cast<const BYTE*>(data),
                                size) == ERROR_SUCCESS;
    }
    // Passes on the system's code, where 0 means success, the reverse of the bool methods above.
    long CloseKey(KeyHandle key) override { return ::RegCloseKey(reinterpret_cast<HKEY>(key)); }
};
}  // namespace

CKeyStore& PlatformKeyStore() {
    static CRegistryKeyStore store;
    return store;
}

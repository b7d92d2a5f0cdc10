// A registry-shaped store of typed values under the current user's hive.
// Windows: the registry. Linux: a key file that keeps each value's type and raw bytes.
#pragma once
#include <cstdint>

typedef uintptr_t KeyHandle;  // 0 = no key

enum : uint32_t {
    KEY_TYPE_SZ = 1,
    KEY_TYPE_BINARY = 3,
    KEY_TYPE_DWORD = 4,
};

class CKeyStore {
public:
    virtual ~CKeyStore() {}
    // Opens the key, creating it when missing (RegCreateKeyExA). 0 when it cannot.
    virtual KeyHandle CreateKey(const char* subKey) = 0;
    // Opens an existing key only (RegOpenKeyA). 0 when it is absent.
    virtual KeyHandle OpenKey(const char* subKey) = 0;
    // RegQueryValueExA with the type not asked: when the value exists and its raw
    // bytes fit in *size, copies them to data, sets *size to their count and returns
    // true; otherwise false (missing, or longer than *size).
    virtual bool QueryValue(KeyHandle key, const char* name, void* data, uint32_t* size) = 0;
    virtual bool SetValue(KeyHandle key, const char* name, uint32_t type, const void* data,
                          uint32_t size) = 0;
    // Result of closing, 0 on success.
    virtual long CloseKey(KeyHandle key) = 0;
};

// The installed store; without one no key can be opened or created.
CKeyStore& GetKeyStore();
void SetKeyStore(CKeyStore* store);

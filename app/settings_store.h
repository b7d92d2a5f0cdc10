// The settings record's home in the current user's registry hive (a key file on Linux).
#pragma once
#include <string>

#include "platform/key_store.h"

// Under HKEY_CURRENT_USER.
extern const char* const SETTINGS_SUBKEY;

// A scoped open key: the caller opens straight into hKey; destruction closes it.
class CRegistry {
public:
    CRegistry() : hKey(0) {}
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // The value's text up to its first NUL (at most 1024 bytes); the default when
    // it cannot be read; the empty string when no key is open.
    std::string ReadString(const char* name, const char* defaultValue);
    // Closes hKey now and returns the result of closing (0 when none was open).
    long Close();

    KeyHandle hKey;
};

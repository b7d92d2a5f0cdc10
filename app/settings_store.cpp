#include "app/settings_store.h"

#include <cstdint>
#include <cstring>

#include "app/saver_app.h"
#include "base/little_endian.h"
#include "base/settings.h"
#include "base/settings_schema.h"
#include "base/trail.h"

const char* const SETTINGS_SUBKEY = "Software\\Korvello Software\\Zenthor 3D Screensaver";

namespace {
constexpr uint32_t STRING_BUFFER_SIZE = 1024;
}  // namespace

CRegistry::~CRegistry() { Close(); }

long CRegistry::Close() {
    // Clearing the handle below makes a second call do nothing, so the destructor may follow an
    // explicit Close.
    if (!hKey) return 0;
    long result = GetKeyStore().CloseKey(hKey);
    hKey = 0;
    return result;
}

std::string CRegistry::ReadString(const char* name, const char* defaultValue) {
    if (!hKey) return std::string();
    char buffer[STRING_BUFFER_SIZE];
    uint32_t size = sizeof buffer;
    if (!GetKeyStore().QueryValue(hKey, name, buffer, &size)) return std::string(defaultValue);
    // Keeps the search and the copy inside the buffer, whatever size came back.
    if (size > sizeof buffer) size = sizeof buffer;
    // The stored bytes need not carry a terminator: stop at the first NUL or the data's end.
    const void* nul = std::memchr(buffer, '\0', size);
    size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - buffer) : size;
    return std::string(buffer, length);
}

void CSaverApp::LoadSettings() {
    CTrailFrame trail("CSaverApp::LoadSettings");
    CRegistry registry;
    registry.hKey = GetKeyStore().CreateKey(SETTINGS_SUBKEY);
    for (const SSettingInfo& setting : SETTINGS_SCHEMA) {
        // Without a key the text reads as empty, not as its default.
        if (setting.type == SETTING_TEXT) {
            Settings.path = registry.ReadString(setting.key, setting.textDefault);
            continue;
        }
        if (!registry.hKey) continue;
        uint8_t bytes[4] = {0, 0, 0, 0};
        uint32_t size = sizeof bytes;
        // The type is never checked: up to four raw bytes, the missing high ones 0.
        if (GetKeyStore().QueryValue(registry.hKey, setting.key, bytes, &size)) {
            Settings.*setting.field = static_cast<int32_t>(ReadLE32(bytes));
        }
    }
}

long CSaverApp::SaveSettings() {
    CRegistry registry;
    registry.hKey = GetKeyStore().CreateKey(SETTINGS_SUBKEY);
    if (registry.hKey) {
        for (const SSettingInfo& setting : SETTINGS_SCHEMA) {
            // The text setting is changed only outside the program.
            if (setting.type == SETTING_TEXT) continue;
            uint8_t bytes[4];
            WriteLE32(bytes, static_cast<uint32_t>(Settings.*setting.field));
            GetKeyStore().SetValue(registry.hKey, setting.key, KEY_TYPE_DWORD, bytes, sizeof bytes);
        }
    }
    return registry.Close();
}

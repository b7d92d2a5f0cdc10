// The registry, as a GLib key file under the XDG config directory.
//
// Every registry key becomes a group of one file, in a form a person can read and
// edit: a 32-bit number is written in decimal (CameraTime=100), a string as its
// text (Path=C:\Help\), and any other value keeps its type and raw bytes
// ("<type>:<hex bytes>", the form every value had in earlier files, which is still
// read and is rewritten in the plain form at the next write). What a value reads
// as keeps its type's size, so the settings rules that depend on sizes and types
// hold exactly as on Windows: a number that does not fit in 32 bits, or a word
// where a number setting belongs (Width=abc), reads as a damaged value, that is as
// missing. Each call reads the file afresh and each write replaces it atomically,
// so another instance's change is seen at once and a crash never leaves half a
// file behind. A file that does not parse reads as an empty store; the next write
// replaces it.
#include <glib.h>
#include <glib/gstdio.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "base/settings_schema.h"
#include "platform/key_store.h"
#include "platform/x11/x11_services.h"

namespace {

const char* const STORE_FOLDER = "Korvello Software/Zenthor 3D Screensaver";
const char* const STORE_FILE = "settings.ini";
// A registry value holds at most this much here; anything larger is not ours.
constexpr size_t MAX_VALUE_BYTES = 1u << 20;

std::string ConfigHome() {
    // Read on every call rather than through GLib's cache, so the location follows the environment.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!(home && home[0] == '/')) {
        struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!(home && home[0] == '/')) return std::string();
    return std::string(home) + "/.config";
}

std::string StoreFolder() {
    std::string base = ConfigHome();
    if (base.empty()) return base;
    return base + "/" + STORE_FOLDER;
}

bool IsPlainNameChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

void AppendEscape(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
}

// Key file keys allow only a plain alphabet; registry value names allow anything.
std::string EncodeValueName(const char* name) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        if (IsPlainNameChar(*p)) out += static_cast<char>(*p);
        else AppendEscape(out, *p);
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The registry name of a key file key (the reverse of EncodeValueName).
std::string DecodeValueName(const char* key) {
    std::string out;
    for (const char* p = key; *p; ++p) {
        if (*p == '%' && HexDigit(p[1]) >= 0 && HexDigit(p[2]) >= 0) {
            out += static_cast<char>(HexDigit(p[1]) * 16 + HexDigit(p[2]));
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

// Group names may hold anything but brackets and control characters.
std::string EncodeGroupName(const char* subKey) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(subKey); *p; ++p) {
        if (*p < 0x20 || *p == 0x7f || *p == '[' || *p == ']' || *p == '%') AppendEscape(out, *p);
        else out += static_cast<char>(*p);
    }
    return out;
}


// "<type>:<hex bytes>". False for anything else.
bool DecodeTyped(const char* text, uint32_t* type, std::vector<uint8_t>* bytes) {
    const char* colon = std::strchr(text, ':');
    if (!colon || colon == text || colon - text > 10) return false;
    uint64_t t = 0;
    for (const char* p = text; p < colon; ++p) {
        if (*p < '0' || *p > '9') return false;
        t = t * 10 + static_cast<uint64_t>(*p - '0');
    }
    if (t > 0xffffffffu) return false;
    const char* hex = colon + 1;
    size_t length = std::strlen(hex);
    if (length % 2 != 0 || length / 2 > MAX_VALUE_BYTES) return false;
    bytes->clear();
    bytes->reserve(length / 2);
    for (size_t i = 0; i < length; i += 2) {
        int hi = HexDigit(hex[i]);
        int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes->push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    *type = static_cast<uint32_t>(t);
    return true;
}

std::string EncodeTyped(uint32_t type, const uint8_t* data, uint32_t size) {
    static const char hex[] = "0123456789abcdef";
    std::string out = std::to_string(type) + ":";
    for (uint32_t i = 0; i < size; ++i) {
        out += hex[data[i] >> 4];
        out += hex[data[i] & 15];
    }
    return out;
}

bool LooksTyped(const char* text) {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    return DecodeTyped(text, &type, &bytes);
}

enum EDecimal { NOT_DECIMAL, DECIMAL_FITS, DECIMAL_TOO_LARGE };

// An optional minus and decimal digits, nothing else. Fits when it is a 32-bit
// value read either way: -2147483648 to 4294967295.
EDecimal ReadDecimal(const char* text, uint32_t* value) {
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (*p < '0' || *p > '9') return NOT_DECIMAL;
    uint64_t v = 0;
    bool tooLarge = false;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return NOT_DECIMAL;
        if (!tooLarge) {
            v = v * 10 + static_cast<uint64_t>(*p - '0');
            if (v > (negative ? 0x80000000ull : 0xffffffffull)) tooLarge = true;
        }
    }
    if (tooLarge) return DECIMAL_TOO_LARGE;
    *value = negative ? static_cast<uint32_t>(0 - v) : static_cast<uint32_t>(v);
    return DECIMAL_FITS;
}

// What the program's own settings say a value of this name holds.
bool IsNumberSetting(const char* name) {
    const SSettingInfo* setting = FindSetting(name);
    return setting && setting->type != SETTING_TEXT;
}

bool IsTextSetting(const char* name) {
    const SSettingInfo* setting = FindSetting(name);
    return setting && setting->type == SETTING_TEXT;
}

// Text that goes into the file as it is and reads back the same: one line of
// printable UTF-8 without space at either end (the key file trims it).
bool IsPlainText(const std::string& text) {
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) != FALSE;
}

// The value as the file holds it, for the value named `name`.
std::string EncodeValue(const char* name, uint32_t type, const uint8_t* data, uint32_t size) {
    if (type == KEY_TYPE_DWORD && size == 4 && !IsTextSetting(name)) {
        return std::to_string(ReadLE32(data));
    }
    // A string with its one terminator, that would not read back as something else.
    if (type == KEY_TYPE_SZ && size > 0 && data[size - 1] == 0 && !IsNumberSetting(name)) {
        std::string text(reinterpret_cast<const char*>(data), size - 1);
        uint32_t ignored = 0;
        const bool plain = text.find('\0') == std::string::npos && IsPlainText(text) && !LooksTyped(text.c_str()) &&
                           (IsTextSetting(name) || ReadDecimal(text.c_str(), &ignored) == NOT_DECIMAL);
        if (plain) return text;
    }
    return EncodeTyped(type, data, size);
}

// The bytes of a value as the file holds it. False for a damaged value.
bool DecodeValue(const char* name, const char* text, std::vector<uint8_t>* bytes) {
    uint32_t type = 0;
    if (DecodeTyped(text, &type, bytes)) return true;
    if (!IsTextSetting(name)) {
        uint32_t v = 0;
        switch (ReadDecimal(text, &v)) {
        case DECIMAL_FITS:
            bytes->assign(4, 0);
            WriteLE32(bytes->data(), v);
            return true;
        case DECIMAL_TOO_LARGE:
            return false;
        case NOT_DECIMAL:
            break;
        }
        // A word where a number belongs.
        if (IsNumberSetting(name)) return false;
    }
    const size_t length = std::strlen(text);
    if (length + 1 > MAX_VALUE_BYTES) return false;
    bytes->assign(text, text + length);
    bytes->push_back(0);
    return true;
}

class CKeyFile {
public:
    CKeyFile() : file(g_key_file_new()) {}
    ~CKeyFile() { g_key_file_free(file); }
    CKeyFile(const CKeyFile&) = delete;
    CKeyFile& operator=(const CKeyFile&) = delete;

    // A missing or damaged file leaves the store empty.
    void Read(const std::string& path) {
        if (!g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr)) {
            g_key_file_free(file);
            file = g_key_file_new();
        }
    }

    bool Write(const std::string& folder, const std::string& path) {
        if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return false;
        gsize length = 0;
        gchar* data = g_key_file_to_data(file, &length, nullptr);
        if (!data) return false;
        gboolean ok = g_file_set_contents(path.c_str(), data, static_cast<gssize>(length), nullptr);
        g_free(data);
        return ok != FALSE;
    }

    // Registry names match without regard to case.
    // The first of `names` (a list the key file handed over, freed here) that matches
    // `wanted` without regard to ASCII case; empty when none does.
    static std::string FirstMatch(gchar** names, const std::string& wanted) {
        std::string found;
        for (gchar** n = names; n && *n; ++n) {
            if (g_ascii_strcasecmp(*n, wanted.c_str()) == 0) {
                found = *n;
                break;
            }
        }
        g_strfreev(names);
        return found;
    }

    std::string FindGroup(const std::string& group) const {
        return FirstMatch(g_key_file_get_groups(file, nullptr), group);
    }

    std::string FindKey(const std::string& group, const std::string& key) const {
        return FirstMatch(g_key_file_get_keys(file, group.c_str(), nullptr, nullptr), key);
    }

    // Values in the typed form that have a plainer one get it, so a file of an
    // earlier version turns readable at the first write and nothing in it is lost.
    void RewriteOldValues() {
        gchar** groups = g_key_file_get_groups(file, nullptr);
        for (gchar** g = groups; g && *g; ++g) {
            gchar** keys = g_key_file_get_keys(file, *g, nullptr, nullptr);
            for (gchar** k = keys; k && *k; ++k) {
                gchar* text = g_key_file_get_value(file, *g, *k, nullptr);
                uint32_t type = 0;
                std::vector<uint8_t> bytes;
                if (text && DecodeTyped(text, &type, &bytes)) {
                    const std::string name = DecodeValueName(*k);
                    std::string plain = EncodeValue(name.c_str(), type, bytes.data(), static_cast<uint32_t>(bytes.size()));
                    if (plain != text) g_key_file_set_value(file, *g, *k, plain.c_str());
                }
                g_free(text);
            }
            g_strfreev(keys);
        }
        g_strfreev(groups);
    }

    GKeyFile* file;
};

class CFileKeyStore : public CKeyStore {
public:
    KeyHandle CreateKey(const char* subKey) override { return Open(subKey, true); }
    KeyHandle OpenKey(const char* subKey) override { return Open(subKey, false); }

    bool QueryValue(KeyHandle key, const char* name, void* data, uint32_t* size) override {
        const std::string* group = GroupOf(key);
        if (!group || !name || !size) return false;
        CKeyFile keys;
        keys.Read(FilePath());
        std::string actualGroup = keys.FindGroup(*group);
        if (actualGroup.empty()) return false;
        std::string actualKey = keys.FindKey(actualGroup, EncodeValueName(name));
        if (actualKey.empty()) return false;
        gchar* text = g_key_file_get_value(keys.file, actualGroup.c_str(), actualKey.c_str(), nullptr);
        if (!text) return false;
        std::vector<uint8_t> bytes;
        bool ok = DecodeValue(name, text, &bytes);
        g_free(text);
        if (!ok || bytes.size() > *size) return false;
        if (!bytes.empty()) {
            if (!data) return false;
            std::memcpy(data, bytes.data(), bytes.size());
        }
        *size = static_cast<uint32_t>(bytes.size());
        return true;
    }

    bool SetValue(KeyHandle key, const char* name, uint32_t type, const void* data, uint32_t size) override {
        const std::string* group = GroupOf(key);
        if (!group || !name || (size > 0 && !data) || size > MAX_VALUE_BYTES) return false;
        CKeyFile keys;
        keys.Read(FilePath());
        std::string actualGroup = keys.FindGroup(*group);
        if (actualGroup.empty()) actualGroup = *group;
        std::string actualKey = keys.FindKey(actualGroup, EncodeValueName(name));
        if (actualKey.empty()) actualKey = EncodeValueName(name);
        std::string value = EncodeValue(name, type, static_cast<const uint8_t*>(data), size);
        keys.RewriteOldValues();
        g_key_file_set_value(keys.file, actualGroup.c_str(), actualKey.c_str(), value.c_str());
        return keys.Write(StoreFolder(), FilePath());
    }

    long CloseKey(KeyHandle key) override {
        if (key == 0 || key > open.size() || !open[key - 1].inUse) return 6;  // an invalid handle
        open[key - 1].inUse = false;
        return 0;
    }

private:
    struct SOpenKey {
        std::string group;
        bool inUse;
    };

    static std::string FilePath() {
        std::string folder = StoreFolder();
        if (folder.empty()) return folder;
        return folder + "/" + STORE_FILE;
    }

    // Sub-keys only ever name groups inside the one file of our folder, so no
    // name, however odd, reaches another file.
    KeyHandle Open(const char* subKey, bool create) {
        if (!subKey || !*subKey) return 0;
        std::string folder = StoreFolder();
        if (folder.empty()) return 0;
        std::string group = EncodeGroupName(subKey);
        CKeyFile keys;
        keys.Read(FilePath());
        std::string actualGroup = keys.FindGroup(group);
        if (actualGroup.empty()) {
            if (!create) return 0;
            // Leave an empty group behind: a created key exists even with no values.
            g_key_file_set_value(keys.file, group.c_str(), "x", "");
            g_key_file_remove_key(keys.file, group.c_str(), "x", nullptr);
            if (!keys.Write(folder, FilePath())) return 0;
            actualGroup = group;
        }
        for (size_t i = 0; i < open.size(); ++i) {
            if (!open[i].inUse) {
                open[i].group = actualGroup;
                open[i].inUse = true;
                return static_cast<KeyHandle>(i + 1);
            }
        }
        open.push_back(SOpenKey{actualGroup, true});
        return static_cast<KeyHandle>(open.size());
    }

    const std::string* GroupOf(KeyHandle key) const {
        if (key == 0 || key > open.size() || !open[key - 1].inUse) return nullptr;
        return &open[key - 1].group;
    }

    std::vector<SOpenKey> open;
};

}  // namespace

CKeyStore& PlatformKeyStore() {
    static CFileKeyStore store;
    return store;
}

// Every setting once: its name in the store, its type, the range the dialog and the
// command line offer, its default, the dialog's text for it and the Linux option
// that replaces it for one run. The store, both dialogs, the command line, the
// run's replacements, the render tools and the generated option lists (the .xml of
// the daemon's settings program, the man page, --help) all read this table.
// Header-only, so the GTK module, which links nothing of the program, reads it too.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/settings.h"

enum ESettingType {
    SETTING_INTEGER,  // a 32-bit integer
    SETTING_FLAG,     // a 32-bit integer used as on (non-zero) or off
    SETTING_TEXT,     // an 8-bit string, read only
};

struct SSettingInfo {
    const char* key;             // the value's name in the store
    ESettingType type;
    int32_t SSettings::*field;   // null for the text setting
    int32_t low, high;           // what the dialog and the command line offer
    int32_t defaultValue;        // integer settings
    const char* textDefault;     // the text setting; used only when its value cannot be read
    const char* label;           // the dialog's text; null when no control shows the value alone
    const char* option;          // the Linux option that replaces it for one run; null for none
    const char* help;            // one line for the option lists; null without an option
    const char* lowLabel;        // a slider's ends in the daemon's settings program
    const char* highLabel;
};

constexpr int32_t SETTING_INT_MIN = INT32_MIN;
constexpr int32_t SETTING_INT_MAX = INT32_MAX;

// Table order is the order of the record, of loading and of saving.
inline constexpr SSettingInfo SETTINGS_SCHEMA[] = {
    {"Width", SETTING_INTEGER, &SSettings::width, SETTING_INT_MIN, SETTING_INT_MAX, 640, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr},
    {"Height", SETTING_INTEGER, &SSettings::height, SETTING_INT_MIN, SETTING_INT_MAX, 480, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr},
    {"Depth", SETTING_INTEGER, &SSettings::depth, SETTING_INT_MIN, SETTING_INT_MAX, 16, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr},
    {"Desktop", SETTING_FLAG, &SSettings::desktop, 0, 1, 1, nullptr, "Use desktop settings", nullptr, nullptr,
     nullptr, nullptr},
    {"Sounds", SETTING_FLAG, &SSettings::sounds, 0, 1, 1, nullptr, "Enable sounds", "sounds",
     "play the background sound, birdsong and thunder", nullptr, nullptr},
    {"FPS", SETTING_FLAG, &SSettings::fps, 0, 1, 0, nullptr, "Show FPS", "fps",
     "show the frame rate in the corner", nullptr, nullptr},
    {"Demon", SETTING_FLAG, &SSettings::demon, 0, 1, 1, nullptr, "Show Demon", "demon",
     "show the skull silhouette above the desk", nullptr, nullptr},
    {"CameraTime", SETTING_INTEGER, &SSettings::cameraTime, 10, 100, 100, nullptr, "Camera Velocity",
     "camera-speed", "how fast the view sways, in per cent", "Slow", "Fast"},
    {"Path", SETTING_TEXT, nullptr, 0, 0, 0, ".\\", nullptr, nullptr, nullptr, nullptr, nullptr},
};
constexpr size_t SETTING_COUNT = sizeof SETTINGS_SCHEMA / sizeof SETTINGS_SCHEMA[0];

// The row of an integer field (the table holds every one).
inline constexpr const SSettingInfo& SettingOf(int32_t SSettings::*field) {
    for (const SSettingInfo& s : SETTINGS_SCHEMA)
        if (s.field == field) return s;
    return SETTINGS_SCHEMA[0];
}

constexpr size_t SettingIndex(const SSettingInfo& setting) {
    return static_cast<size_t>(&setting - SETTINGS_SCHEMA);
}

// The row whose key is `key`, letters compared without regard to case; null for none.
inline const SSettingInfo* FindSetting(const char* key) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const SSettingInfo& s : SETTINGS_SCHEMA) {
        const char* a = s.key;
        const char* b = key;
        while (*a && *b && fold(*a) == fold(*b)) ++a, ++b;
        if (*a == '\0' && *b == '\0') return &s;
    }
    return nullptr;
}

// Values that replace stored settings for one run (or one rendered picture).
struct SSettingOverrides {
    bool given[SETTING_COUNT] = {};
    int32_t value[SETTING_COUNT] = {};

    void Set(int32_t SSettings::*field, int32_t v) {
        const size_t i = SettingIndex(SettingOf(field));
        given[i] = true;
        value[i] = v;
    }
    bool Has(int32_t SSettings::*field) const { return given[SettingIndex(SettingOf(field))]; }
    int32_t Get(int32_t SSettings::*field) const { return value[SettingIndex(SettingOf(field))]; }
    bool Any() const {
        for (bool g : given)
            if (g) return true;
        return false;
    }
    void ApplyTo(SSettings& settings) const {
        for (size_t i = 0; i < SETTING_COUNT; ++i)
            if (given[i] && SETTINGS_SCHEMA[i].field) settings.*SETTINGS_SCHEMA[i].field = value[i];
    }
};

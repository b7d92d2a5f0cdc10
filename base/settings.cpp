/*
 * Defines the shared settings and run flag; defaults skip rows without a field.
 */
#include "base/settings.h"

#include "base/settings_schema.h"

SSettings Settings{};
std::atomic<int32_t> KeepRunning(1);

void SetDefaultSettings() {
    for (const SSettingInfo& setting : SETTINGS_SCHEMA)
        if (setting.field) Settings.*setting.field = setting.defaultValue;
}

// Two settings records compared field by field: every integer setting of the
// table, each named by its key when it differs. The text setting is left to
// the caller, which knows what it should hold.
#pragma once
#include <gtest/gtest.h>

#include "base/settings.h"
#include "base/settings_schema.h"

inline void ExpectSameIntegerSettings(const SSettings& got, const SSettings& want) {
    for (const SSettingInfo& s : SETTINGS_SCHEMA) {
        if (!s.field) continue;
        EXPECT_EQ(got.*(s.field), want.*(s.field)) << s.key;
    }
}

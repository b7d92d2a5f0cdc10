// How this process's saver run differs from a plain "/s" run. The Linux program
// sets these from its command line before the application object runs; the
// Windows program leaves them as they are, so its run is the documented one.
#pragma once
#include <cstdint>

struct SRunOptions {
    // Inside a window someone else owns (a screen-saver daemon's): one process per
    // monitor, so the single-instance marker is neither taken nor tested, and the
    // run writes no settings back.
    bool embedded = false;
    // At most this many frames a second; 0 draws as fast as the loop goes.
    int32_t maxFps = 0;
    // Values that replace the stored setting for this run only; -1 keeps it.
    int32_t fps = -1;
    int32_t sounds = -1;
    int32_t demon = -1;
    int32_t cameraTime = -1;

    bool OverridesSettings() const { return fps >= 0 || sounds >= 0 || demon >= 0 || cameraTime >= 0; }
    // A run whose settings were replaced, or that lives in a borrowed window,
    // leaves the stored settings as they are (the dialog may change them meanwhile).
    bool WritesSettings() const { return !embedded && !OverridesSettings(); }
};

extern SRunOptions RunOptions;

// Puts the run's replacements into Settings; called after the settings are loaded.
void ApplyRunOverrides();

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
    // At most this many frames a second; 0 draws as fast as the loop goes;
    // FRAME_CAP_BY_RENDERER (the Linux default) leaves it to DefaultFrameCap once
    // the context exists.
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

// A run given no cap of its own: chosen from the OpenGL renderer after the context is made.
constexpr int32_t FRAME_CAP_BY_RENDERER = -1;
// The caps chosen: a software rasteriser spends a core or more on every frame, so it
// gets half the frames of a graphics processor.
constexpr int32_t SOFTWARE_FRAME_CAP = 30;
constexpr int32_t HARDWARE_FRAME_CAP = 60;

// The cap for a renderer named as GL_RENDERER names it (null or empty: not known).
int32_t DefaultFrameCap(const char* renderer);

extern SRunOptions RunOptions;

// Puts the run's replacements into Settings; called after the settings are loaded.
void ApplyRunOverrides();

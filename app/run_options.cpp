/*
 * Keeps this run's options, lays the given ones over Settings, and picks a frame cap by looking
 * for known names inside the renderer's string.
 */
#include "app/run_options.h"

#include <cstring>

#include "base/settings.h"

SRunOptions RunOptions;

int32_t DefaultFrameCap(const char* renderer) {
    // Mesa's software rasterisers, as their GL_RENDERER strings name them.
    static const char* const SOFTWARE[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    if (renderer)
        for (const char* name : SOFTWARE)
            if (std::strstr(renderer, name)) return SOFTWARE_FRAME_CAP;
    return HARDWARE_FRAME_CAP;
}

void ApplyRunOverrides() {
    // Zero is a real replacement (sounds = 0 silences the run); only a negative value keeps what
    // was loaded.
    if (RunOptions.fps >= 0) Settings.fps = RunOptions.fps;
    if (RunOptions.sounds >= 0) Settings.sounds = RunOptions.sounds;
    if (RunOptions.demon >= 0) Settings.demon = RunOptions.demon;
    if (RunOptions.cameraTime >= 0) Settings.cameraTime = RunOptions.cameraTime;
}

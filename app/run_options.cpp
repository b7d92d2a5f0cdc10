#include "app/run_options.h"

#include "base/settings.h"

SRunOptions RunOptions;

void ApplyRunOverrides() {
    if (RunOptions.fps >= 0) Settings.fps = RunOptions.fps;
    if (RunOptions.sounds >= 0) Settings.sounds = RunOptions.sounds;
    if (RunOptions.demon >= 0) Settings.demon = RunOptions.demon;
    if (RunOptions.cameraTime >= 0) Settings.cameraTime = RunOptions.cameraTime;
}

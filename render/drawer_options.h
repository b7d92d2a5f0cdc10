// What the person chose for the picture: the frame rate in the corner, the apparition
// over the desk and the camera's speed. The drawer's callers (the saver run, the render
// tool, the benchmarks, the tests) give them; the drawer reads them at every frame and
// reads no settings of its own. A drawer given none draws the settings' defaults.
#pragma once
#include "base/settings.h"
#include "base/settings_schema.h"

struct SDrawerOptions {
    bool showFps = SettingOf(&SSettings::fps).defaultValue != 0;
    bool apparition = SettingOf(&SSettings::demon).defaultValue != 0;
    // Percent of the camera path's own speed; 0 holds the camera still.
    int cameraSpeed = SettingOf(&SSettings::cameraTime).defaultValue;

    // The options as a settings record gives them ("FPS", "Demon", "CameraTime").
    static SDrawerOptions From(const SSettings& settings) {
        SDrawerOptions options;
        options.showFps = settings.fps != 0;
        options.apparition = settings.demon != 0;
        options.cameraSpeed = settings.cameraTime;
        return options;
    }
};

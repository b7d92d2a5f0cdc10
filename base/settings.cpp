#include "base/settings.h"

SSettings Settings{};
std::atomic<int32_t> KeepRunning(1);

void SetDefaultSettings() {
    Settings.width = 640;
    Settings.height = 480;
    Settings.depth = 16;
    Settings.desktop = 1;
    Settings.sounds = 1;
    Settings.fps = 0;
    Settings.demon = 1;
    Settings.cameraTime = 100;
}

// Driving the real drawer outside the saver: a clock the caller steps, a whole
// run from a fresh state, frame read-back and image writers. Shared by the render
// tool, the pixel tests and the benchmarks, so all of them draw the same frames.
// Needs only a current OpenGL context (OSMesa or GLX).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/settings_schema.h"
#include "platform/clock.h"
#include "render/render_shortcuts.h"
#include "tools/stepped_clock.h"

// RGBA pixels, rows bottom-up as glReadPixels gives them.
struct SImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

SImage ReadFrame();

bool LoadPackFromFile(const std::string& path);

struct SRenderOptions {
    int width = 1024;
    int height = 768;
    double animTime = 10.0;  // render the first frame whose animation time reaches this
    uint32_t seed = 1;
    double frameRate = 30.0;  // of the stepped clock
    SSettingOverrides settings;  // put over the default settings for the run
    bool smallWarmup = true;  // warm-up frames into a tiny viewport (same state, less fill)
    SRenderShortcuts shortcuts;  // the drawer's, for the run

    // The value the run uses for an integer setting.
    int32_t Setting(int32_t SSettings::*field) const {
        return settings.Has(field) ? settings.Get(field) : SettingOf(field).defaultValue;
    }
};

// Called with each frame drawn at full size (index, image). Return false to stop.
using FrameSink = std::function<bool(int, const SImage&)>;

struct SRenderResult {
    SImage loading;  // the frame presented during Init
    SImage last;     // the last frame drawn
    int frames = 0;
    double animTime = 0.0;
};

// A new drawer given the options' settings (over the defaults) through Init, then
// frames until the animation time is reached; then `extra` more full-size frames go
// to sink (when given). The context must be current at the options' size.
SRenderResult RenderScene(const SRenderOptions& options, int extra = 0, const FrameSink& sink = nullptr);

bool WritePng(const std::string& path, const SImage& image);
bool WriteBmp24(const std::string& path, const SImage& image);

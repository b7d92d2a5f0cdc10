// What one process is asked to run: the mode, the window it works in, the values
// that replace stored settings for this run and the frame cap. Each back end turns
// its own command line into one of these; the application object runs it.
#pragma once
#include <cstdint>

#include "base/settings_schema.h"
#include "platform/handles.h"

enum ERunMode {
    RUN_CONFIG,    // the settings dialog
    RUN_SAVER,     // the saver, full screen or inside a borrowed window
    RUN_PREVIEW,   // the still picture inside `window`
    RUN_PASSWORD,  // the password change owned by `window`
    RUN_NOTHING,   // a switch that names no mode: the program ends without a message
};

// maxFps when the command line named no cap.
constexpr int32_t FRAME_CAP_NOT_GIVEN = -1;
// The highest cap a command line may ask for.
constexpr int32_t FRAME_CAP_MAX = 1000;
// A run that paces by default and was given no cap: the cap is chosen from the
// OpenGL renderer (DefaultFrameCap) once the context is made.
constexpr int32_t FRAME_CAP_BY_RENDERER = -1;
// The caps chosen: a software rasteriser spends a core or more on every frame, so it
// gets half the frames of a graphics processor.
constexpr int32_t SOFTWARE_FRAME_CAP = 30;
constexpr int32_t HARDWARE_FRAME_CAP = 60;

struct SRunRequest {
    ERunMode mode = RUN_CONFIG;
    // The preview's parent, the password dialog's owner, or the window an embedded
    // saver draws into.
    WindowHandle window = 0;
    // The saver draws into a window someone else owns (a screen-saver daemon's).
    bool embedded = false;
    SSettingOverrides overrides;
    // Frames a second at most, 0 for no cap, or FRAME_CAP_NOT_GIVEN.
    int32_t maxFps = FRAME_CAP_NOT_GIVEN;
    // Whether a run without a cap of its own is paced (FRAME_CAP_BY_RENDERER) or
    // draws frames back to back as the documented Windows run does.
    bool pacedByDefault = false;
};

// How a request is run, decided in one place.
struct SRunPolicy {
    // Put over the loaded settings.
    SSettingOverrides overrides;
    // The single-instance marker is taken and tested (saver and preview).
    bool takesInstanceMarker = true;
    // The saver run writes the settings back when it ends.
    bool writesSettings = true;
    // Frames a second at most; 0 for no cap; FRAME_CAP_BY_RENDERER.
    int32_t frameCap = 0;
};

SRunPolicy RunPolicy(const SRunRequest& request);
// The cap for a renderer named as GL_RENDERER names it (null or empty: not known).
int32_t DefaultFrameCap(const char* renderer);
// Whether GL_RENDERER names one of Mesa's software rasterisers. Only they get the
// savings that change pixels; a graphics processor draws the exact picture.
bool SoftwareRenderer(const char* renderer);

// The switch rules: argument 1 names the mode, argument 2 carries the window handle.
// argv[0] is the program; entries after argc are not read.
SRunRequest RequestFromSwitches(int argc, char* const* argv);

// Whether an argument names a switch letter: at most one leading "-", "/" or space
// skipped, then one character compared without regard to case.
bool IsSwitch(const char* argument, const char* letter);
// Argument 2 as a window handle (atol rules: 0 when there are no digits).
WindowHandle HandleArgument(const char* argument);

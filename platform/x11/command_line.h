// The Linux program's command line: the saver switches pass through to the
// application object, and around them the screen-saver daemon conventions (the
// window to draw into) and the options of a saver run. Plain code, tested without
// a server.
#pragma once
#include <string>
#include <vector>

#include "app/run_options.h"

enum EEmbedding { EMBED_NONE, EMBED_ROOT, EMBED_WINDOW };

struct SCommandLine {
    EEmbedding embed = EMBED_NONE;
    unsigned long window = 0;  // for EMBED_WINDOW
    SRunOptions options;
    // argv[0] and every argument that is not ours, in order, for the switch rules.
    std::vector<char*> rest;
    std::string error;  // one line, when the line cannot be used
};

// "-root" draws into the window named by XSCREENSAVER_WINDOW (daemonWindow, may be
// null) when it is set, else into the root window; "-window-id ID" into window ID;
// with no switch at all a set XSCREENSAVER_WINDOW is the window. Options take one
// or two leading dashes. False, with error set, on a value that cannot be used.
bool ParseCommandLine(int argc, char** argv, const char* daemonWindow, SCommandLine* line);

// The lowest and highest values of the options that take a number.
constexpr int CAMERA_SPEED_MIN = 10;
constexpr int CAMERA_SPEED_MAX = 100;
constexpr int MAX_FPS_MAX = 1000;

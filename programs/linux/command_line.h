// The Linux program's command line: the saver switches, and around them the
// screen-saver daemon conventions (the window to draw into) and the options of a
// run, turned into one run request. Plain code, tested without a server.
#pragma once
#include <string>
#include <vector>

#include "app/run_request.h"

enum EEmbedding { EMBED_NONE, EMBED_ROOT, EMBED_WINDOW };

enum ECommandAction {
    ACTION_RUN,      // run the request
    ACTION_HELP,     // print the usage and end
    ACTION_VERSION,  // print the version and end
};

struct SCommandLine {
    ECommandAction action = ACTION_RUN;
    EEmbedding embed = EMBED_NONE;  // EMBED_ROOT: the caller puts the root window into request.window
    SRunRequest request;
    std::string error;  // one line, when the line cannot be used
};

// "-root" draws into the window named by XSCREENSAVER_WINDOW (daemonWindow, may be
// null) when it is set, else into the root window; "-window-id ID" into window ID;
// with no switch at all a set XSCREENSAVER_WINDOW is the window. Options take one
// or two leading dashes. Arguments that are not options go to the switch rules; an
// unknown option spelled with two dashes is an error. False, with error set, on an
// argument that cannot be used.
bool ParseCommandLine(int argc, char** argv, const char* daemonWindow, SCommandLine* line);

// One option of the command line, for --help and the generated option lists.
enum EOptionKind {
    OPTION_ACTION,  // takes nothing and ends the program (--help)
    OPTION_SWITCH,  // takes nothing (--root)
    OPTION_FLAG,    // a setting switched on by --NAME and off by --no-NAME
    OPTION_NUMBER,  // a whole number from low to high
    OPTION_WINDOW,  // a window id
};

struct SOptionInfo {
    const char* name;  // without dashes
    EOptionKind kind;
    int32_t low, high;           // OPTION_NUMBER
    const char* help;            // one line, lower case, no full stop
    const SSettingInfo* setting; // the setting it replaces, or null
    const char* label;           // the daemon settings program's text; null when it does not offer it
};

// Every option, in the order the lists show them.
std::vector<SOptionInfo> CommandLineOptions();
// The text --help prints: usage, the switches, every option with its range.
std::string CommandLineHelp();
// What a run without --max-fps is capped at, as the option lists say it.
constexpr const char* FRAME_CAP_DEFAULT_TEXT = "30 on a software rasteriser such as llvmpipe, 60 otherwise";
// A setting's default as the option lists give it ("on", "off", "100").
std::string DefaultText(const SSettingInfo& setting);
// The version of this build.
const char* ProgramVersion();

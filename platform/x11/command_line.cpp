#include "platform/x11/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/saver_app.h"

namespace {
// A window id as daemons write it: decimal or 0x-prefixed hex, nothing after it.
bool ParseWindowId(const char* text, unsigned long* window) {
    // A missing value arrives as null and fails here. A leading sign is refused because strtoull
    // accepts one and would turn -1 into a huge positive number.
    if (!text || !*text || *text == '-' || *text == '+') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // otherwise fail a good id.
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 0);
    // Zero is X's None and X ids have at most 32 bits, so zero and values above 0xFFFFFFFF fail,
    // as does trailing text. Base 0 lets the prefix choose: 0x1c00007 gives 29360135.
    if (errno != 0 || end == text || *end != '\0' || value == 0 || value > 0xFFFFFFFFull) return false;
    *window = static_cast<unsigned long>(value);
    return true;
}

// A whole decimal number in [low, high], nothing around it.
bool ParseNumber(const char* text, long low, long high, int32_t* out) {
    // Requiring a digit first keeps out null, the empty string, and the blanks and signs strtol
    // would accept. It also means something is parsed, so end needs no comparison with text.
    if (!text || *text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    *out = static_cast<int32_t>(value);
    return true;
}

// The option's name without its one or two dashes, or null when the argument is
// not spelled like an option. A single letter after one dash is a saver switch.
const char* OptionName(const char* arg) {
    if (arg[0] != '-') return nullptr;
    // "-root" and "--root" both give "root", while "-s", "/s" and a bare "--" give null and go to
    // the switch rules. Any "=value" is still attached here; the parser cuts it off.
    const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
    return std::strlen(name) > 1 ? name : nullptr;
}

struct SFlag {
    const char* name;
    int32_t SRunOptions::*field;
    int32_t value;
};
const SFlag FLAGS[] = {
    {"fps", &SRunOptions::fps, 1},       {"no-fps", &SRunOptions::fps, 0},
    {"sounds", &SRunOptions::sounds, 1}, {"no-sounds", &SRunOptions::sounds, 0},
    {"demon", &SRunOptions::demon, 1},   {"no-demon", &SRunOptions::demon, 0},
};

struct SNumber {
    const char* name;
    int32_t SRunOptions::*field;
    long low, high;
};
const SNumber NUMBERS[] = {
    {"camera-speed", &SRunOptions::cameraTime, CAMERA_SPEED_MIN, CAMERA_SPEED_MAX},
    {"max-fps", &SRunOptions::maxFps, 0, MAX_FPS_MAX},
};
}  // namespace

bool ParseCommandLine(int argc, char** argv, const char* daemonWindow, SCommandLine* line) {
    *line = SCommandLine();
    line->options.maxFps = FRAME_CAP_BY_RENDERER;
    bool root = false, windowGiven = false, sounds = false;
    if (argc > 0 && argv[0]) line->rest.push_back(argv[0]);
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* name = OptionName(argv[i]);
        if (!name) {
            line->rest.push_back(argv[i]);
            continue;
        }
        if (std::strcmp(name, "root") == 0) {
            root = true;
            continue;
        }
        // The value follows as the next argument, or after '=' in the same one.
        const char* equals = std::strchr(name, '=');
        std::string key = equals ? std::string(name, equals) : std::string(name);
        auto value = [&]() -> const char* {
            if (equals) return equals + 1;
            return i + 1 < argc ? argv[++i] : nullptr;
        };
        auto bad = [&](const char* given, const std::string& wanted) {
            line->error = "--" + key + " " + wanted + (given ? std::string(", not \"") + given + "\"" : ", none given");
            return false;
        };
        if (key == "window-id") {
            const char* id = value();
            if (!ParseWindowId(id, &line->window)) return bad(id, "wants a window id (decimal or 0x hex)");
            windowGiven = true;
            continue;
        }
        bool known = false;
        for (const SFlag& f : FLAGS) {
            if (!equals && key == f.name) {
                line->options.*f.field = f.value;
                if (f.field == &SRunOptions::sounds) sounds = true;
                known = true;
            }
        }
        for (const SNumber& n : NUMBERS) {
            if (known || key != n.name) continue;
            const char* text = value();
            if (!ParseNumber(text, n.low, n.high, &(line->options.*n.field)))
                return bad(text, "wants a whole number from " + std::to_string(n.low) + " to " + std::to_string(n.high));
            known = true;
        }
        // Anything else is left to the switch rules, which ignore what they do not know.
        if (!known) line->rest.push_back(argv[i]);
    }

    if (windowGiven) {
        line->embed = EMBED_WINDOW;
    } else if (root || line->rest.size() <= 1) {
        // The daemon names its own window for "-root"; drawing on the real root
        // would be hidden under it. Without any switch the variable alone counts.
        if (daemonWindow && *daemonWindow) {
            if (!ParseWindowId(daemonWindow, &line->window)) {
                line->error = std::string("XSCREENSAVER_WINDOW is not a window id: \"") + daemonWindow + "\"";
                return false;
            }
            line->embed = EMBED_WINDOW;
        } else if (root) {
            line->embed = EMBED_ROOT;
        }
    }
    line->options.embedded = line->embed != EMBED_NONE;
    // A daemon's hacks are silent unless asked otherwise.
    if (line->options.embedded && !sounds) line->options.sounds = 0;
    // Replacing a stored setting only makes sense for a saver run: the dialog
    // would show and store the replacement.
    const bool saverRun = line->options.embedded || (line->rest.size() > 1 && IsSwitch(line->rest[1], "s"));
    if (!saverRun && line->options.OverridesSettings()) {
        line->error = "--fps, --sounds, --demon and --camera-speed apply to saver runs only";
        return false;
    }
    return true;
}

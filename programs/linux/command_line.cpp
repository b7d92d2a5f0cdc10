#include "programs/linux/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifndef ZENTHOR_VERSION
#error "the build passes the program's version as ZENTHOR_VERSION"
#endif

namespace {
// A window id as daemons write it: decimal or 0x-prefixed hex, nothing after it.
bool ParseWindowId(const char* text, unsigned long* window) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value == 0 || value > 0xFFFFFFFFull) return false;
    *window = static_cast<unsigned long>(value);
    return true;
}

// A whole decimal number in [low, high], nothing around it.
bool ParseNumber(const char* text, long low, long high, int32_t* out) {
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
    const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
    return std::strlen(name) > 1 ? name : nullptr;
}

const char* const ROOT = "root";
const char* const WINDOW_ID = "window-id";
const char* const MAX_FPS = "max-fps";
const char* const HELP = "help";
const char* const VERSION = "version";

const SOptionInfo* FindOption(const std::vector<SOptionInfo>& options, const std::string& name, bool* negated) {
    *negated = false;
    for (const SOptionInfo& o : options) {
        if (name == o.name) return &o;
        if (o.kind == OPTION_FLAG && name == std::string("no-") + o.name) {
            *negated = true;
            return &o;
        }
    }
    return nullptr;
}

// "--fps, --sounds, --demon and --camera-speed".
std::string SettingOptionNames() {
    std::vector<std::string> names;
    for (const SSettingInfo& s : SETTINGS_SCHEMA)
        if (s.option) names.push_back(std::string("--") + s.option);
    std::string all;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) all += i + 1 == names.size() ? " and " : ", ";
        all += names[i];
    }
    return all;
}
// "  --name    help" in lines of at most 79 characters, the help in its own column.
std::string Wrapped(std::string left, const std::string& help) {
    const size_t COLUMN = 26, WIDTH = 79;
    if (left.size() + 1 > COLUMN) left += "\n" + std::string(COLUMN, ' ');
    else left.resize(COLUMN, ' ');
    std::string out = left;
    size_t lineLength = COLUMN;
    size_t at = 0;
    bool first = true;
    while (at < help.size()) {
        size_t end = help.find(' ', at);
        if (end == std::string::npos) end = help.size();
        const std::string word = help.substr(at, end - at);
        if (!first && lineLength + 1 + word.size() > WIDTH) {
            out += "\n" + std::string(COLUMN, ' ');
            lineLength = COLUMN;
            first = true;
        }
        if (!first) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        first = false;
        at = end + 1;
    }
    return out + "\n";
}
}  // namespace

std::string DefaultText(const SSettingInfo& setting) {
    if (setting.type == SETTING_FLAG) return setting.defaultValue != 0 ? "on" : "off";
    return std::to_string(setting.defaultValue);
}

std::vector<SOptionInfo> CommandLineOptions() {
    std::vector<SOptionInfo> options = {
        {ROOT, OPTION_SWITCH, 0, 0, "draw into $XSCREENSAVER_WINDOW when it is set, else into the root window",
         nullptr, nullptr},
        {WINDOW_ID, OPTION_WINDOW, 0, 0, "draw into WINDOW (decimal, or hexadecimal after 0x)", nullptr, nullptr},
    };
    for (const SSettingInfo& s : SETTINGS_SCHEMA) {
        if (!s.option) continue;
        options.push_back({s.option, s.type == SETTING_FLAG ? OPTION_FLAG : OPTION_NUMBER, s.low, s.high, s.help, &s,
                           s.label});
    }
    options.push_back({MAX_FPS, OPTION_NUMBER, 0, FRAME_CAP_MAX, "draw at most N frames a second (0: no cap)",
                       nullptr, "Frames per second at most (0: no limit)"});
    options.push_back({HELP, OPTION_ACTION, 0, 0, "print this help and end", nullptr, nullptr});
    options.push_back({VERSION, OPTION_ACTION, 0, 0, "print the version and end", nullptr, nullptr});
    return options;
}

const char* ProgramVersion() { return ZENTHOR_VERSION; }

std::string CommandLineHelp() {
    std::string text =
        "Usage: zenthor3d [/s | /c | /p WINDOW | /a WINDOW] [OPTION...]\n"
        "       zenthor3d (-root | -window-id WINDOW) [OPTION...]\n"
        "A candle-lit night desk, as a screen saver.\n"
        "\n"
        "Switches (one letter, with or without a leading / or -, in either case):\n"
        "  /s              the saver, covering the screen until input\n"
        "  /c              the settings dialog; also with no switch at all\n"
        "  /p WINDOW       the still picture, inside WINDOW\n"
        "  /a WINDOW       change the screen-saver password (nothing to do on Linux)\n"
        "\n"
        "Options (one or two leading dashes; a value may also follow an =):\n";
    for (const SOptionInfo& o : CommandLineOptions()) {
        std::string left = std::string("--") + o.name;
        std::string help = o.help;
        switch (o.kind) {
        case OPTION_FLAG:
            left += ", --no-" + std::string(o.name);
            break;
        case OPTION_NUMBER:
            left += " N";
            help += ", from " + std::to_string(o.low) + " to " + std::to_string(o.high);
            break;
        case OPTION_WINDOW:
            left += " WINDOW";
            break;
        case OPTION_ACTION:
        case OPTION_SWITCH:
            break;
        }
        if (o.setting) {
            help += " (default: the stored setting, " + DefaultText(*o.setting) + " when none)";
        } else if (std::strcmp(o.name, MAX_FPS) == 0) {
            help += std::string(" (default: ") + FRAME_CAP_DEFAULT_TEXT + ")";
        }
        text += Wrapped("  " + left, help);
    }
    text += "\n" + SettingOptionNames() +
            " replace the stored setting\n"
            "for one saver run, which then writes no settings back. Runs inside a daemon's\n"
            "window are silent unless --sounds is given.\n";
    return text;
}

namespace {
// What the options say about the window, and what is left for the switch rules.
struct SParsed {
    bool root = false, windowGiven = false;
    unsigned long window = 0;
    // argv[0] and every argument that is not an option, in order.
    std::vector<char*> rest;
};

enum EArgument {
    ARGUMENT_TAKEN,     // go on with the next argument
    ARGUMENT_ENDS,      // the line is complete (--help, --version)
    ARGUMENT_REFUSED,   // line->error says why
};

EArgument Refuse(SCommandLine* line, const std::string& error) {
    line->error = error;
    return ARGUMENT_REFUSED;
}

// An option's value follows as the next argument (which it uses up), or after '='
// in the same one; null when there is none.
const char* TakeValue(const char* equals, int argc, char** argv, int* i) {
    if (equals) return equals + 1;
    return *i + 1 < argc ? argv[++*i] : nullptr;
}

EArgument RefuseValue(SCommandLine* line, const std::string& key, const char* given, const std::string& wanted) {
    return Refuse(line, "--" + key + " " + wanted + (given ? std::string(", not \"") + given + "\"" : ", none given"));
}

// One known option, `equals` pointing at its "=value" when it has one.
EArgument ApplyOption(const SOptionInfo& option, bool negated, const std::string& key, const char* equals, int argc,
                      char** argv, int* i, SParsed* parsed, SCommandLine* line) {
    if (equals && (option.kind == OPTION_FLAG || option.kind == OPTION_SWITCH || option.kind == OPTION_ACTION))
        return Refuse(line, "--" + key + " takes no value");
    SRunRequest& request = line->request;
    switch (option.kind) {
    case OPTION_ACTION:
        line->action = std::strcmp(option.name, HELP) == 0 ? ACTION_HELP : ACTION_VERSION;
        return ARGUMENT_ENDS;
    case OPTION_SWITCH:
        parsed->root = true;
        break;
    case OPTION_WINDOW: {
        const char* id = TakeValue(equals, argc, argv, i);
        if (!ParseWindowId(id, &parsed->window))
            return RefuseValue(line, key, id, "wants a window id (decimal or 0x hex)");
        parsed->windowGiven = true;
        break;
    }
    case OPTION_FLAG:
        request.overrides.Set(option.setting->field, negated ? 0 : 1);
        break;
    case OPTION_NUMBER: {
        const char* text = TakeValue(equals, argc, argv, i);
        int32_t number = 0;
        if (!ParseNumber(text, option.low, option.high, &number))
            return RefuseValue(line, key, text,
                               "wants a whole number from " + std::to_string(option.low) + " to " +
                                   std::to_string(option.high));
        if (option.setting)
            request.overrides.Set(option.setting->field, number);
        else
            request.maxFps = number;
        break;
    }
    }
    return ARGUMENT_TAKEN;
}

// argv[*i], and its value when it is an option that takes one.
EArgument ReadArgument(const std::vector<SOptionInfo>& options, int argc, char** argv, int* i, SParsed* parsed,
                       SCommandLine* line) {
    char* arg = argv[*i];
    const char* name = OptionName(arg);
    if (!name) {
        parsed->rest.push_back(arg);
        return ARGUMENT_TAKEN;
    }
    const char* equals = std::strchr(name, '=');
    const std::string key = equals ? std::string(name, equals) : std::string(name);
    bool negated = false;
    const SOptionInfo* option = FindOption(options, key, &negated);
    if (option) return ApplyOption(*option, negated, key, equals, argc, argv, i, parsed, line);
    // One dash and a word is how the switches may be written too (-scr); those keep
    // the switch rules, which ignore what names no mode.
    if (arg[1] != '-') {
        parsed->rest.push_back(arg);
        return ARGUMENT_TAKEN;
    }
    return Refuse(line, "unknown option " + std::string(arg, equals ? equals - arg : std::strlen(arg)) +
                            " (zenthor3d --help lists the options)");
}

// Which window the run draws into: the one given, else the daemon's for "-root" or
// for a line without any switch, else the root window for "-root".
bool ChooseEmbedding(const char* daemonWindow, SParsed* parsed, SCommandLine* line) {
    if (parsed->windowGiven) {
        line->embed = EMBED_WINDOW;
        return true;
    }
    if (!parsed->root && parsed->rest.size() > 1) return true;
    // The daemon names its own window for "-root"; drawing on the real root would be
    // hidden under it. Without any switch the variable alone counts.
    if (daemonWindow && *daemonWindow) {
        if (!ParseWindowId(daemonWindow, &parsed->window)) {
            line->error = std::string("XSCREENSAVER_WINDOW is not a window id: \"") + daemonWindow + "\"";
            return false;
        }
        line->embed = EMBED_WINDOW;
    } else if (parsed->root) {
        line->embed = EMBED_ROOT;
    }
    return true;
}

// Inside a given window the program runs its saver mode; otherwise the switches say.
void ChooseMode(SParsed* parsed, SCommandLine* line) {
    SRunRequest& request = line->request;
    if (line->embed != EMBED_NONE) {
        request.mode = RUN_SAVER;
        request.embedded = true;
        request.window = static_cast<WindowHandle>(parsed->window);
        return;
    }
    SRunRequest switches = RequestFromSwitches(static_cast<int>(parsed->rest.size()), parsed->rest.data());
    request.mode = switches.mode;
    request.window = switches.window;
}
}  // namespace

bool ParseCommandLine(int argc, char** argv, const char* daemonWindow, SCommandLine* line) {
    *line = SCommandLine();
    // Every Linux run is paced unless told otherwise.
    line->request.pacedByDefault = true;
    const std::vector<SOptionInfo> options = CommandLineOptions();
    SParsed parsed;
    if (argc > 0 && argv[0]) parsed.rest.push_back(argv[0]);
    for (int i = 1; i < argc && argv[i]; ++i) {
        const EArgument taken = ReadArgument(options, argc, argv, &i, &parsed, line);
        if (taken == ARGUMENT_REFUSED) return false;
        if (taken == ARGUMENT_ENDS) return true;
    }
    if (!ChooseEmbedding(daemonWindow, &parsed, line)) return false;
    ChooseMode(&parsed, line);
    // Replacing a stored setting only makes sense for a saver run: the dialog
    // would show and store the replacement.
    if (line->request.mode != RUN_SAVER && line->request.overrides.Any()) {
        line->error = SettingOptionNames() + " apply to saver runs only";
        return false;
    }
    return true;
}

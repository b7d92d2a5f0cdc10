#include "app/run_request.h"

#include <climits>
#include <cstring>

namespace {
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

SRunPolicy RunPolicy(const SRunRequest& request) {
    SRunPolicy policy;
    policy.overrides = request.overrides;
    // One embedded run per monitor, in a daemon's window: none of them takes the
    // marker, and the daemon's hacks are silent unless sounds are asked for.
    if (request.embedded) {
        policy.takesInstanceMarker = false;
        if (!policy.overrides.Has(&SSettings::sounds)) policy.overrides.Set(&SSettings::sounds, 0);
    }
    // A run whose settings were replaced, or that lives in a borrowed window, leaves
    // the stored settings as they are (the dialog may change them meanwhile).
    policy.writesSettings = !request.embedded && !request.overrides.Any();
    if (request.maxFps != FRAME_CAP_NOT_GIVEN) {
        policy.frameCap = request.maxFps;
    } else {
        policy.frameCap = request.pacedByDefault ? FRAME_CAP_BY_RENDERER : 0;
    }
    return policy;
}

bool SoftwareRenderer(const char* renderer) {
    // Mesa's software rasterisers, as their GL_RENDERER strings name them.
    static const char* const SOFTWARE[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    if (renderer)
        for (const char* name : SOFTWARE)
            if (std::strstr(renderer, name)) return true;
    return false;
}

int32_t DefaultFrameCap(const char* renderer) {
    return SoftwareRenderer(renderer) ? SOFTWARE_FRAME_CAP : HARDWARE_FRAME_CAP;
}

SRunRequest RequestFromSwitches(int argc, char* const* argv) {
    SRunRequest request;
    if (argc <= 1 || argv == nullptr || argv[1] == nullptr) return request;  // the dialog
    const char* mode = argv[1];
    // Without argument 2 there is no window to work in: p and a end silently.
    const bool hasHandle = argc > 2 && argv[2] != nullptr;
    if (IsSwitch(mode, "c")) {
        request.mode = RUN_CONFIG;
    } else if (IsSwitch(mode, "a")) {
        request.mode = hasHandle ? RUN_PASSWORD : RUN_NOTHING;
    } else if (IsSwitch(mode, "p")) {
        request.mode = hasHandle ? RUN_PREVIEW : RUN_NOTHING;
    } else if (IsSwitch(mode, "s")) {
        request.mode = RUN_SAVER;
    } else {
        request.mode = RUN_NOTHING;
    }
    if (hasHandle && (request.mode == RUN_PASSWORD || request.mode == RUN_PREVIEW))
        request.window = HandleArgument(argv[2]);
    return request;
}

bool IsSwitch(const char* argument, const char* letter) {
    if (argument == nullptr || letter == nullptr) return false;
    const char* p = argument;
    if (*p == '-' || *p == '/' || *p == ' ') ++p;
    // One character against one character: the terminator of an empty rest names nothing.
    return FoldCase(*p) == FoldCase(*letter);
}

WindowHandle HandleArgument(const char* argument) {
    if (argument == nullptr) return 0;
    const char* p = argument;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // A 32-bit long as on the system the handles come from; too many digits saturate.
    int64_t value = 0;
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > limit) value = limit;
        ++p;
    }
    int64_t signedValue = negative ? -value : value;
    return static_cast<WindowHandle>(static_cast<intptr_t>(signedValue));
}

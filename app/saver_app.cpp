#include "app/saver_app.h"

#include <climits>

#include "app/run_options.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/trail.h"
#include "platform/clock.h"
#include "platform/instance_marker.h"
#include "platform/message_box.h"
#include "resources/pack.h"

namespace {

constexpr int PACK_RESOURCE_ID = 144;
const char* const INSTANCE_MARKER_NAME = "Zenthor3DMutex";

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

CSaverApp::CSaverApp(int c, char** v, InstanceHandle inst) : hMutex(0), argc(c), argv(v), instance(inst) {}

CSaverApp::~CSaverApp() {
    if (hMutex) CloseInstanceMarker(hMutex);
}

int CSaverApp::InitInstance() {
    try {
        TrailFrame("CSaverApp::InitInstance", [&] { MainLoop(); });
    } catch (...) {
        // The fatal report. A failure while building or showing it ends the run without a box.
        try {
            if (ErrorMessage.empty()) ErrorMessage = "\"Unknown Error\"";
            ErrorTrail += "\n\n";
            ErrorTrail += ErrorMessage;
            GetMessageBoxSink().Show(ErrorTrail.c_str(), "Zenthor 3D:", MESSAGE_BOX_SYSTEMMODAL_INFORMATION);
        } catch (...) {
        }
    }
    return 0;
}

void CSaverApp::MainLoop() {
    TrailFrame("CSaverApp::MainLoop", [&] {
        RandomSeed(GetClockSource().TimeGetTime());
        SetDefaultSettings();
        LoadSettings();
        ApplyRunOverrides();
        // Every mode needs the pack, the settings dialog included.
        if (!LoadResourcePack(PACK_RESOURCE_ID)) throw CUserException();
        if (argc <= 1 || argv == nullptr || argv[1] == nullptr) {
            DoConfig();
            return;
        }
        const char* mode = argv[1];
        // Without argument 2 there is no window to work in: p and a end silently.
        const bool hasHandle = argc > 2 && argv[2] != nullptr;
        if (IsSwitch(mode, "c")) {
            DoConfig();
        } else if (IsSwitch(mode, "a")) {
            if (hasHandle) ChangePassword(HandleArgument(argv[2]));
        } else if (IsSwitch(mode, "p")) {
            if (hasHandle && IsFirstInstance()) DoPreview();
        } else if (IsSwitch(mode, "s")) {
            // One embedded run per monitor: those never take or test the marker.
            if (RunOptions.embedded || IsFirstInstance()) DoSaver();
        }
    });
}

bool CSaverApp::IsFirstInstance() {
    // Opened once per process; the marker stays held until the application object goes.
    if (hMutex) CloseInstanceMarker(hMutex);
    hMutex = 0;
    return CreateInstanceMarker(INSTANCE_MARKER_NAME, &hMutex);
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

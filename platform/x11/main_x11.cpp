// Entry point of the Linux program. Besides the saver's own switches it follows the
// conventions of X screen-saver daemons: "-root" draws on the root window, and
// "-window-id ID" (or XSCREENSAVER_WINDOW when no argument is given) draws into the
// daemon's window until the daemon kills us; input is the daemon's business there.
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/saver_app.h"
#include "base/settings.h"
#include "platform/x11/x11_display.h"

namespace {
// A window id as daemons write it: decimal or 0x-prefixed hex, nothing after it.
bool ParseWindowId(const char* text, Window* window) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value == 0 || value > 0xFFFFFFFFull) return false;
    *window = static_cast<Window>(value);
    return true;
}

// While a run has something to undo, a termination request only ends the frame
// loop, so the teardown puts the display and the cursor back. Otherwise (a dialog,
// a report box) the request ends the process as usual.
void OnTerminate(int signalNumber) {
    if (X11TeardownGuard > 0) {
        KeepRunning = 0;
        return;
    }
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void InstallSignalHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

enum EEmbed { EMBED_NONE, EMBED_ROOT, EMBED_WINDOW, EMBED_BAD };

EEmbed FindEmbedding(int argc, char** argv, Window* window) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-root") == 0 || std::strcmp(argv[i], "--root") == 0) return EMBED_ROOT;
        if (std::strcmp(argv[i], "-window-id") == 0 || std::strcmp(argv[i], "--window-id") == 0)
            return ParseWindowId(i + 1 < argc ? argv[i + 1] : nullptr, window) ? EMBED_WINDOW : EMBED_BAD;
    }
    if (argc == 1) {
        const char* fromDaemon = std::getenv("XSCREENSAVER_WINDOW");
        if (fromDaemon && *fromDaemon) return ParseWindowId(fromDaemon, window) ? EMBED_WINDOW : EMBED_BAD;
    }
    return EMBED_NONE;
}
}  // namespace

int main(int argc, char** argv) {
    InstallSignalHandlers();
    Window window = 0;
    EEmbed embed = FindEmbedding(argc, argv, &window);
    if (embed == EMBED_BAD) return 1;
    if (embed == EMBED_NONE) {
        CSaverApp app(argc, argv, 0);
        app.InitInstance();
        return 0;
    }
    if (embed == EMBED_ROOT) {
        Display* display = X11GetDisplay();
        if (!display) return 1;
        window = DefaultRootWindow(display);
    }
    X11SetEmbedWindow(window);
    // Inside the daemon's window the program runs its saver mode.
    static char saverSwitch[] = "/s";
    char* saverArgv[] = {argv[0], saverSwitch, nullptr};
    CSaverApp app(2, saverArgv, 0);
    app.InitInstance();
    return 0;
}

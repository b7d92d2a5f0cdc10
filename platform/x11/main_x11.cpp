// Entry point of the Linux program. Besides the saver's own switches it follows the
// conventions of X screen-saver daemons: "-root" draws on the root window, and
// "-window-id ID" (or XSCREENSAVER_WINDOW when no argument is given) draws into the
// daemon's window until the daemon kills us; input is the daemon's business there.
#include <signal.h>

#include <cstdlib>
#include <cstring>

#include "app/saver_app.h"
#include "base/settings.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_input.h"

namespace {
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

}  // namespace

int main(int argc, char** argv) {
    InstallSignalHandlers();
    unsigned long window = 0;
    EEmbedding embed = FindEmbedding(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), &window);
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

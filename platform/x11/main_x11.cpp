// Entry point of the Linux program. Besides the saver's own switches it follows the
// conventions of X screen-saver daemons: "-root" draws into the daemon's window
// (XSCREENSAVER_WINDOW) or else the root window, and "-window-id ID" draws into
// window ID, until the daemon ends us; input is the daemon's business there.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/run_options.h"
#include "app/saver_app.h"
#include "base/settings.h"
#include "base/trail.h"
#include "platform/x11/command_line.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_services.h"

namespace {
// While a run has something to undo, a termination request only ends the frame
// loop, so the teardown puts the display and the cursor back. Otherwise (a dialog,
// a report box, a run still starting) the request ends the process as usual.
void OnTerminate(int signalNumber) {
    if (X11Teardown().Pending()) {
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

// The application object's run; the status says whether a fatal report was made.
// Whatever the run left on the screen is put back before the process ends.
int Run(int argc, char** argv) {
    {
        CSaverApp app(argc, argv, 0);
        app.InitInstance();
    }
    X11Teardown().UndoAll();
    return ErrorTrail.empty() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    InstallSignalHandlers();
    SCommandLine line;
    if (!ParseCommandLine(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), &line)) {
        std::fprintf(stderr, "zenthor3d: %s\n", line.error.c_str());
        return 1;
    }
    InstallServices(X11Services(line.embed != EMBED_NONE));
    RunOptions = line.options;
    if (line.embed == EMBED_NONE) {
        line.rest.push_back(nullptr);
        return Run(static_cast<int>(line.rest.size() - 1), line.rest.data());
    }
    unsigned long window = line.window;
    if (line.embed == EMBED_ROOT) {
        Display* display = X11GetDisplay();
        if (!display) {
            std::fputs("zenthor3d: cannot open the X display\n", stderr);
            return 1;
        }
        window = DefaultRootWindow(display);
    }
    X11SetEmbedWindow(window);
    // Inside the given window the program runs its saver mode.
    static char saverSwitch[] = "/s";
    char* saverArgv[] = {argv[0], saverSwitch, nullptr};
    return Run(2, saverArgv);
}

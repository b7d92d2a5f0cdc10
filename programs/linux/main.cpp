// Entry point of the Linux program. Besides the saver's own switches it follows the
// conventions of X screen-saver daemons: "-root" draws into the daemon's window
// (XSCREENSAVER_WINDOW) or else the root window, and "-window-id ID" draws into
// window ID, until the daemon ends us; input is the daemon's business there.
#include <sched.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/saver_app.h"
#include "base/settings.h"
#include "base/trail.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_services.h"
#include "platform/x11/x11_teardown.h"
#include "programs/linux/command_line.h"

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

// Mesa's software rasteriser starts one thread per core and wakes every one of them
// for each frame; at the frame cap most of that is waking, not drawing. Four keep the
// cap at 1920x1080 with room to spare and cost a fifth less CPU at 1024x768 (the
// pictures are the same to the byte). A graphics driver ignores the variable; one the
// user set is left as it is. Fewer where the process may run on fewer cores (a small
// machine, or one pinned with taskset), so no two threads queue for one core. Before
// anything opens the display, which loads the driver.
void LimitRasteriserThreads() {
    int threads = 4;
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        int cores = CPU_COUNT(&allowed);
        if (cores > 0 && cores < threads) threads = cores;
    }
    char value[12];
    std::snprintf(value, sizeof value, "%d", threads);
    setenv("LP_NUM_THREADS", value, 0);
}

// The one line for a display that cannot be opened, naming it.
void ReportNoDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (name && *name)
        std::fprintf(stderr, "zenthor3d: cannot open the X display \"%s\"\n", name);
    else
        std::fputs("zenthor3d: cannot open the X display: DISPLAY is not set\n", stderr);
}

// The application object's run; the status says whether a fatal report was made.
// Whatever the run left on the screen is put back before the process ends.
int Run(const SRunRequest& request) {
    {
        CSaverApp app(request, 0);
        app.InitInstance();
    }
    X11Teardown().UndoAll();
    return ErrorTrail.empty() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    InstallSignalHandlers();
    LimitRasteriserThreads();
    SCommandLine line;
    if (!ParseCommandLine(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), &line)) {
        std::fprintf(stderr, "zenthor3d: %s\n", line.error.c_str());
        return 1;
    }
    if (line.action == ACTION_HELP) {
        std::fputs(CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (line.action == ACTION_VERSION) {
        std::printf("zenthor3d %s\n", ProgramVersion());
        return 0;
    }
    SRunRequest request = line.request;
    InstallServices(X11Services(request.embedded));
    // Every mode works on the display; a switch that names none needs nothing. Without
    // one the mode still runs, so its own report (a pack that does not load, a window
    // that cannot be made) reads as it always does, but the run counts as failed.
    bool noDisplay = false;
    if (request.mode != RUN_NOTHING) {
        Display* display = X11GetDisplay();
        noDisplay = display == nullptr;
        if (noDisplay) ReportNoDisplay();
        if (line.embed == EMBED_ROOT) {
            if (noDisplay) return 1;  // no root window to draw into
            request.window = DefaultRootWindow(display);
        }
    }
    if (request.embedded) X11SetEmbedWindow(static_cast<Window>(request.window));
    const int status = Run(request);
    return noDisplay ? 1 : status;
}

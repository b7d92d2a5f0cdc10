// Start-up through GLX as the saver does it: read the pack, open the window and
// context, set up the drawer (presenting "LOADING..."), draw the first frame.
// Prints the milliseconds from T0 (nanoseconds of CLOCK_REALTIME taken by the
// caller just before starting this process) and the peak resident memory.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "base/random.h"
#include "base/settings.h"
#include "platform/gl.h"
#include "render/gl_drawer.h"
#include "tests/bench/render_glx.h"
#include "tools/render_support.h"

namespace {
double MsSince(long long t0) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (now.tv_sec * 1000000000LL + now.tv_nsec - t0) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: render_startup PACK WIDTH HEIGHT T0_NS [FRAMES]\n");
        return 2;
    }
    long long t0 = std::atoll(argv[4]);
    int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    int frames = argc > 5 ? std::atoi(argv[5]) : 300;
    double entered = MsSince(t0);  // after the dynamic loader's work
    if (!LoadPackFromFile(argv[1])) return 1;
    double packRead = MsSince(t0);
    SetDefaultSettings();
    RandomSeed(1);
    CBenchWindow window;
    if (!window.Create(width, height)) return 1;
    double contextMade = MsSince(t0);
    double loading = 0, first = 0;
    std::unique_ptr<CGLDrawer> drawer(new CGLDrawer);
    drawer->Reshape(width, height);
    drawer->InitWithPresenter([&] {
        window.Swap();
        glFinish();
        loading = MsSince(t0);
    });
    drawer->Draw();
    window.Swap();
    glFinish();
    first = MsSince(t0);
    // The rest of a short run at the real clock, for the memory peak.
    for (int i = 0; i < frames; ++i) {
        drawer->Draw();
        window.Swap();
    }
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "{\"main_ms\": %.1f, \"pack_ms\": %.1f, \"context_ms\": %.1f, \"loading_ms\": %.1f, \"first_frame_ms\": %.1f, "
        "\"peak_rss_mb\": %.1f, \"frames\": %d}\n",
        entered, packRead, contextMade, loading, first, usage.ru_maxrss / 1024.0, frames + 1);
    drawer.reset();
    return 0;
}

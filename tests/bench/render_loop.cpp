// The saver's frame in a plain loop through GLX, for measuring beside other GL
// programs by counting swaps: the real drawer after ten seconds of animation (pools
// full), then frames as fast as they go for the given seconds, one Draw and one swap
// each, on a stepped 60 frames/s clock. "empty" draws clear-and-swap frames instead;
// "exact" draws without the approximations. Prints frames per second and the CPU
// time per frame over all threads.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/random.h"
#include "base/settings.h"
#include "platform/gl.h"
#include "render/gl_drawer.h"
#include "tests/bench/render_glx.h"
#include "tools/render_support.h"

namespace {
double Seconds(clockid_t id) {
    timespec t;
    clock_gettime(id, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: render_loop PACK WIDTH HEIGHT SECONDS [full|empty|exact]\n");
        return 2;
    }
    int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    double seconds = std::atof(argv[4]);
    const char* mode = argc > 5 ? argv[5] : "full";
    bool empty = std::strcmp(mode, "empty") == 0;
    if (!LoadPackFromFile(argv[1])) return 1;
    SetDefaultSettings();
    CSteppedClock clock;
    SetClockSource(&clock);
    RandomSeed(1);
    CBenchWindow window;
    if (!window.Create(width, height)) return 1;
    std::unique_ptr<CGLDrawer> drawer(new CGLDrawer);
    if (std::strcmp(mode, "exact") == 0) drawer->RenderShortcuts.ExactDrawing();
    drawer->Reshape(width, height);
    // No swap before the loop: a swap counter's first swap is the first measured frame.
    drawer->InitWithPresenter([] {});
    drawer->Reshape(8, 6);
    while (drawer->animTime < 10.0) {
        clock.Advance(1.0 / 60);
        drawer->Draw();
    }
    drawer->Reshape(width, height);
    long frames = 0;
    double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), wall = wall0;
    while (wall - wall0 < seconds) {
        if (empty) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            clock.Advance(1.0 / 60);
            drawer->Draw();
        }
        window.Swap();
        ++frames;
        wall = Seconds(CLOCK_MONOTONIC);
    }
    double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    std::printf("{\"mode\": \"%s\", \"width\": %d, \"height\": %d, \"frames\": %ld, \"fps\": %.1f, \"cpu_ms\": %.2f}\n",
                mode, width, height, frames, frames / (wall - wall0), 1000.0 * cpu / frames);
    drawer.reset();
    SetClockSource(nullptr);
    return 0;
}

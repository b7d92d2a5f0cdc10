// One fixed offscreen frame for instruction counting: ten seconds of animation are
// run into a tiny viewport, then MeasuredFrame draws frame N at full size. Run under
// callgrind with --toggle-collect=MeasuredFrame and LP_NUM_THREADS=0. "exact" after
// the picture's name draws without the savings that change pixels.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/random.h"
#include "base/settings.h"
#include "platform/gl.h"
#include "render/gl_drawer.h"
#include "tools/offscreen.h"

CGLDrawer* drawer = nullptr;
CSteppedClock* stepped = nullptr;

extern "C" __attribute__((noinline)) void MeasuredFrame() {
    stepped->Advance(1.0 / 30);
    drawer->Draw();
    glFinish();
}

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_frame_once PACK WIDTH HEIGHT [OUT.png [exact]]\n");
        return 2;
    }
    int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (!LoadPackFromFile(argv[1]) || !UseOffscreenContext(width, height)) return 1;
    SetDefaultSettings();
    CSteppedClock clock;
    stepped = &clock;
    SetClockSource(&clock);
    RandomSeed(1);
    drawer = new CGLDrawer;
    if (argc > 5 && std::strcmp(argv[5], "exact") == 0) drawer->RenderShortcuts.ExactDrawing();
    drawer->Reshape(width, height);
    drawer->InitWithPresenter([] {});
    drawer->Reshape(8, 6);
    while (drawer->animTime < 10.0) {
        clock.Advance(1.0 / 30);
        drawer->Draw();
    }
    drawer->Reshape(width, height);
    MeasuredFrame();
    if (argc > 4) WritePng(argv[4], ReadFrame());
    delete drawer;
    SetClockSource(nullptr);
    ReleaseOffscreenContext();
    return 0;
}

// Two fixed offscreen frames for instruction counting: ten seconds of animation are
// run into a tiny viewport, then MeasuredFrame draws the next two frames at full size
// (two, so that savings made every other frame count as they would). Run under
// callgrind with --toggle-collect=MeasuredFrame and LP_NUM_THREADS=0. After the
// picture's name a lever: "all" (the drawer's defaults), "exact" (no saving that
// changes pixels), or one of --levers: "no-..." leaves a kept saving out, "try-..."
// adds one that is not kept.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/random.h"
#include "base/settings.h"
#include "platform/gl.h"
#include "render/gl_drawer.h"
#include "tests/bench/render_levers.h"
#include "tools/offscreen.h"

CGLDrawer* drawer = nullptr;
CSteppedClock* stepped = nullptr;

extern "C" __attribute__((noinline)) void MeasuredFrame() {
    for (int i = 0; i < 2; ++i) {
        stepped->Advance(1.0 / 30);
        drawer->Draw();
        glFinish();
    }
}


int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--levers") == 0) {
        for (const SLever& lever : LEVERS) std::printf("%s\n", lever.name);
        return 0;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_frame_once PACK WIDTH HEIGHT [OUT.png [all|exact|LEVER]]\n"
                             "       render_frame_once --levers\n");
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
    const char* lever = argc > 5 ? argv[5] : "all";
    if (std::strcmp(lever, "exact") == 0) drawer->RenderShortcuts.ExactDrawing();
    drawer->Reshape(width, height);
    drawer->InitWithPresenter([] {});
    if (std::strcmp(lever, "all") != 0 && std::strcmp(lever, "exact") != 0 && !ApplyLever(*drawer, lever)) {
        std::fprintf(stderr, "render_frame_once: no lever %s\n", lever);
        return 2;
    }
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

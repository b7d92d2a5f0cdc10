// The levers the benchmarks measure one at a time: "no-..." leaves a saving the
// drawer keeps out, "try-..." adds one it does not keep (docs/performance.md).
#pragma once
#include <cstring>

#include "render/gl_drawer.h"

struct SLever {
    const char* name;
    void (*apply)(CGLDrawer& d);
};
inline const SLever LEVERS[] = {
    {"no-scene-list", [](CGLDrawer& d) { d.RenderShortcuts.sceneList = false; }},
    {"no-alpha-test", [](CGLDrawer& d) { d.RenderShortcuts.alphaTest = false; }},
    {"no-vapour-layer", [](CGLDrawer& d) { d.RenderShortcuts.vapourDivisor = 1; }},
    // The pack has the desk last; the order it had before puts it first.
    {"no-desk-last",
     [](CGLDrawer& d) {
         if (d.scene.objects.size() > 1) {
             d.scene.objects.insert(d.scene.objects.begin(), d.scene.objects.back());
             d.scene.objects.pop_back();
         }
     }},
    {"try-backdrop-behind", [](CGLDrawer& d) { d.RenderShortcuts.backdropBehindScene = true; }},
    {"try-vapour-every-2", [](CGLDrawer& d) { d.RenderShortcuts.vapourEvery = 2; }},
    {"try-vapour-third", [](CGLDrawer& d) { d.RenderShortcuts.vapourDivisor = 3; }},
    {"try-scene-nearest-level", [](CGLDrawer& d) { d.RenderShortcuts.sceneNearestLevel = true; }},
};

// Applies the named lever after the drawer's set-up; false when there is none of that name.
inline bool ApplyLever(CGLDrawer& drawer, const char* name) {
    for (const SLever& lever : LEVERS)
        if (std::strcmp(name, lever.name) == 0) {
            lever.apply(drawer);
            return true;
        }
    return false;
}

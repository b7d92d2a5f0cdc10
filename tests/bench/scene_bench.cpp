// Scene load time on the shipped pack, indexed against plain smoothing side by side,
// and the smoothing pass alone. Texture uploads go to an offscreen Mesa context.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "scene/scene.h"
#include "scene/scene_normals.h"
#include "tests/gl/harness/gl_harness.h"

namespace {

// Sets up once for the whole process and remembers the outcome, as the library may call a
// benchmark function several times. The context pointer is set before anything can fail, so a
// failed set-up is not tried again. The harness is never deleted, which keeps its context there
// for every later benchmark.
bool Prepare() {
    static CGLHarness* context = nullptr;
    static bool ready = false;
    if (!context) {
        context = new CGLHarness;
        ready = context->Create(64, 64) && LoadPackFromFile(ShippedPackPath()) &&
                GetPackResource("out.3db", nullptr, nullptr);
    }
    return ready;
}

void SceneLoad(benchmark::State& state, bool plain) {
    if (!Prepare()) {
        state.SkipWithError("no GL context or no shipped scene");
        return;
    }
    for (auto _ : state) {
        CScene scene;
        scene.plainSmoothing = plain;
        bool loaded = scene.Load("out.3db");
        benchmark::DoNotOptimize(loaded);
        state.PauseTiming();
        // Each load leaves its textures in the shared context, so they are deleted here, off the
        // clock. The scene itself is destroyed after timing resumes, so that cost is part of the
        // result.
        for (const SMat& m : scene.materials) glDeleteTextures(1, &m.texture);
        state.ResumeTiming();
    }
}

// Flat normals of every shipped object, made once; each iteration smooths copies.
const std::vector<SObject>& FlatObjects() {
    // Filled on the first call that finds the context and pack ready. It stays empty when Prepare
    // fails, which Smoothing reports as a skip.
    static std::vector<SObject> objects;
    if (objects.empty() && Prepare()) {
        CScene scene;
        scene.Load("out.3db");
        for (const SObject* o : scene.objects) {
            SObject copy = *o;
            ComputeFlatNormals(copy);
            objects.push_back(copy);
        }
        for (const SMat& m : scene.materials) glDeleteTextures(1, &m.texture);
    }
    return objects;
}

void Smoothing(benchmark::State& state, bool plain) {
    const std::vector<SObject>& flat = FlatObjects();
    if (flat.empty()) {
        state.SkipWithError("no shipped scene");
        return;
    }
    size_t triangles = 0;
    for (const SObject& o : flat) triangles += o.faces.size();
    for (auto _ : state) {
        state.PauseTiming();
        // Smoothing changes the objects in place, so each iteration needs its own flat copies;
        // otherwise the second pass would start from normals already smoothed. Copying is kept off
        // the clock.
        std::vector<SObject> work = flat;
        state.ResumeTiming();
        for (SObject& o : work) {
            if (plain)
                SmoothNormalsPlain(o);
            else
                SmoothNormalsIndexed(o);
        }
        benchmark::DoNotOptimize(work.data());
    }
    // The total for one pass over all objects, not multiplied by the number of iterations.
    state.counters["triangles"] = double(triangles);
}

}  // namespace

// The second argument only labels the variant in the report; the third is passed on as plain.
BENCHMARK_CAPTURE(SceneLoad, indexed, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, plain, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Smoothing, indexed, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Smoothing, plain, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

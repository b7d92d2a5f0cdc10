// The scene loader over arbitrary bytes, with a real (offscreen) GL context so that
// texture names that do resolve go through the whole upload path. The pack also holds
// a small texture "t.tga" that seeds can name.
#include <cstdlib>

#include "scene/scene.h"
#include "tests/fuzz/fuzz_entry.h"
#include "tests/gl/harness/gl_harness.h"

namespace {

CGLHarness* context = nullptr;

const uint8_t SMALL_TGA[18 + 64] = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 8, 0};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    context = new CGLHarness;
    if (!context->Create(16, 16)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallEntry("out.3db", data, size);
    GetGlobalPack().AddRecord("t.tga", SMALL_TGA, sizeof(SMALL_TGA));
    CScene scene;
    if (scene.Load("out.3db") || !scene.objects.empty()) {
        try {
            scene.Draw();
        } catch (...) {
            // Material indices are only checked when drawing.
        }
    }
    for (const SMat& m : scene.materials) {
        GLuint texture = m.texture;
        glDeleteTextures(1, &texture);
    }
    return 0;
}

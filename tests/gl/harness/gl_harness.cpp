#include "tests/gl/harness/gl_harness.h"

#include "platform/gl.h"
#include "tools/offscreen.h"

// Mesa's offscreen driver keeps a few hundred bytes past OSMesaDestroyContext; in
// sanitizer builds that must not read as a leak of the program under test.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }

CGLHarness::CGLHarness() : active(false), width(0), height(0) {}

CGLHarness::~CGLHarness() { Destroy(); }

bool CGLHarness::Create(int w, int h) {
    Destroy();
    if (w <= 0 || h <= 0) {
        error = "bad size";
        return false;
    }
    // Nothing of an earlier context (textures, state) carries over.
    ReleaseOffscreenContext();
    if (!UseOffscreenContext(w, h)) {
        error = "no OSMesa context of that size";
        ReleaseOffscreenContext();
        return false;
    }
    active = true;
    width = w;
    height = h;
    // Probe: a clear must come back from the buffer, or the calls are not reaching
    // OSMesa (and a read-back through the GLX dispatch leaves the pixel as it was).
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SHarnessPixel p = Pixel(0, 0);
    if (p.r != 255 || p.g != 0 || p.b != 0) {
        error = "gl calls do not reach OSMesa (libGL linked ahead of libOSMesa?)";
        Destroy();
        return false;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void CGLHarness::Destroy() {
    if (active) ReleaseOffscreenContext();
    active = false;
    width = height = 0;
}

SHarnessPixel CGLHarness::Pixel(int x, int y) {
    SHarnessPixel p = {0, 0, 0, 0};
    if (!active || x < 0 || y < 0 || x >= width || y >= height) return p;
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

std::vector<uint8_t> CGLHarness::ReadPixels() {
    if (!active) return {};
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool CGLHarness::SavePNG(const std::string& path) {
    if (!active) return false;
    SImage image;
    image.width = width;
    image.height = height;
    image.rgba = ReadPixels();
    return WritePng(path, image);
}

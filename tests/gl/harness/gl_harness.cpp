#include "tests/gl/harness/gl_harness.h"

#include <GL/osmesa.h>

#include "platform/gl.h"

// Mesa's offscreen driver keeps a few hundred bytes past OSMesaDestroyContext; in
// sanitizer builds that must not read as a leak of the program under test.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }

CGLHarness::CGLHarness() : context(nullptr), width(0), height(0) {}

CGLHarness::~CGLHarness() { Destroy(); }

bool CGLHarness::Create(int w, int h) {
    Destroy();
    if (w <= 0 || h <= 0) {
        error = "bad size";
        return false;
    }
    OSMesaContext ctx = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (!ctx) {
        error = "OSMesaCreateContextExt failed";
        return false;
    }
    context = ctx;
    width = w;
    height = h;
    buffer.assign(size_t(w) * size_t(h) * 4, 0x5A);
    if (!OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, w, h)) {
        error = "OSMesaMakeCurrent failed";
        Destroy();
        return false;
    }
    // Probe: a clear must land in our buffer, or the calls are not reaching OSMesa.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    if (buffer[0] != 255 || buffer[1] != 0 || buffer[2] != 0) {
        error = "gl calls do not reach OSMesa (libGL linked ahead of libOSMesa?)";
        Destroy();
        return false;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, w, h);
    return true;
}

void CGLHarness::MakeCurrent() {
    if (context)
        OSMesaMakeCurrent(static_cast<OSMesaContext>(context), buffer.data(), GL_UNSIGNED_BYTE, width,
                          height);
}

void CGLHarness::Destroy() {
    if (context) {
        OSMesaDestroyContext(static_cast<OSMesaContext>(context));
        context = nullptr;
    }
    buffer.clear();
    width = height = 0;
}

SHarnessPixel CGLHarness::Pixel(int x, int y) {
    SHarnessPixel p = {0, 0, 0, 0};
    if (!context || x < 0 || y < 0 || x >= width || y >= height) return p;
    glFinish();
    const uint8_t* q = &buffer[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p.r = q[0];
    p.g = q[1];
    p.b = q[2];
    p.a = q[3];
    return p;
}

std::vector<uint8_t> CGLHarness::ReadPixels() {
    if (!context) return {};
    glFinish();
    return buffer;
}

bool CGLHarness::SavePNG(const std::string& path) {
    if (!context) return false;
    glFinish();
    SImage image;
    image.width = width;
    image.height = height;
    image.rgba = buffer;
    return WritePng(path, image);
}

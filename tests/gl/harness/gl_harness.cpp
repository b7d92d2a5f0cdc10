#include "tests/gl/harness/gl_harness.h"

#include <GL/osmesa.h>
#include <png.h>

#include <cstdio>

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
    return SaveRGBAAsPNG(path, width, height, buffer.data());
}

bool SaveRGBAAsPNG(const std::string& path, int width, int height, const uint8_t* pixels) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = height - 1; row >= 0; --row)
        png_write_row(png, const_cast<png_bytep>(pixels + size_t(row) * size_t(width) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Offscreen OpenGL for tests: the render tool's OSMesa context (tools/offscreen.h)
// at a given size, in which the program's real drawing code runs, with pixel
// read-back and PNG output.
//
// Programs that link zgl_harness get libOSMesa ahead of libGL, so every gl*/glu*
// call (the core's and GLU's own) resolves to OSMesa. Create checks that it does:
// a clear that does not reach the buffer means the calls went to the GLX dispatch,
// which without a GLX context silently draws nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "resources/pack.h"
#include "tools/render_support.h"

struct SHarnessPixel {
    uint8_t r, g, b, a;
};

class CGLHarness {
public:
    CGLHarness();
    ~CGLHarness();
    CGLHarness(const CGLHarness&) = delete;
    CGLHarness& operator=(const CGLHarness&) = delete;

    // A fresh RGBA context with a 24-bit depth and 8-bit stencil buffer, made current.
    // There is one in the process: a second harness replaces the first one's. False
    // (with Error() saying why) when OSMesa is missing or not the GL in use.
    bool Create(int width, int height);
    void Destroy();
    int Width() const { return width; }
    int Height() const { return height; }
    const std::string& Error() const { return error; }

    // Reads once drawing is done: x from the left, y from the bottom as in OpenGL.
    SHarnessPixel Pixel(int x, int y);
    // width x height RGBA pixels, bottom row first.
    std::vector<uint8_t> ReadPixels();
    // Top row first, as image viewers expect.
    bool SavePNG(const std::string& path);

private:
    bool active;
    int width;
    int height;
    std::string error;
};

// The pack file loader and the PNG writer are the render tool's (tools/render_support.h).

// Where the build put the shipped pack.
inline const char* ShippedPackPath() { return ZENTHOR_TEST_PACK_FILE; }

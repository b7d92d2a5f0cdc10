/*
 * Draws through one OSMesa context into a memory buffer that is resized and zeroed on each
 * request; the first request creates the context, later ones reuse it.
 */
#include "tools/offscreen.h"

#include <GL/osmesa.h>

#include <vector>

#include "platform/x11/x11_services.h"

namespace {
OSMesaContext context = nullptr;
std::vector<uint8_t> buffer;
}  // namespace

bool UseOffscreenContext(int width, int height) {
    if (!context) {
        context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
        if (!context) return false;
    }
    buffer.assign(static_cast<size_t>(width) * height * 4, 0);
    // The assign above may move the storage, so the context is bound to the buffer anew each time.
    if (!OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, width, height)) return false;
    glViewport(0, 0, width, height);
    // What the Linux program has: the vapour layer needs them.
    SetGLFramebuffers(&PlatformGLFramebuffers());
    return true;
}

void ReleaseOffscreenContext() {
    if (context) {
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        OSMesaDestroyContext(context);
        context = nullptr;
    }
    std::vector<uint8_t>().swap(buffer);
}


// Linux reaches the newer entry points straight from its GL library.
#ifndef _WIN32
#define GL_GLEXT_PROTOTYPES 1
#endif
#include "render/vapour_layer.h"

#include "render/gl_font.h"

#ifndef _WIN32
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#endif

#ifdef _WIN32

// The Windows program draws every pass into the frame.
bool CVapourLayer::Begin(int, int, int) { return false; }
void CVapourLayer::BlendOver() const { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }
void CVapourLayer::End(int, int, int, int) {}
void CVapourLayer::Release() {}
bool CVapourLayer::Make(int, int) { return false; }

#else

namespace {

// Framebuffer objects and separate blend functions: OpenGL 3.0, or the extension.
bool ContextHasLayers() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::atoi(version) >= 3) return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

// A depth buffer the frame's depth can be copied into: the same depth bits.
GLenum DepthFormatLikeTheFrame() {
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (depthBits == 16) return GL_DEPTH_COMPONENT16;
    if (depthBits == 32) return GL_DEPTH_COMPONENT32;
    if (depthBits == 24) return stencilBits > 0 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    return 0;
}

void DrainErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

bool CVapourLayer::Make(int width, int height) {
    Release();
    GLenum depthFormat = DepthFormatLikeTheFrame();
    if (depthFormat == 0) return false;
    DrainErrors();
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    GLenum attachment = depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete || glGetError() != GL_NO_ERROR) {
        Release();
        return false;
    }
    layerWidth = width;
    layerHeight = height;
    return true;
}

bool CVapourLayer::Begin(int width, int height, int divisor) {
    active = false;
    if (divisor <= 1 || unusable || width <= 0 || height <= 0) return false;
    if (!framebuffer && !ContextHasLayers()) {
        unusable = true;
        return false;
    }
    int w = (width + divisor - 1) / divisor, h = (height + divisor - 1) / divisor;
    if (!framebuffer || w != layerWidth || h != layerHeight) {
        if (!Make(w, h)) {
            unusable = true;
            return false;
        }
    }
    frameWidth = width;
    frameHeight = height;
    DrainErrors();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    if (glGetError() != GL_NO_ERROR) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Release();
        unusable = true;
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, w, h);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    active = true;
    return true;
}

void CVapourLayer::BlendOver() const {
    if (active) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CVapourLayer::End(int x0, int y0, int x1, int y1) {
    if (!active) return;
    active = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frameWidth, frameHeight);
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > frameWidth) x1 = frameWidth;
    if (y1 > frameHeight) y1 = frameHeight;
    if (x0 >= x1 || y0 >= y1) return;

    CGLFont::BeginOverlay();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The layer spans the same view as the frame, whatever the rounding of its size:
    // in fractions of the frame, places and texture coordinates are the same.
    const float s0 = static_cast<float>(x0) / frameWidth, s1 = static_cast<float>(x1) / frameWidth;
    const float t0 = static_cast<float>(y0) / frameHeight, t1 = static_cast<float>(y1) / frameHeight;
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(s0, t0);
    glTexCoord2f(s1, t0);
    glVertex2f(s1, t0);
    glTexCoord2f(s1, t1);
    glVertex2f(s1, t1);
    glTexCoord2f(s0, t1);
    glVertex2f(s0, t1);
    glEnd();
    glPopAttrib();
    CGLFont::EndOverlay();
}

void CVapourLayer::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (colour) glDeleteTextures(1, &colour);
    framebuffer = depth = colour = 0;
    layerWidth = layerHeight = 0;
    active = false;
}

#endif

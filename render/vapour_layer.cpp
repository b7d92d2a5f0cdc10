/*
 * Draws the puffs into a smaller texture and then lays that over the frame. Each frame runs
 * Prepare, Begin, the puffs' corners, then End. Prepare builds or reuses the layer, copies the
 * scene's depth down and starts the bounds; the corners widen those bounds, and End returns to the
 * frame and has Lay draw the bounded part. On a frame that skips redrawing, the texture and bounds
 * of the last drawn frame are used again. Any failed set-up turns the layer off for good.
 */
#include "render/vapour_layer.h"

#include <cmath>

#include "platform/gl_framebuffers.h"
#include "render/gl_font.h"

void CExactVapour::Begin(CGLTexture&) { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }

// Takes the matrices as they are now, so the puffs' view must already be loaded. A later matrix
// change does not reach the bounds.
void SScreenBox::Start(double w, double h) {
    GLdouble m[16], p[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double v = 0;
            for (int k = 0; k < 4; ++k) v += p[k * 4 + r] * m[c * 4 + k];
            clip[c * 4 + r] = v;
        }
    width = w;
    height = h;
    // Inside out on purpose: the first corner replaces all four bounds, and with no corner x0 > x1
    // tells End there is nothing to lay.
    x0 = y0 = 1e30;
    x1 = y1 = -1e30;
    whole = false;
}

void SScreenBox::Add(float x, float y, float z) {
    double cx = clip[0] * x + clip[4] * y + clip[8] * z + clip[12];
    double cy = clip[1] * x + clip[5] * y + clip[9] * z + clip[13];
    double cw = clip[3] * x + clip[7] * y + clip[11] * z + clip[15];
    // Dividing by a w near or below zero would throw the point far off or mirror it, so the bounds
    // are given up until the next Start.
    if (cw < 1e-6) {
        whole = true;
        return;
    }
    // From -1..1 to frame pixels, y counted from the bottom: 0.5 in a frame 800 wide gives (0.25 +
    // 0.5) * 800 = 600.
    double wx = (cx / cw * 0.5 + 0.5) * width, wy = (cy / cw * 0.5 + 0.5) * height;
    if (wx < x0) x0 = wx;
    if (wx > x1) x1 = wx;
    if (wy < y0) y0 = wy;
    if (wy > y1) y1 = wy;
}

namespace {

// A depth buffer the frame's depth can be copied into: the same depth bits.
GLenum DepthFormatLikeTheFrame() {
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (depthBits == 16) return GL_DEPTH_COMPONENT16;
    if (depthBits == 32) return GL_DEPTH_COMPONENT32;
    // A depth blit needs matching formats, so a frame with stencil gets the packed format. Any
    // other depth size returns 0 and Make gives up.
    if (depthBits == 24) return stencilBits > 0 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    return 0;
}

void DrainErrors() {
    // Clears errors left by earlier calls, which the later checks would take for their own. The
    // limit ends the loop even if glGetError keeps reporting one.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

// Deletes no OpenGL objects: that needs a current context, so the owner calls Release first.
CVapourLayer::~CVapourLayer() = default;

bool CVapourLayer::Make(int width, int height) {
    Release();
    CGLFramebuffers& fbo = GetGLFramebuffers();
    GLenum depthFormat = DepthFormatLikeTheFrame();
    if (depthFormat == 0) return false;
    DrainErrors();
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, which this texture lacks, and would leave it
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    fbo.GenRenderbuffers(1, &depth);
    fbo.BindRenderbuffer(GL_RENDERBUFFER, depth);
    fbo.RenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    fbo.BindRenderbuffer(GL_RENDERBUFFER, 0);
    fbo.GenFramebuffers(1, &framebuffer);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    GLenum attachment = depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    fbo.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depth);
    bool complete = fbo.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    fbo.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Release skips names that are still 0, so it can clean up after a set-up that stopped
    // halfway.
    if (!complete || glGetError() != GL_NO_ERROR) {
        Release();
        return false;
    }
    layerWidth = width;
    layerHeight = height;
    return true;
}

bool CVapourLayer::Prepare(const SFrameState& frame, int layerDivisor, int every) {
    drawing = false;
    const int width = frame.width, height = frame.height;
    if (layerDivisor <= 1 || unusable || width <= 0 || height <= 0) return false;
    CGLFramebuffers& fbo = GetGLFramebuffers();
    if (!framebuffer && !fbo.Available()) {
        unusable = true;
        return false;
    }
    // Rounded up, so a frame 801 wide with divisor 2 gets a layer 401 wide, and a tiny frame still
    // gets one pixel.
    int w = (width + layerDivisor - 1) / layerDivisor, h = (height + layerDivisor - 1) / layerDivisor;
    bool remade = false;
    if (!framebuffer || w != layerWidth || h != layerHeight) {
        if (!Make(w, h)) {
            unusable = true;
            return false;
        }
        remade = true;
    }
    divisor = layerDivisor;
    frameWidth = width;
    frameHeight = height;
    // A new layer has nothing to lay yet; otherwise it is redrawn every `every` frames.
    if (!remade && every > 1 && ++framesSinceDrawn < every) return true;
    // With every = 3 the count goes 1, 2, 3 and the third call draws, so frames 1, 4 and 7 are
    // drawn. The others returned above with drawing false and the old bounds kept.
    framesSinceDrawn = 0;
    DrainErrors();
    // The depth is copied at this point, so only what the frame already holds can hide the puffs.
    // OpenGL allows only GL_NEAREST for depth.
    fbo.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    fbo.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    fbo.BlitFramebuffer(0, 0, width, height, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    if (glGetError() != GL_NO_ERROR) {
        fbo.BindFramebuffer(GL_FRAMEBUFFER, 0);
        Release();
        unusable = true;
        return false;
    }
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, w, h);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 0);
    // Colour only: clearing depth as well would lose the copy just made.
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    // The bounds are in frame pixels although the viewport now has the layer's size, because Lay
    // works on the frame.
    box.Start(width, height);
    drawing = true;
    return true;
}

// The layer's alpha starts at 0. Two puffs of alpha 0.5 take it to 0.5 and then 0.5 + 0.5 * 0.5 =
// 0.75, leaving the frame 0.25, the same as blending both straight into it. The filter change acts
// on the bound texture, so smoke must be bound here and still be bound at End.
void CVapourLayer::Begin(CGLTexture& smoke) {
    // The colour blends as in the frame; the alpha keeps what is left of the frame.
    GetGLFramebuffers().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // At the layer's size the puffs are mostly minified: one mipmap level per fragment
    // instead of two.
    if (drawing && smoke.loaded) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
}

void CVapourLayer::End(CGLTexture& smoke) {
    if (drawing) {
        if (smoke.loaded) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        GetGLFramebuffers().BindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frameWidth, frameHeight);
        drawing = false;
    }
    if (box.whole) {
        Lay(0, 0, frameWidth, frameHeight);
        return;
    }
    if (box.x0 > box.x1 || box.y0 > box.y1) return;  // nothing was drawn into it
    // Bilinear sampling of the layer reaches one of its texels further; the bounds are
    // kept inside the frame before they become whole pixels.
    const double margin = divisor + 1;
    // Limiting comes before the cast because converting a double outside the range of int is
    // undefined.
    auto pixel = [](double v, double limit) { return static_cast<int>(v < 0 ? 0 : (v > limit ? limit : v)); };
    // With divisor 2 the margin is 3, so bounds of 10.4 to 20.2 become pixels 7 to 24.
    Lay(pixel(std::floor(box.x0 - margin), frameWidth), pixel(std::floor(box.y0 - margin), frameHeight),
        pixel(std::ceil(box.x1 + margin), frameWidth), pixel(std::ceil(box.y1 + margin), frameHeight));
}

// The layer over the frame inside the window-space rectangle.
void CVapourLayer::Lay(int x0, int y0, int x1, int y1) {
    // Bounds wholly outside the frame are limited to the same edge on both sides and end here.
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
    // The layer's colour is already multiplied by alpha; GL_SRC_ALPHA would apply it twice and
    // darken the puffs.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, colour);
    // Replacing keeps the current colour from tinting the layer.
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
    CGLFramebuffers& fbo = GetGLFramebuffers();
    if (framebuffer) fbo.DeleteFramebuffers(1, &framebuffer);
    if (depth) fbo.DeleteRenderbuffers(1, &depth);
    if (colour) glDeleteTextures(1, &colour);
    // The zeros make a second call harmless and have the next Prepare build the layer again,
    // unless unusable is set.
    framebuffer = depth = colour = 0;
    layerWidth = layerHeight = 0;
    drawing = false;
}

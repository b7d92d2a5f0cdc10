// The vapour puffs drawn into a layer of reduced size and laid over the frame once.
// They blend "over" (source alpha, one minus source alpha); kept premultiplied in the
// layer, any number of such blends is one layer
// that the frame takes with (one, one minus source alpha), so only the sampling at
// the smaller size changes the picture. The layer takes the frame's depth (shrunk by
// taking one sample of each block), so the scene still hides the puffs behind it.
//
// It needs framebuffer objects, so only the Linux build has it; on Windows, and on
// any context without them, Begin declines and the passes draw into the frame with
// the literal OpenGL 1.1 calls.
#pragma once
#include "platform/gl.h"

class CVapourLayer {
public:
    CVapourLayer() = default;
    CVapourLayer(const CVapourLayer&) = delete;
    CVapourLayer& operator=(const CVapourLayer&) = delete;
    // Starts drawing into a layer of (width / divisor) x (height / divisor), rounded
    // up, holding the frame's depth and cleared to transparent. False when there is
    // no layer to draw into (divisor 1, no framebuffer objects, a failed set-up):
    // the frame stays the target.
    bool Begin(int width, int height, int divisor);
    // The blend for the passes inside the layer: their over blend, premultiplied.
    void BlendOver() const;
    // Back to the frame, with the layer laid over it inside the given window-space
    // rectangle (the part the passes may have touched; empty: nothing to lay).
    void End(int x0, int y0, int x1, int y1);
    // Deletes the layer's objects; the context must be current. Repeatable.
    void Release();

private:
    bool Make(int width, int height);

    bool active = false;
    bool unusable = false;  // once a context has refused, it is not asked again
    int frameWidth = 0, frameHeight = 0;
    int layerWidth = 0, layerHeight = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
};

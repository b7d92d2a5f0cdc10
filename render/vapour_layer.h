// Where the vapour puffs go this frame. Two kinds of target, chosen once per frame:
// the frame itself (the exact drawing), or a layer of reduced size laid over the
// frame once. The puffs blend "over" (source alpha, one minus source alpha); kept
// premultiplied in the layer, any number of such blends is one layer that the frame
// takes with (one, one minus source alpha), so only the sampling at the smaller size
// changes the picture. The layer takes the frame's depth (one sample of each block),
// so the scene still hides the puffs behind it.
//
// The layer needs framebuffer objects; when the back end has none (the Windows
// program) or the context refuses them, Prepare declines and the puffs are drawn into
// the frame with the literal OpenGL 1.1 calls.
#pragma once
#include "platform/gl.h"
#include "render/frame_state.h"
#include "resources/texture.h"

class CVapourTarget {
public:
    virtual ~CVapourTarget() {}
    // The puffs' pass starts: the blend (and any texture filter) for drawing into it.
    virtual void Begin(CGLTexture& smoke) = 0;
    // Whether this frame's puffs are drawn; when false they are only moved on.
    virtual bool DrawsPuffs() const { return true; }
    // A corner of a puff, in world coordinates, as it is sent.
    virtual void Corner(float, float, float) {}
    // The pass ends: whatever Begin changed is put back, a layer laid over the frame.
    virtual void End(CGLTexture& smoke) = 0;
};

// The puffs straight into the frame.
class CExactVapour : public CVapourTarget {
public:
    void Begin(CGLTexture&) override;
    void End(CGLTexture&) override {}
};

// Window-space bounds of the corners drawn into the layer, so that laying it over
// the frame touches only that part.
struct SScreenBox {
    double clip[16];  // projection times modelview, column-major
    double width, height;
    double x0, y0, x1, y1;
    bool whole;  // a corner at or behind the eye: no bounds worth having

    void Start(double w, double h);
    void Add(float x, float y, float z);
};

class CVapourLayer : public CVapourTarget {
public:
    CVapourLayer() = default;
    CVapourLayer(const CVapourLayer&) = delete;
    CVapourLayer& operator=(const CVapourLayer&) = delete;
    ~CVapourLayer() override;
    // Makes the layer this frame's target: (width / divisor) x (height / divisor),
    // rounded up, with the frame's depth and cleared to transparent; with every > 1
    // the puffs are drawn into it only every that many frames and the layer of the
    // last drawn frame is laid on the others. False when there is no layer (divisor
    // 1, no framebuffer objects, a failed set-up): the frame is the target.
    bool Prepare(const SFrameState& frame, int divisor, int every = 1);
    void Begin(CGLTexture& smoke) override;
    bool DrawsPuffs() const override { return drawing; }
    void Corner(float x, float y, float z) override { box.Add(x, y, z); }
    void End(CGLTexture& smoke) override;
    // Deletes the layer's objects; the context must be current. Repeatable.
    void Release();

private:
    bool Make(int width, int height);
    void Lay(int x0, int y0, int x1, int y1);

    bool unusable = false;  // once a context has refused, it is not asked again
    bool drawing = false;   // this frame's puffs go into the layer
    int divisor = 1;
    int frameWidth = 0, frameHeight = 0;
    int layerWidth = 0, layerHeight = 0;
    int framesSinceDrawn = 0;
    SScreenBox box = {};
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
};

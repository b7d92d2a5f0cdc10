/*
 * Spawns, moves and draws the particles, then the skull and the candle glow, in immediate-mode
 * OpenGL. Spawn adds records to the four pools, and the passes that DrawAll runs age, move, remove
 * and draw them in the same loop, so a second DrawAll in one frame also advances the animation
 * twice. Step, billboard corners and window size are read from the shared frame state, which must
 * be current before DrawAll. BeginParticlePass and EndParticlePass must stay paired, since they
 * push and pop the enable flags and switch depth writes.
 */
#include "render/gl_effects.h"

#include <cmath>

#include "base/clamp.h"
#include "base/random.h"
#include "base/scene_facts.h"
#include "platform/gl.h"
#include "render/frame_state.h"
#include "render/liquid_surface.h"
#include "render/render_shortcuts.h"
#include "resources/texture.h"

const SVector3 FlamePoint = {float(CANDLE_X), float(CANDLE_Y), float(CANDLE_FLAME_Z)};

namespace {

// One fresh value mod m; the draws below happen in exactly the written order.
inline int Draw(int m) { return RandomNext() % m; }

// Three draws, red, green and blue in that order, each 0 to 0.99 in hundredths.
SVector3 DrawColour() {
    SVector3 colour;
    colour.x = static_cast<float>(Draw(100) * 0.01);
    colour.y = static_cast<float>(Draw(100) * 0.01);
    colour.z = static_cast<float>(Draw(100) * 0.01);
    return colour;
}

// What a new record of the candle's pool starts as: flame, or smoke that rises from a
// little higher, lives twice as long and is drawn twice the size.
struct SCandleKind {
    double riseSpread;  // per step of the draw around a rise of 1 unit a second
    float start[4], end[4];
    float halfSize;
    double height;  // above the flame point (0 adds nothing: the point itself)
    float life;
};
// The rise speed comes to 0.75 to 1.245 for flame and 0.5 to 1.49 for smoke. Both end colours have
// alpha 0, so a particle has faded out by the time it is removed.
const SCandleKind FLAME = {0.005, {1.0f, 1.0f, 0.3f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, 0.3f, 0.0, 2.0f};
const SCandleKind SMOKE = {0.01, {0.3f, 0.3f, 0.3f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.0f}, 0.6f, 0.2, 4.0f};


// The flame and vapour passes: each record ages by the frame's step and is removed once
// older than its life, and the record moved into its slot is handled in this same pass;
// a live one rises by its own speed and then goes to `live`.
template <class Record, int N, class Live>
void AgeAndRise(CParticlePool<Record, N>& pool, double step, Live live) {
    for (int i = 0; i < pool.GetCount();) {
        Record& p = pool.GetAt(i);
        p.age = static_cast<float>(p.age + step);
        // Strict, so a record whose age equals its life is still moved and drawn once more.
        if (p.life < p.age) {
            pool.RemoveAt(i);
            continue;
        }
        p.position.z = static_cast<float>(p.position.z + p.riseSpeed * step);
        live(p);
        ++i;
    }
}

// The depth mask is not part of GL_ENABLE_BIT, so the pop would leave it off; later drawing and
// even a depth clear would then write no depth.
void EndParticlePass() {
    glDepthMask(GL_TRUE);
    glPopAttrib();
}

}  // namespace

CGLEffects::CGLEffects(const SFrameState& frame, const SRenderShortcuts& shortcuts, const SDrawerOptions& options)
    : frame(frame), shortcuts(shortcuts), options(options) {}

CGLEffects::~CGLEffects() = default;

// Sends the vertex and, while DrawVapour has set `corners`, reports the same point to the vapour
// target.
void CGLEffects::Corner(const SVector3& centre, const SVector3& offset, float scale) {
    float x = centre.x + offset.x * scale, y = centre.y + offset.y * scale, z = centre.z + offset.z * scale;
    glVertex3f(x, y, z);
    if (corners) corners->Corner(x, y, z);
}

// The state every particle pass starts with; the caller picks the blend function.
void CGLEffects::BeginParticlePass(CGLTexture& texture) {
    glPushAttrib(GL_ENABLE_BIT);
    // Particles are still tested against the scene's depth but write none, so overlapping quads
    // cannot hide one another in the pools' arbitrary order.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    texture.Bind();
    glEnable(GL_BLEND);
}

// For the GL_SRC_ALPHA passes: fragments of alpha 0 would leave the pixel as it is.
void CGLEffects::DropClearFragments() {
    // Not for the GL_ONE, GL_ONE passes: there alpha does not weight the colour, and a fragment of
    // alpha 0 may still add light.
    if (!shortcuts.alphaTest) return;
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_ALPHA_TEST);
}

void CGLEffects::ClearPools() {
    Bubbles.Clear();
    Sparkles.Clear();
    Flames.Clear();
    VapourPuffs.Clear();
}

void CGLEffects::Release() {
    smokeTexture.Delete();
    sparkleTexture.Delete();
    bubbleTexture.Delete();
    skullTexture.Delete();
    flareTexture.Delete();
    liquidSurface.Release();
    vapourLayer.Release();
}

bool CGLEffects::LoadTextures() {
    smokeTexture.Load(PACK_SMOKE);
    sparkleTexture.Load(PACK_SPARKLE);
    bubbleTexture.Load(PACK_BUBBLE);
    skullTexture.Load(PACK_SKULL_SILHOUETTE);
    flareTexture.Load(PACK_FLARE);
    return true;
}

// Each call takes 18 random values, even when a full pool drops the record, so moving or adding a
// draw changes everything that follows in the sequence.
void CGLEffects::Spawn() {
    SVapourPuff puff;
    puff.position.x = static_cast<float>((Draw(100) - 50) * 0.04);
    puff.position.y = static_cast<float>((Draw(100) - 50) * 0.04);
    puff.position.z = 0.0f;
    puff.riseSpeed = static_cast<float>((Draw(100) - 50) * 0.01 + 1.0);
    puff.endColour = DrawColour();
    puff.startColour = {1.0f, 1.0f, 1.0f};
    puff.age = 0.0f;
    puff.life = 8.0f;
    puff.halfSize = 0.1f;
    VapourPuffs.Add(puff);

    SSparkle sparkle;
    // 3.1419 as written, not pi: the ring of sparkle starts is laid out by it.
    float angle = static_cast<float>(Draw(1000) * 0.001 * 2 * 3.1419);
    float c = std::cos(angle);
    float s = std::sin(angle);
    sparkle.velocity.x = c;
    sparkle.velocity.y = s;
    // Normalize makes every starting speed 1, so this value only sets the slope: 0.5 ends up as
    // about 0.447 upwards, 0.995 as about 0.705. The start point below uses the same c and s, so
    // sparkles fly outward from a ring of radius 2.
    sparkle.velocity.z = static_cast<float>(Draw(100) * 0.005 + 0.5);
    Normalize(sparkle.velocity);
    sparkle.position.x = 2 * c;
    sparkle.position.y = 2 * s;
    sparkle.position.z = static_cast<float>(Draw(1000) * 0.001 + 0.2);
    sparkle.startColour = DrawColour();
    sparkle.endColour = {1.0f, 1.0f, 1.0f};
    sparkle.age = 0.0f;
    sparkle.life = 3.0f;
    Sparkles.Add(sparkle);

    SBubble bubble;
    bubble.position.x = static_cast<float>((Draw(100) - 50) * 0.041);
    bubble.position.y = static_cast<float>((Draw(100) - 50) * 0.041);
    bubble.position.z = -2.3f;
    bubble.velocity = {0.0f, 0.0f, 0.0f};
    Bubbles.Add(bubble);

    // Three draws in ten above 70 make smoke, the rest flame.
    const SCandleKind& kind = Draw(100) > 70 ? SMOKE : FLAME;
    // The comparison above is strict: 70 is still flame, and the values 71 to 99 give smoke.
    SFlameParticle flame;
    flame.riseSpeed = static_cast<float>((Draw(100) - 50) * kind.riseSpread + 1.0);
    for (int i = 0; i < 4; ++i) {
        flame.startColour[i] = kind.start[i];
        flame.endColour[i] = kind.end[i];
    }
    flame.halfSize = kind.halfSize;
    flame.position.x = static_cast<float>(FlamePoint.x + (Draw(100) - 50) * 0.002);
    flame.position.y = static_cast<float>(FlamePoint.y + (Draw(100) - 50) * 0.002);
    flame.position.z = static_cast<float>(FlamePoint.z + kind.height);
    flame.age = 0.0f;
    flame.life = kind.life;
    Flames.Add(flame);
}

// The offsets come from the frame's current camera, so no matrix changes here. The corners go
// round the quad in order, as GL_QUADS needs, with s = 1 on the left ones.
void CGLEffects::DrawBillboard(const SVector3& centre, float h) {
    const SBillboardCorners& b = frame.BillboardCorners;
    glBegin(GL_QUADS);
    glTexCoord2f(1, 1);
    Corner(centre, b.TopLeft, h);
    glTexCoord2f(0, 1);
    Corner(centre, b.TopRight, h);
    glTexCoord2f(0, 0);
    Corner(centre, b.BottomRight, h);
    glTexCoord2f(1, 0);
    Corner(centre, b.BottomLeft, h);
    glEnd();
}

// Each corner has its own rate and phase, so the quad distorts instead of pulsing evenly; the
// scale of a corner stays between 0.8 and 1.2 times h.
void CGLEffects::DrawWobblingBillboard(const SVector3& centre, float h) {
    const SBillboardCorners& b = frame.BillboardCorners;
    double t = frame.AnimTime;
    glBegin(GL_QUADS);
    glTexCoord2f(1, 1);
    Corner(centre, b.TopLeft, static_cast<float>(h * (1 + 0.2 * std::sin(3 * t + 0.2))));
    glTexCoord2f(0, 1);
    Corner(centre, b.TopRight, static_cast<float>(h * (1 + 0.2 * std::sin(3.5 * t + 2.2))));
    glTexCoord2f(0, 0);
    Corner(centre, b.BottomRight, static_cast<float>(h * (1 + 0.2 * std::sin(2.5 * t + 3.4))));
    glTexCoord2f(1, 0);
    Corner(centre, b.BottomLeft, static_cast<float>(h * (1 + 0.2 * std::sin(4 * t + 1.6))));
    glEnd();
}

void CGLEffects::DrawBubbles() {
    BeginParticlePass(bubbleTexture);
    glBlendFunc(GL_ONE, GL_ONE);
    for (int i = 0; i < Bubbles.GetCount(); ++i) {
        SBubble& b = Bubbles.GetAt(i);
        // The step enters the speed but not the move, which is per frame. At a step of 0.02 the
        // speed grows by 0.002 a frame, and after 48 frames the bubble has risen 2.352 from -2.3,
        // passes z = 0 and is removed undrawn.
        b.velocity.z = static_cast<float>(b.velocity.z + frame.AnimStep * 0.1);
        Add(b.position, b.velocity, b.position);
        if (b.position.z > 0.0f) {
            // The record moved into slot i waits for the next frame.
            Bubbles.RemoveAt(i);
        } else {
            glColor3f(1, 1, 1);
            DrawBillboard(b.position, 0.15f);
        }
    }
    EndParticlePass();
}

void CGLEffects::DrawSparkles() {
    BeginParticlePass(sparkleTexture);
    glBlendFunc(GL_ONE, GL_ONE);
    float move = static_cast<float>(frame.AnimStep * 0.5);
    for (int i = 0; i < Sparkles.GetCount(); ++i) {
        SSparkle& p = Sparkles.GetAt(i);
        // A pull of 0.3 a second squared: with starting slopes of 0.447 to 0.705 a sparkle turns
        // downwards after roughly 1.5 to 2.35 seconds of its 3.
        p.velocity.z = static_cast<float>(p.velocity.z - frame.AnimStep * 0.3);
        SVector3 delta;
        Scale(p.velocity, move, delta);
        Add(p.position, delta, p.position);
        p.age = static_cast<float>(p.age + frame.AnimStep);
        if (p.life < p.age) {
            // The loop still advances, so the record moved into slot i waits for the next frame,
            // as with the bubbles.
            Sparkles.RemoveAt(i);
        } else {
            float f = Clamp01(p.age / p.life);
            SVector3 range, c;
            Subtract(p.endColour, p.startColour, range);
            Scale(range, f, range);
            Add(p.startColour, range, c);
            // Alpha has no weight in this blend, so the fade is multiplied into the colour. A red
            // of 0.5 at half its life mixes to 0.75 and is sent as 0.375.
            glColor4f(c.x * (1 - f), c.y * (1 - f), c.z * (1 - f), 1.0f);
            DrawBillboard(p.position, 0.1f);
        }
    }
    EndParticlePass();
}

void CGLEffects::DrawFlames() {
    BeginParticlePass(smokeTexture);
    // Adding light gives the same sum in any order, so the reshuffling by RemoveAt does not show.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DropClearFragments();
    AgeAndRise(Flames, frame.AnimStep, [&](SFlameParticle& p) {
        // The weights f and g add up to 1. A flame aged 0.5 of 2 has f = 0.25 and the colour (1,
        // 0.75, 0.225, 0.75).
        float f = Clamp01(p.age / p.life);
        float g = Clamp01(1 - p.age / p.life);
        glColor4f(p.startColour[0] * g + p.endColour[0] * f, p.startColour[1] * g + p.endColour[1] * f,
                  p.startColour[2] * g + p.endColour[2] * f, p.startColour[3] * g + p.endColour[3] * f);
        DrawBillboard(p.position, p.halfSize);
    });
    EndParticlePass();
}

void CGLEffects::DrawVapour(CVapourTarget& target) {
    BeginParticlePass(smokeTexture);
    target.Begin(smokeTexture);
    DropClearFragments();
    const bool draw = target.DrawsPuffs();
    corners = &target;
    AgeAndRise(VapourPuffs, frame.AnimStep, [&](SVapourPuff& p) {
        float a = Clamp01(1 - p.age / p.life);
        // Grows outside the `draw` test, so puffs keep their proper size through frames that only
        // move them on; 0.1 becomes 3.3 over the 8 seconds.
        p.halfSize = static_cast<float>(p.halfSize + frame.AnimStep * 0.4);
        if (draw) {
            SVector3 range, c;
            Subtract(p.startColour, p.endColour, range);
            Scale(range, a, range);
            Add(p.endColour, range, c);
            glColor4f(c.x, c.y, c.z, a);
            DrawBillboard(p.position, p.halfSize);
        }
    });
    // Must be cleared before the next pass, or the skull's corners would be reported to the target
    // as well.
    corners = nullptr;
    // Runs before the pop, so enable flags changed by the target are put back with the rest.
    target.End(smokeTexture);
    EndParticlePass();
}

void CGLEffects::DrawSkull() {
    BeginParticlePass(skullTexture);
    // With no depth test the skull lies over whatever has been drawn, near or far.
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DropClearFragments();
    // Black, with alpha swinging between 0 and 0.6 about every 6.28 units of AnimTime.
    glColor4f(0, 0, 0, static_cast<float>(0.3 * std::sin(frame.AnimTime + 2.6) + 0.3));
    if (options.apparition) {
        const SVector3 centre = {0.0f, 0.0f, 4.8f};
        DrawWobblingBillboard(centre, 3.8f);
    }
    EndParticlePass();
}

// Finds the flame's pixel position with the scene's matrices, which must still be loaded, then
// draws a square there in pixel units, so the glow keeps its size at any camera distance.
void CGLEffects::DrawGlow() {
    GLdouble modelview[16], projection[16];
    const GLint viewport[4] = {0, 0, frame.width, frame.height};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(FlamePoint.x, FlamePoint.y, FlamePoint.z, modelview, projection, viewport, &wx, &wy, &wz);
    // Half the square's side: a width of 1280 gives 128, a glow 256 pixels across.
    int h = viewport[2] / 10;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The quad's z of -1.5 lies just behind the near plane, at about 0.017 of the depth range, so
    // it passes in front of nearly all the scene.
    glOrtho(0, viewport[2], 0, viewport[3], 0.5, 60);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glPushAttrib(GL_ENABLE_BIT);
    flareTexture.Bind();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glColor3f(0.3f, 0.3f, 0.3f);
    float left = static_cast<float>(wx - h), right = static_cast<float>(wx + h);
    float bottom = static_cast<float>(wy - h), top = static_cast<float>(wy + h);
    glBegin(GL_POLYGON);
    glTexCoord2f(0, 0);
    glVertex3f(left, bottom, -1.5f);
    glTexCoord2f(1, 0);
    glVertex3f(right, bottom, -1.5f);
    glTexCoord2f(1, 1);
    glVertex3f(right, top, -1.5f);
    glTexCoord2f(0, 1);
    glVertex3f(left, top, -1.5f);
    glEnd();
    glPopAttrib();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CGLEffects::DrawAll() {
    DrawBubbles();
    // The surface writes depth, so the bubbles below it have to be drawn first; it is then blended
    // over them.
    liquidSurface.Draw(0.6f);
    DrawSparkles();
    DrawFlames();
    // The puffs go into a smaller layer where there is one (vapour_layer.h), else
    // into the frame; the vapour pass lays the layer over the frame before the skull.
    CVapourTarget& target = vapourLayer.Prepare(frame, shortcuts.vapourDivisor, shortcuts.vapourEvery)
                                ? static_cast<CVapourTarget&>(vapourLayer)
                                : exactVapour;
    DrawVapour(target);
    DrawSkull();
    DrawGlow();
}

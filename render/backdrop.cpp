// The night around the desk, built around the eye and drawn without depth testing,
// so it never hides the scene and seems infinitely far away.
#include <cmath>

#include "base/clamp.h"
#include "platform/gl.h"
#include "render/gl_drawer.h"
#include "render/render_shortcuts.h"

namespace {

// 6.28318 and 1.570795 are meant as written, a little under 2 pi and pi / 2: the
// rim's last vertex and its colours and texture turns are placed by them.
inline double RimAngle(int i, int n) { return i * 6.28318 / n; }

// Rim colours cycle through blue (+x), red (+y) and green (-y) sectors.
inline void RimColour(double a) {
    glColor3f(Clamp01(std::sin(a + 5.340703)), Clamp01(std::sin(a + 3.769908)), Clamp01(std::sin(a + 1.570795)));
}

inline void RimVertex(const SVector3& e, double a, float z) {
    glVertex3f(static_cast<float>(e.x + 90 * std::cos(a)), static_cast<float>(e.y + 90 * std::sin(a)), z);
}

// A shallow cone over the eye carrying the fog picture `repeat` times across, its
// texture moved back by (du, dv): the sky, and the drifting layer over it.
void FogCone(const SVector3& e, double repeat, float du, float dv) {
    glBegin(GL_TRIANGLE_FAN);
    glColor3f(0.25f, 0.25f, 0.25f);
    glTexCoord2f(1 - du, 1 - dv);
    glVertex3f(e.x, e.y, e.z + 20);
    for (int i = 0; i <= 30; ++i) {
        double a = RimAngle(i, 30);
        double b = a - 1.570795;
        RimColour(a);
        glTexCoord2f(static_cast<float>(repeat * std::cos(b) + 1 - du), static_cast<float>(repeat * std::sin(b) + 1 - dv));
        RimVertex(e, a, e.z - 10);
    }
    glEnd();
}

// The moon, added to the sky.
void Moon(const SVector3& e) {
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(0.7f, 0.7f, 0.7f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3f(e.x + 60, e.y + 70, e.z + 15);
    glTexCoord2f(1, 1);
    glVertex3f(e.x + 70, e.y + 60, e.z + 15);
    glTexCoord2f(1, 0);
    glVertex3f(e.x + 70, e.y + 60, e.z + 28);
    glTexCoord2f(0, 0);
    glVertex3f(e.x + 60, e.y + 70, e.z + 28);
    glEnd();
}

// Trees: the image repeats 8 times around; its alpha cuts out the sky between them.
void ForestRing(const SVector3& e, bool alphaTest) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (alphaTest) {
        // Clear texels between the trees would leave the sky as it is.
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnable(GL_ALPHA_TEST);
    }
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i <= 20; ++i) {
        double a = RimAngle(i, 20);
        float u = static_cast<float>(i * 0.4);
        glTexCoord2f(u, 0.98f);
        RimVertex(e, a, e.z + 10);
        glTexCoord2f(u, 0);
        RimVertex(e, a, e.z - 10);
    }
    glEnd();
}

// Ground fog: clear at the top, dark grey at the sky's rim, black below.
void GroundFog(const SVector3& e) {
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < 20; ++i) {
        double a0 = RimAngle(i, 20);
        double a1 = RimAngle(i + 1, 20);
        glBegin(GL_TRIANGLE_STRIP);
        glColor4f(0.1f, 0.1f, 0.1f, 0.0f);
        glTexCoord2f(0, 0);
        RimVertex(e, a0, e.z + 5);
        glTexCoord2f(0, 0);
        RimVertex(e, a1, e.z + 5);
        glColor4f(0.1f, 0.1f, 0.1f, 1.0f);
        glTexCoord2f(0, 0);
        RimVertex(e, a0, e.z - 10);
        glTexCoord2f(0, 0);
        RimVertex(e, a1, e.z - 10);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        glTexCoord2f(0, 0);
        RimVertex(e, a0, e.z - 25);
        glTexCoord2f(0, 0);
        RimVertex(e, a1, e.z - 25);
        glEnd();
    }
}

}  // namespace

void CGLDrawer::DrawBackdrop(const SVector3& eye) {
    glPushAttrib(GL_ENABLE_BIT);
    fogTexture.Bind();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    if (RenderShortcuts.backdropBehindScene) {
        // After the scene: at the far end of the depth range, tested but not written,
        // it fills only the pixels the scene left at the cleared depth.
        glDepthRange(1.0, 1.0);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }

    // The sky's fog drifts along t; a second, additive layer at half the repetition
    // drifts another way.
    FogCone(eye, 4, 0.0f, static_cast<float>(animTime / 12));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    FogCone(eye, 2, static_cast<float>(animTime / 28 + 0.5), static_cast<float>(animTime * 0.0625 + 2.3));

    moonTexture.Bind();
    Moon(eye);
    forestTexture.Bind();
    ForestRing(eye, RenderShortcuts.alphaTest);
    GroundFog(eye);

    if (RenderShortcuts.backdropBehindScene) {
        glDepthMask(GL_TRUE);
        glDepthRange(0.0, 1.0);
    }
    glPopAttrib();
}

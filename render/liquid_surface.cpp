/*
 * Simulates ripples on a grid of heights and draws the part inside a disc. Step computes the new
 * heights over the older buffer and swaps the two pointers; Draw reads only the current one and
 * rebuilds normals and vertex heights from it. Init must come before Draw, as it lays out x and y
 * and loads the texture.
 */
#include "render/liquid_surface.h"

#include <cmath>

#include "base/random.h"
#include "base/scene_facts.h"
#include "base/vector3.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "resources/texture.h"

namespace {

constexpr int N = LIQUID_SIZE;
// Wrapping by mask needs N to be a power of two: -1 & 63 is 63, so the edges join.
constexpr int MASK = N - 1;

inline int Cell(int j, int k) { return (j & MASK) * N + (k & MASK); }

}  // namespace

// The disc test is a pure function of (j, k), so it is worked out once.
CLiquidSurface::CLiquidSurface() {
    for (int j = 0; j < N; ++j) {
        spans[j].first = N;
        spans[j].end = 0;
        for (int k = 0; k < N; ++k) {
            int sum = (k - 32) * (k - 32) + (j - 32) * (j - 32);
            float distance = static_cast<float>(std::sqrt(static_cast<double>(sum)));
            // Row 32 keeps columns 1 to 63. Row 0 is 32 or more away throughout, so its first
            // stays 64 and its end 0, an empty span.
            if (distance <= 31.0f) {
                if (k < spans[j].first) spans[j].first = k;
                spans[j].end = k + 1;
            }
        }
    }
}

float CLiquidSurface::CurrentHeight(int j, int k) const { return current[Cell(j, k)]; }
float CLiquidSurface::PreviousHeight(int j, int k) const { return previous[Cell(j, k)]; }

void CLiquidSurface::Release() { surfaceTexture.Delete(); }

void CLiquidSurface::Init() {
    surfaceTexture.Load(PACK_BUBBLE);
    for (int i = 0; i < N * N; ++i) {
        heightsA[i] = 0.0f;
        heightsB[i] = 0.0f;
    }
    for (int j = 0; j < N; ++j) {
        for (int k = 0; k < N; ++k) {
            SVector3& v = vertices[j * N + k];
            v.x = static_cast<float>((k - 32) * 0.1);
            v.y = static_cast<float>((j - 32) * 0.1);
            v.z = 0.0f;
        }
    }
}

void CLiquidSurface::Step() {
    // Reseeding also restarts the sequence that later RandomNext callers draw from.
    RandomSeed(GetClockSource().TimeGetTime());
    if (RandomNext() % 100 > 50) {
        // At most 62, so the 2 x 2 drop stays inside the grid.
        int row = RandomNext() % 63;
        int column = RandomNext() % 63;
        current[row * N + column] = 1.0f;
        current[row * N + column + 1] = 1.0f;
        current[(row + 1) * N + column] = 1.0f;
        current[(row + 1) * N + column + 1] = 1.0f;
    }
    for (int j = 0; j < N; ++j) {
        const float* up = current + ((j - 1) & MASK) * N;
        const float* mid = current + j * N;
        const float* down = current + ((j + 1) & MASK) * N;
        float* out = previous + j * N;
        for (int k = 0; k < N; ++k) {
            int l = (k - 1) & MASK;
            int r = (k + 1) & MASK;
            // Summed in the order rows j-1, j, j+1 and columns k-1, k, k+1.
            float s = up[l] + up[k] + up[r] + mid[l] + mid[r] + down[l] + down[k] + down[r];
            // out[k] still holds the height from two steps back. On flat water a cell touching one
            // raised neighbour gets 0.25, damped to about 0.246; negative results become 0.
            float v = s * 0.25f - out[k];
            out[k] = v < 0.0f ? 0.0f : v - v / 70.0f;
        }
    }
    float* t = current;
    current = previous;
    previous = t;
}

void CLiquidSurface::Draw(float alpha) {
    const float* h = current;
    for (int j = 0; j < N; ++j) {
        for (int k = 0; k < N; ++k) {
            SVector3& n = normals[j * N + k];
            n.x = h[Cell(j, k - 1)] - h[Cell(j, k + 1)];
            n.y = h[Cell(j - 1, k)] - h[Cell(j + 1, k)];
            // Keeps the normal's length above zero on flat water.
            n.z = 0.5f;
            Normalize(n);
            vertices[j * N + k].z = h[j * N + k] * 0.2f;
        }
    }

    glPushAttrib(GL_ENABLE_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    surfaceTexture.Bind();
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    // Each strip joins rows j and j + 1, so the last row starts none.
    for (int j = 0; j < N - 1; ++j) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = spans[j].first; k < spans[j].end; ++k) {
            int lower = j * N + k;
            int upper = lower + N;
            glNormal3fv(&normals[upper].x);
            glVertex3fv(&vertices[upper].x);
            glNormal3fv(&normals[lower].x);
            glVertex3fv(&vertices[lower].x);
        }
        glEnd();
    }
    glPopAttrib();
}

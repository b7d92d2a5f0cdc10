// The rippling pool at the world origin: a 64 x 64 two-buffer wave field on a torus,
// drawn as a translucent sphere-mapped disc of radius 3.1 at z = 0. The effect set
// owns one and the drawer steps it.
#pragma once
#include "base/vector3.h"
#include "resources/texture.h"

constexpr int LIQUID_SIZE = 64;

class CLiquidSurface {
public:
    CLiquidSurface();  // flat, touches no OpenGL
    CLiquidSurface(const CLiquidSurface&) = delete;
    CLiquidSurface& operator=(const CLiquidSurface&) = delete;
    // Loads the surface texture ("bubble.jpg", failure ignored), flattens both
    // buffers and lays out the vertex grid.
    void Init();
    // One simulation step: reseed from the millisecond clock, maybe drop, spread, swap.
    void Step();
    // Geometry from the current heights, then one strip per row inside the disc.
    void Draw(float alpha);
    // Deletes the texture; the context must be current.
    void Release();

    // Height of cell (row j, column k) in the current / previous buffer.
    float CurrentHeight(int j, int k) const;
    float PreviousHeight(int j, int k) const;

private:
    // Rows inside the drawn disc, per row: the first and one past the last kept column.
    struct SRowSpan {
        int first, end;
    };

    float heightsA[LIQUID_SIZE * LIQUID_SIZE] = {};
    float heightsB[LIQUID_SIZE * LIQUID_SIZE] = {};
    float* current = heightsA;
    float* previous = heightsB;
    SVector3 vertices[LIQUID_SIZE * LIQUID_SIZE] = {};
    SVector3 normals[LIQUID_SIZE * LIQUID_SIZE] = {};
    SRowSpan spans[LIQUID_SIZE] = {};
    CGLTexture surfaceTexture;
};

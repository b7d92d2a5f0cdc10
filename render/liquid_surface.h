// The rippling pool at the world origin: a 64 x 64 two-buffer wave field on a torus,
// drawn as a translucent sphere-mapped disc of radius 3.1 at z = 0. The buffers live
// for the whole process; this class is only the way in.
#pragma once

constexpr int LIQUID_SIZE = 64;

class CLiquidSurface {
public:
    // Loads the surface texture ("bubble.jpg", failure ignored), flattens both
    // buffers and lays out the vertex grid.
    void Init();
    // One simulation step: reseed from the millisecond clock, maybe drop, spread, swap.
    void Step();
    // Geometry from the current heights, then one strip per row inside the disc.
    void Draw(float alpha);

    // Height of cell (row j, column k) in the current / previous buffer.
    static float CurrentHeight(int j, int k);
    static float PreviousHeight(int j, int k);
};

// The one surface the drawer sets up and the effect set draws.
CLiquidSurface& GetLiquidSurface();

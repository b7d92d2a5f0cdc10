/*
 * Computes repeatable noise by hashing integer grid points with a seed, so equal arguments give
 * equal results and no state is kept. Value noise blends random numbers at the corners of a grid
 * cell; gradient noise blends random slopes there. The tiling functions wrap grid indices by the
 * period, so the pattern repeats at every whole step of x or y, while the three-dimensional ones
 * do not wrap. The layered variants add octaves of doubling frequency and divide by the summed
 * amplitudes, which keeps the range of a single layer.
 */
#include "assets/gen/noise.h"

#include <cmath>

namespace {

const double PI = 3.14159265358979323846;

// Scrambles the bits of a 32-bit value so that nearby inputs land far apart.
uint32_t Mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x27d4eb2dU;
    h ^= static_cast<uint32_t>(x) * 0x85ebca6bU;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xc2b2ae35U;
    h = (h << 11) | (h >> 21);
    h ^= static_cast<uint32_t>(z) * 0x165667b1U;
    return Mix32(h);
}

// Keeps the low 24 bits, so the result runs from 0 to 1 with both ends included.
double Lattice(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    return (Hash(x, y, z, seed) & 0xffffff) / 16777215.0;
}

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without a visible
// crease.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The % operator keeps the sign of v, so Wrap(-1, 4) gets -1 and returns 3. n must be positive.
int Wrap(int v, int n) {
    int m = v % n;
    return m < 0 ? m + n : m;
}

}  // namespace

double TileNoise(double x, double y, int period, uint32_t seed) {
    double fx = x * period, fy = y * period;
    double ix = std::floor(fx), iy = std::floor(fy);
    double tx = Fade(fx - ix), ty = Fade(fy - iy);
    int x0 = Wrap(static_cast<int>(ix), period), y0 = Wrap(static_cast<int>(iy), period);
    // With period 4 and x = 0.9, fx is 3.6: x0 is 3 and x1 wraps to 0, the column the next tile
    // starts with.
    int x1 = Wrap(x0 + 1, period), y1 = Wrap(y0 + 1, period);
    double a = Lattice(x0, y0, 0, seed), b = Lattice(x1, y0, 0, seed);
    double c = Lattice(x0, y1, 0, seed), d = Lattice(x1, y1, 0, seed);
    double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double TileFbm(double x, double y, int period, int octaves, uint32_t seed, double gain) {
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Shifting keeps the period whole (4, 8, 16), so every octave still tiles. At least one
        // octave is needed, or norm stays 0.
        sum += amp * TileNoise(x, y, period << o, seed + 977u * o);
        norm += amp;
        amp *= gain;
    }
    return sum / norm;
}

double Noise3(double x, double y, double z, uint32_t seed) {
    // floor, not a plain cast, keeps the fractions within 0 to 1 for negative coordinates too.
    double ix = std::floor(x), iy = std::floor(y), iz = std::floor(z);
    double tx = Fade(x - ix), ty = Fade(y - iy), tz = Fade(z - iz);
    int32_t x0 = static_cast<int32_t>(ix), y0 = static_cast<int32_t>(iy), z0 = static_cast<int32_t>(iz);
    double v[2][2][2];
    for (int dz = 0; dz < 2; ++dz)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) v[dz][dy][dx] = Lattice(x0 + dx, y0 + dy, z0 + dz, seed);
    double r[2];
    for (int dz = 0; dz < 2; ++dz) {
        double a = v[dz][0][0] + (v[dz][0][1] - v[dz][0][0]) * tx;
        double b = v[dz][1][0] + (v[dz][1][1] - v[dz][1][0]) * tx;
        r[dz] = a + (b - a) * ty;
    }
    return r[0] + (r[1] - r[0]) * tz;
}

double Fbm3(double x, double y, double z, int octaves, uint32_t seed) {
    double sum = 0, amp = 1, norm = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise3(x * f, y * f, z * f, seed + 131u * o);
        norm += amp;
        amp *= 0.5;
        f *= 2;
    }
    return sum / norm;
}

double TileGradient(double x, double y, int period, uint32_t seed) {
    double fx = x * period, fy = y * period;
    double ix = std::floor(fx), iy = std::floor(fy);
    double tx = fx - ix, ty = fy - iy;
    auto wrap = [period](double i) { return uint32_t(Wrap(int(i), period)); };
    // The hash picks an angle, and the result is that unit direction's dot product with the offset
    // from the corner. Only the index is wrapped; the offset stays relative to the unwrapped
    // corner.
    auto corner = [&](double cx, double cy, double dx, double dy) {
        uint32_t h = Mix32(seed * 0x9e3779b9U ^ Mix32(wrap(cx) * 0x85ebca6bU ^ Mix32(wrap(cy) + 0x27d4eb2dU)));
        double a = (h & 0xffff) * (2 * PI / 65536.0);
        return std::cos(a) * dx + std::sin(a) * dy;
    };
    double n00 = corner(ix, iy, tx, ty), n10 = corner(ix + 1, iy, tx - 1, ty);
    double n01 = corner(ix, iy + 1, tx, ty - 1), n11 = corner(ix + 1, iy + 1, tx - 1, ty - 1);
    double sx = Fade(tx), sy = Fade(ty);
    double top = n00 + (n10 - n00) * sx, bottom = n01 + (n11 - n01) * sx;
    // The blend peaks near 0.707 at a cell's centre, so 1.41 stretches it to about -1 to 1.
    return 1.41 * (top + (bottom - top) * sy);
}

double TileGradientFbm(double x, double y, int period, int octaves, uint32_t seed, double gain) {
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Gradient noise is 0 at its grid points, and finer grids contain the coarser ones.
        // Without the shift, all octaves would vanish together there; a constant shift leaves the
        // tiling intact.
        sum += amp * TileGradient(x + 0.377 * o, y + 0.619 * o, period << o, seed + 7919u * uint32_t(o));
        norm += amp;
        amp *= gain;
    }
    return sum / norm;
}

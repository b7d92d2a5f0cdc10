// Tileable value noise and fractal sums for the procedural textures.
#pragma once
#include <cstdint>

// Value noise on a lattice of `period` cells per unit, wrapping every `period`
// cells in x and y, so a picture sampled over [0, 1) tiles seamlessly.
double TileNoise(double x, double y, int period, uint32_t seed);
// Sum of octaves, each doubling the period; result roughly in [0, 1].
double TileFbm(double x, double y, int period, int octaves, uint32_t seed, double gain = 0.5);
// Non-tiling 3D value noise for solid textures and shape displacement, in [0, 1].
double Noise3(double x, double y, double z, uint32_t seed);
double Fbm3(double x, double y, double z, int octaves, uint32_t seed);

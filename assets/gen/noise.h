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
// Gradient noise on a lattice of `period` cells per unit, wrapping every
// `period` cells, about -1 .. 1. Unlike value noise its hills do not sit on the
// lattice's squares, so magnified it shows no grid.
double TileGradient(double x, double y, int period, uint32_t seed);
// Octaves of it, each at twice the period, about -1 .. 1. Each octave is moved
// by an odd fraction of the picture (which keeps it tiling), so the octaves'
// lattice lines do not fall on one another and add up to a visible grid.
double TileGradientFbm(double x, double y, int period, int octaves, uint32_t seed, double gain = 0.5);

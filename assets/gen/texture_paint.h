// The painting helpers every picture generator shares: a shader run over the
// pixels, and a few colour operations.
#pragma once
#include <cmath>
#include <functional>

#include "assets/gen/image.h"

const double PI = 3.14159265358979323846;

using Shader = std::function<SColour(double u, double v)>;

// Fills a picture by evaluating the shader at pixel centres; u to the right,
// v downwards, both in [0, 1).
SImage Paint(int size, int channels, const Shader& f);

inline SColour Grey(double g) { return {float(g), float(g), float(g)}; }
inline SColour Scale(SColour c, double k) { return {float(c.r * k), float(c.g * k), float(c.b * k)}; }
inline SColour Add(SColour a, SColour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
// A soft bump of width w centred on c: 1 there, falling off like a bell.
inline double Bump(double t, double c, double w) { return std::exp(-std::pow((t - c) / w, 2)); }

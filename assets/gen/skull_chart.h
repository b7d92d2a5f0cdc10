// Where the skull's bone lands on its picture: shared by the mesh, which sets
// each vertex's texture place, and the picture, which paints the sutures and
// ridges where the mesh will show them.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>

// The brain case is charted from a point in its middle (the skull's own
// frame, before it is scaled: faces -y, z up, lowest point at z = 0), as a
// map of the directions from there is drawn round its top: the crown in the
// middle of the chart, the face, the sides and the back round it, each at its
// true angle from the crown, so lines drawn on the chart keep their shape on
// the bone. Both halves of the head share the chart (the left mirrors the
// right), so a line across the midline is drawn once.
const double SKULL_CHART_CENTRE[3] = {0, 0.15, 1.7};
const double SKULL_CHART_U0 = 0.03;       // the midline's column
const double SKULL_CHART_SCALE = 0.15;    // picture width per radian from the crown
const double SKULL_CHART_REACH = 2.85;    // radians from the crown; the base under it shares the rim
// Beyond the chart's columns the picture is plain bone, then darkens towards
// its right edge (the cavity walls), so a triangle reaching from the chart to
// a hollow blends through bone and grime, never through another part of the chart.
const double SKULL_CHART_U1 = SKULL_CHART_U0 + SKULL_CHART_SCALE * SKULL_CHART_REACH;

// The picture's (u, v from the top row) for a direction from the chart's
// centre; any length but zero.
inline std::array<double, 2> SkullChart(double x, double y, double z) {
    x = std::fabs(x);
    double len = std::sqrt(x * x + y * y + z * z);
    if (len < 1e-12) return {SKULL_CHART_U0, 0.5};
    double polar = std::acos(std::max(-1.0, std::min(1.0, z / len)));
    polar = std::min(polar, SKULL_CHART_REACH);
    double h = std::hypot(x, y);
    double cx = h > 1e-12 ? polar * x / h : 0, cy = h > 1e-12 ? polar * y / h : 0;
    return {SKULL_CHART_U0 + SKULL_CHART_SCALE * cx, 0.5 + SKULL_CHART_SCALE * cy};
}

// The unit direction a chart place stands for (u inside the chart's columns).
inline std::array<double, 3> SkullChartDirection(double u, double v) {
    double cx = (u - SKULL_CHART_U0) / SKULL_CHART_SCALE, cy = (v - 0.5) / SKULL_CHART_SCALE;
    double polar = std::hypot(cx, cy);
    if (polar < 1e-12) return {0, 0, 1};
    double s = std::sin(polar) / polar;
    return {cx * s, cy * s, std::cos(polar)};
}

// The props' materials: the sphere maps of the bowl, gems, steel and wax, and copper,
// bronze, brass, bone, feather and black glass.
#include "assets/gen/textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "assets/gen/noise.h"
#include "assets/gen/rng.h"
#include "assets/gen/skull_chart.h"
#include "assets/gen/texture_paint.h"

// ---- environment maps ------------------------------------------------------

namespace {

// Cut stone and coloured glass as a sphere map. A stone's facet is flat, so
// it takes one point of the map whole and flashes to another as the eye
// moves: the map is a deep body colour in the middle, lit towards its edge
// where light runs through the stone, and round its outer ring, where the
// crown's and the pavilion's facets look, broad wedges of the stone's bright
// colour and of near black, so neighbouring facets differ plainly and the
// stone reads cut, not rounded. Small hot glints, white in the middle with
// a skirt of the stone's colour, sit where the room's lights are mirrored:
// the candle up and to the right, the window up and to the left, and a
// scatter of smaller ones over the upper half, so that from every point of
// the sway a facet or two catches one. The ink bottle and the flasks take
// the lower half on their upright walls: a dark glass body with a few
// narrow bright reflections.
SImage GemMap(SColour deep, SColour bright) {
    struct SGlint {
        double x, y, radius, strength;
    };
    static const SGlint GLINTS[] = {{0.45, 0.38, 0.08, 1.4},  {-0.42, 0.42, 0.09, 1.1}, {0.1, 0.82, 0.08, 1.2},
                                    {0.6, 0.68, 0.06, 1.0},    {-0.6, 0.74, 0.06, 0.9},  {-0.15, 0.62, 0.06, 1.0},
                                    {0.85, 0.3, 0.05, 0.9},    {-0.85, 0.35, 0.05, 0.9}, {0.2, 0.15, 0.05, 0.8},
                                    {-0.72, -0.12, 0.03, 0.7}, {0.7, -0.3, 0.03, 0.7}};
    return Paint(128, 3, [=](double u, double v) {
        double x = (u - 0.5) * 2, y = (0.5 - v) * 2;
        double r = std::min(1.0, std::sqrt(x * x + y * y)), theta = std::atan2(y, x);
        SColour c = Mix(deep, bright, 0.08 + 0.3 * SmoothStep(0.3, 0.95, r) + 0.12 * SmoothStep(-0.6, 0.8, y));
        // the wedges, turning a little with the radius so no two rings of
        // facets line up on the same one
        double wedge = SmoothStep(0.4, 0.6, 0.5 + 0.5 * std::cos(9 * theta + 3.0 * r));
        // only over the upper half, where a stone's crown and table look:
        // the lower half is where upright glass walls look, and stays smooth
        double ring = SmoothStep(0.4, 0.6, r) * SmoothStep(-0.1, 0.2, y);
        c = Mix(c, Scale(deep, 0.3), ring * (1 - wedge) * 0.9);
        c = Mix(c, Add(bright, Grey(0.12)), ring * wedge * 0.9);
        for (const SGlint& g : GLINTS) {
            double d2 = ((x - g.x) * (x - g.x) + (y - g.y) * (y - g.y)) / (1.6 * g.radius * g.radius);
            c = Add(c, Scale(bright, 0.7 * g.strength * std::exp(-d2 / 4)));
            c = Add(c, Grey(g.strength * std::exp(-d2)));
        }
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

}  // namespace

SImage BlueGemMap() { return GemMap({0.02f, 0.05f, 0.32f}, {0.3f, 0.55f, 1.0f}); }
SImage RedGemMap() { return GemMap({0.3f, 0.02f, 0.03f}, {1.0f, 0.22f, 0.18f}); }

// Cast iron as a sphere map, for the cauldron. A point of the map stands for a
// normal in eye space (x right, y up), and the lighting multiplies it. The
// light hangs over the pot's mouth, inside its rim, so the belly's outside
// never faces it: the whole belly shows the map at the room's ambient level
// only, a fifth of its value. So the map spends its whole range: a near-black
// body and highlights run to full, which the ambient light turns into the dim
// sheen of iron at night. The pot reads round by how the sheen grows from its
// dark middle, where it mirrors the unlit room, out to its outline, where
// grazing light makes every metal a mirror: a crisp pale rim all round, cool
// where it mirrors the night sky, warm on the candle's side. Over the upper
// half a soft cool sheen of the sky, with the moon's soft catch-light up and
// to the left; on the candle's side a broad warm highlight with a hot spot,
// long across the map so that from every point of the camera's sway it
// falls on the belly's right. Below the middle the pot mirrors the desk in
// its own shadow: dark, with no brown in it. A faint dappled mottle breaks
// every reflection up a little, as a cast and hammered skin does.
SImage IronMap() {
    return Paint(128, 3, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (0.5 - v) * 2;
        double r = std::min(1.0, std::sqrt(x * x + y * y));
        auto lobe = [&](double cx, double cy, double wx, double wy) {
            return std::exp(-((x - cx) * (x - cx) / wx + (y - cy) * (y - cy) / wy));
        };
        // the unlit room: near black, a shade cooler and lighter above
        SColour c = Mix(SColour{0.08f, 0.08f, 0.09f}, SColour{0.13f, 0.14f, 0.17f}, SmoothStep(-0.6, 0.6, y));
        // the sheen growing towards the outline, less where the dark desk is mirrored
        double sheen = std::pow(SmoothStep(0.35, 0.9, r), 2) * (0.45 + 0.55 * SmoothStep(-0.75, 0.2, y));
        c = Add(c, Scale(SColour{0.24f, 0.27f, 0.34f}, sheen));
        // the room's dim sheen over the middle, which the upper belly shows
        // when the eye looks down on it in the light
        c = Add(c, Scale(SColour{0.2f, 0.22f, 0.27f}, SmoothStep(-0.45, 0.3, y)));
        // up where the shoulder turns to the light, which lights it: the night
        // sky on the left with the moon's soft catch-light in it, and on the
        // candle's side a broad warm highlight with a hot spot, which reaches
        // down the right for the eye that looks down on the candle's side
        double band = SmoothStep(0.3, 0.55, y);
        double right = SmoothStep(-0.3, 0.3, x);
        c = Add(c, Scale(SColour{0.5f, 0.6f, 0.82f}, 0.8 * band * (1 - right)));
        c = Add(c, Scale(SColour{0.85f, 0.9f, 1.0f}, 0.8 * lobe(-0.42, 0.6, 0.01, 0.008)));
        // (mixed in, not added: over the sheen an added orange runs to white)
        const SColour candle{1.0f, 0.6f, 0.3f};
        c = Mix(c, Scale(candle, 0.55), 0.8 * band * right);
        c = Mix(c, candle, lobe(0.45, 0.64, 0.14, 0.05));
        c = Mix(c, Scale(candle, 0.5), 0.7 * lobe(0.5, 0.1, 0.1, 0.12));
        c = Add(c, Scale(SColour{1.0f, 0.85f, 0.6f}, 0.5 * lobe(0.4, 0.66, 0.008, 0.005)));
        // the rim: grazing reflections, crisp, pale and cool, warm towards the candle
        double rim = SmoothStep(0.88, 0.95, r);
        SColour rimColour = Mix(SColour{0.8f, 0.86f, 0.98f}, SColour{1.0f, 0.8f, 0.56f}, right * Bump(y, 0.45, 0.4));
        c = Mix(c, rimColour, rim);
        // the cast, hammered skin: a faint dapple over every reflection
        double dapple = TileFbm(u, v, 12, 3, 201) - 0.5;
        double grain = TileFbm(u, v, 40, 2, 202) - 0.5;
        c = Scale(c, 1 + 0.3 * dapple + 0.08 * grain);
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

// Polished steel and clear glass as a sphere map, for the dividers' legs, the
// crystal ball and the clear stone. They stand far from the light, which
// lights them only dimly, so the map is painted light: a clear grey body
// with a soft pale glow in its middle, as a glass ball gathers the room's
// light inside it; over the upper half a warm amber band, the lit desk seen
// upside down through the glass; the window's bright pane up and to the
// left with its bars and the candle's hot spot up and to the right, both
// sharp; low down the dim warm desk mirrored by the metal; and a bright
// pale rim where the surface turns away from the eye, which draws a glass
// ball's round outline against the dark. Thin round legs take a narrow strip
// of it: a grey rod with a bright line along it, as polished steel is.
SImage SteelMap() {
    return Paint(128, 3, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (0.5 - v) * 2;
        double r = std::min(1.0, std::sqrt(x * x + y * y));
        // the clear body, a little lighter above
        SColour c = Mix(SColour{0.3f, 0.32f, 0.36f}, SColour{0.46f, 0.5f, 0.56f}, SmoothStep(-0.8, 0.8, y));
        // the glow gathered in the middle
        c = Add(c, Scale(SColour{0.55f, 0.6f, 0.72f}, 0.75 * std::exp(-(x * x + (y - 0.1) * (y - 0.1)) / 0.12)));
        // the desk seen through the glass, upside down: warm across the upper half
        c = Add(c, Scale(SColour{0.75f, 0.45f, 0.2f}, 0.55 * Bump(y, 0.28, 0.2) * SmoothStep(0.95, 0.5, r)));
        // the desk's dim warmth mirrored low down
        c = Add(c, Scale(SColour{0.5f, 0.32f, 0.18f}, 0.5 * Bump(y, -0.62, 0.16)));
        // the window: a bright pane cut by its bars
        double wx = x + 0.42, wy = y - 0.42;
        double pane = SmoothStep(0.15, 0.11, std::fabs(wx)) * SmoothStep(0.18, 0.14, std::fabs(wy));
        double bars = 1 - SmoothStep(0.022, 0.01, std::fabs(wx)) - SmoothStep(0.022, 0.01, std::fabs(wy));
        c = Add(c, Scale(SColour{1.0f, 1.0f, 1.0f}, pane * std::max(0.0, bars)));
        // the candle's hot spot with a small warm halo
        double cx = x - 0.45, cy = y - 0.38, cd = cx * cx + cy * cy;
        c = Add(c, Scale(SColour{1.0f, 0.95f, 0.85f}, 1.5 * std::exp(-cd / 0.005)));
        c = Add(c, Scale(SColour{1.0f, 0.6f, 0.3f}, 0.45 * std::exp(-cd / 0.035)));
        // the caustic: a warm crescent low on the far side from the candle
        double kx = x + 0.3, ky = y + 0.55;
        c = Add(c, Scale(SColour{1.0f, 0.8f, 0.55f}, 0.9 * std::exp(-(kx * kx / 0.03 + ky * ky / 0.004))));
        // the rim: bright grazing reflections all round
        c = Add(c, Scale(SColour{0.75f, 0.8f, 0.88f}, 1.0 * std::pow(SmoothStep(0.72, 1.0, r), 1.5)));
        c = Scale(c, 0.96 + 0.06 * TileFbm(u, v, 16, 2, 63));
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

// Wax seen as a sphere map: creamy and bright all over, warmer where the
// flame's light would catch it, a little shadow at the rim.
SImage WaxMap() {
    return Paint(64, 3, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (0.5 - v) * 2, r2 = std::min(1.0, x * x + y * y);
        SColour cream{0.95f, 0.9f, 0.76f}, warm{1.0f, 0.86f, 0.6f}, rim{0.62f, 0.55f, 0.44f};
        SColour c = Mix(cream, rim, SmoothStep(0.5, 1.0, r2));
        double glow = std::exp(-((x - 0.35) * (x - 0.35) + (y - 0.45) * (y - 0.45)) * 3.0);
        c = Mix(c, warm, glow * 0.7);
        c = Scale(c, 0.94 + 0.08 * TileFbm(u, v, 4, 3, 55));
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

// Beaten copper: overlapping hammer dents, each with a small bright catch-light
// on one rim and a dark crescent on the other, over a dark, rich polished
// ground with fine turning lines round the bowl (v runs up its wall); a little
// tarnish in patches.
SImage Copper() {
    CGenRandom rng(71);
    struct SDent {
        double x, y, r;
    };
    std::vector<SDent> dents;
    for (int i = 0; i < 260; ++i) dents.push_back({rng.Unit(), rng.Unit(), rng.Range(0.02, 0.045)});
    return Paint(256, 3, [&](double u, double v) {
        double shade = 0, glint = 0;
        for (const SDent& d : dents)
            for (int ox = -1; ox <= 1; ++ox)
                for (int oy = -1; oy <= 1; ++oy) {
                    double dx = u - d.x - ox, dy = v - d.y - oy, dd = std::sqrt(dx * dx + dy * dy) / d.r;
                    if (dd >= 1) continue;
                    double facing = (dx - dy) / (d.r * 1.414);  // -1 .. 1 across the dent
                    shade += facing * std::sqrt(1 - dd) * 0.18;
                    glint = std::max(glint, std::pow(std::max(0.0, facing), 6.0) * SmoothStep(0.55, 0.85, dd));
                }
        double turning = (TileNoise(0.37, v * 48, 96, 72) - 0.5) * 0.14;
        double tarnish = SmoothStep(0.55, 0.75, TileFbm(u, v, 4, 4, 73));
        SColour deep{0.3f, 0.1f, 0.04f}, copper{0.85f, 0.4f, 0.2f}, bright{1.0f, 0.86f, 0.66f};
        double t = 0.42 + shade + turning;
        SColour c = t < 0.5 ? Mix(deep, copper, Clamp01(t / 0.5)) : Mix(copper, bright, Clamp01((t - 0.5) / 0.5));
        c = Mix(c, Scale(deep, 0.8), tarnish * 0.35);
        return Mix(c, bright, Clamp01(glint));
    });
}

SImage Bronze() {
    return Paint(128, 3, [](double u, double v) {
        double n = TileFbm(u, v, 4, 5, 81);
        double pits = SmoothStep(0.66, 0.72, TileFbm(u, v, 32, 2, 82));
        SColour base{0.45f, 0.32f, 0.16f}, hi{0.72f, 0.55f, 0.3f}, dark{0.16f, 0.12f, 0.07f};
        SColour c = Mix(base, hi, Clamp01(0.35 + (n - 0.5) * 0.8));
        c = Mix(c, dark, pits * 0.3);
        // cast rings along v give the turned foot some banding
        c = Scale(c, 0.85 + 0.15 * std::sin(v * PI * 16));
        return c;
    });
}

// The dividers' hinge head: warm brushed brass with the odd scratch.
SImage Brass() {
    return Paint(128, 3, [](double u, double v) {
        double brush = TileNoise(u * 1, v * 64, 64, 101);
        double n = TileFbm(u, v, 4, 4, 102);
        double scratch = SmoothStep(0.9, 0.97, TileNoise(u, v * 0.25 + u * 0.5, 32, 103));
        SColour base{0.62f, 0.42f, 0.12f}, hi{1.0f, 0.84f, 0.42f};
        SColour c = Mix(base, hi, Clamp01(0.2 + 0.5 * n + 0.25 * brush + scratch * 0.5));
        c = Scale(c, 0.8 + 0.2 * (1 - SmoothStep(0.65, 0.85, TileFbm(u, v, 8, 2, 104))));
        // The head's round faces take the picture's disc: a bright bevel round
        // a dark turned groove near the edge, so the head reads as a round
        // hinge and not as a blob where the legs meet.
        double r = 2 * std::sqrt((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5));
        c = Scale(c, 1 - 0.75 * Bump(r, 0.78, 0.06));
        c = Mix(c, SColour{1.0f, 0.92f, 0.62f}, 0.6 * Bump(r, 0.92, 0.05));
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

namespace {

// Distance from (u, v) to a polyline.
double PolylineDistance(const std::vector<std::array<double, 2>>& pts, double u, double v) {
    double best = 1e9;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        double ax = pts[i][0], ay = pts[i][1], dx = pts[i + 1][0] - ax, dy = pts[i + 1][1] - ay;
        double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? Clamp01(((u - ax) * dx + (v - ay) * dy) / len2) : 0;
        double ex = u - ax - t * dx, ey = v - ay - t * dy;
        best = std::min(best, ex * ex + ey * ey);
    }
    return std::sqrt(best);
}

// A suture between skull plates: a line through `through` that meanders in
// small, uneven zigzags either side of it, about `step` apart.
std::vector<std::array<double, 2>> Suture(const std::vector<std::array<double, 2>>& through, double amp, double step,
                                          CGenRandom& rng) {
    std::vector<std::array<double, 2>> out;
    double phase = 0;
    for (size_t i = 0; i + 1 < through.size(); ++i) {
        double dx = through[i + 1][0] - through[i][0], dy = through[i + 1][1] - through[i][1];
        double len = std::sqrt(dx * dx + dy * dy);
        int n = std::max(1, int(len / step));
        for (int k = 0; k < n; ++k) {
            double t = double(k) / n;
            phase += rng.Range(0.9, 2.4);
            double off = amp * (std::sin(phase) * rng.Range(0.5, 1.0) + 0.35 * std::sin(phase * 2.7));
            out.push_back({through[i][0] + dx * t - dy / len * off, through[i][1] + dy * t + dx / len * off});
        }
    }
    out.push_back(through.back());
    return out;
}

}  // namespace

// Old bone, laid out as the skull's mesh reads it (skull_chart.h): the
// chart of the brain case in the left columns, plain bone right of it, then
// the dark of the cavity walls towards the right edge, and the teeth's white
// in the top right corner. Ivory with a grain, fine pores and yellow-brown
// stains that gather low on the head, where it has lain. On the chart, the
// sutures between the plates are thin, wavering and faint, as on a real
// crown: the coronal across it behind the brow, the sagittal along the top,
// the lambdoid round the back and the squamous arc over the ear; the
// temporal lines, paler, curve from the brow's outer ends back over the
// temples. The cavity end is a warm deep brown, dark enough to read as
// hollows, not so black that the sockets read as goggles.
SImage Bone() {
    CGenRandom rng(113);
    // A direction from the chart's centre, as a place on the picture.
    auto at = [](double x, double y, double z) { return SkullChart(x, y, z); };
    // zigzags a texel or so either side, a few texels apart, so they show as a wavering line
    const double sutureWave = 0.009, sutureStep = 0.011;
    auto suture = [&](const std::vector<std::array<double, 2>>& through, double wave) {
        return Suture(through, wave, sutureStep, rng);
    };
    std::vector<std::vector<std::array<double, 2>>> sutures = {
        // coronal: from the midline a little ahead of the crown down the side to the temple
        suture({at(0, -0.42, 0.9), at(0.4, -0.45, 0.8), at(0.7, -0.5, 0.45), at(0.85, -0.55, 0.05)}, sutureWave),
        // sagittal: along the midline to the top of the back
        suture({at(0, -0.42, 0.9), at(0, 0.0, 1), at(0, 0.45, 0.9), at(0, 0.8, 0.6)}, sutureWave),
        // lambdoid: from there down the back and out towards the ears
        suture({at(0, 0.8, 0.6), at(0.35, 0.85, 0.35), at(0.6, 0.75, 0.0), at(0.72, 0.62, -0.35)}, sutureWave * 1.2),
        // squamous: a low arc over the ear
        suture({at(0.85, -0.55, 0.05), at(0.95, -0.2, 0.2), at(0.95, 0.2, 0.15), at(0.8, 0.55, -0.2)}, sutureWave * 0.5)};
    const std::vector<std::array<double, 2>> temporal = {at(0.72, -0.7, 0.1), at(0.78, -0.4, 0.5), at(0.72, 0.05, 0.68),
                                                        at(0.66, 0.5, 0.52), at(0.62, 0.78, 0.1)};
    const int size = 128, ss = 3;
    SImage img(size, size, 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double acc[3] = {0, 0, 0};
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    double u = (x + (sx + 0.5) / ss) / size, v = (y + (sy + 0.5) / ss) / size;
                    double n = TileFbm(u, v, 8, 4, 111);
                    double fine = TileFbm(u, v, 32, 2, 112);
                    SColour bone{0.93f, 0.88f, 0.72f}, stain{0.72f, 0.6f, 0.4f}, grime{0.4f, 0.28f, 0.16f};
                    SColour c = Mix(bone, stain, 0.45 * SmoothStep(0.45, 0.75, n));
                    c = Scale(c, 0.96 + 0.08 * fine);
                    // pores: tiny dark pits scattered over the bone
                    double pore = SmoothStep(0.74, 0.82, TileNoise(u, v, 96, 114)) * SmoothStep(0.5, 0.65, TileNoise(u, v, 12, 115));
                    c = Scale(c, 1 - 0.1 * pore);
                    // how low on the head: the chart's own angle from the crown,
                    // and as low as the chart's rim beyond it
                    double polar = SKULL_CHART_REACH;
                    if (u < SKULL_CHART_U1)
                        polar = std::min(SKULL_CHART_REACH, std::hypot((u - SKULL_CHART_U0) / SKULL_CHART_SCALE,
                                                                      (v - 0.5) / SKULL_CHART_SCALE));
                    double low = SmoothStep(1.7, 2.5, polar) * (0.5 + 0.5 * n);
                    c = Mix(c, grime, 0.4 * low);
                    if (u < SKULL_CHART_U1 + 0.02) {
                        // left of the midline's column is the other half's mirror
                        double um = u < SKULL_CHART_U0 ? 2 * SKULL_CHART_U0 - u : u;
                        double d = 1e9;
                        for (const auto& s : sutures)
                            d = std::min(d, std::min(PolylineDistance(s, um, v), PolylineDistance(s, 2 * SKULL_CHART_U0 - um, v)));
                        c = Mix(c, grime, SmoothStep(0.009, 0.003, d) * 0.08);
                        c = Mix(c, grime, SmoothStep(0.0045, 0.001, d) * (0.22 + 0.1 * fine));
                        // the temporal lines: a pale ridge with a faint shade under it
                        double t = PolylineDistance(temporal, um, v);
                        c = Mix(c, SColour{0.97f, 0.94f, 0.83f}, 0.3 * SmoothStep(0.007, 0.002, t));
                        c = Mix(c, stain, 0.25 * SmoothStep(0.02, 0.008, t) * SmoothStep(0.002, 0.01, t));
                    }
                    // the cavity walls: grime, then a deep warm brown
                    c = Mix(c, grime, Clamp01(0.7 * SmoothStep(0.72, 0.84, u) * (0.6 + 0.4 * n)));
                    c = Mix(c, SColour{0.2f, 0.12f, 0.07f}, SmoothStep(0.84, 0.93, u));
                    if (u > 0.88 && v < 0.065) c = Scale(SColour{0.97f, 0.94f, 0.82f}, 0.97 + 0.06 * fine);  // teeth
                    acc[0] += c.r;
                    acc[1] += c.g;
                    acc[2] += c.b;
                }
            float* p = img.At(x, y);
            for (int i = 0; i < 3; ++i) p[i] = float(Clamp01(acc[i] / (ss * ss)));
        }
    return img;
}

SImage Feather() {
    return Paint(32, 3, [](double u, double v) {
        // rachis along v at u = 0.5, barbs slanting towards the tip
        double d = std::fabs(u - 0.5);
        double barb = 0.5 + 0.5 * std::sin((v * 3 + d * 2.2) * PI * 2 * 3);
        // a tawny flight feather, darker than the paper and the bone round it so
        // it never reads as a pale blob: barbs with dark furrows between them,
        // the edges darker still, and an ivory rachis down the middle, set off
        // by a dark line each side of it
        SColour light{0.82f, 0.7f, 0.52f}, dark{0.42f, 0.33f, 0.24f}, shaft{0.95f, 0.89f, 0.72f};
        SColour c = Mix(dark, light, 0.3 + 0.7 * barb);
        c = Scale(c, 1 - 0.3 * SmoothStep(0.36, 0.5, d));
        // a few soft brown bars across the vane, and a darker tip
        c = Mix(c, SColour{0.3f, 0.2f, 0.13f}, 0.45 * Bump(std::fmod(v + 0.6 * d, 0.25), 0.12, 0.04));
        if (v > 0.78) c = Mix(c, SColour{0.22f, 0.17f, 0.13f}, SmoothStep(0.78, 1.0, v) * 0.7);
        if (d < 0.11) c = Scale(c, 0.6);
        if (d < 0.06) c = shaft;
        return c;
    });
}

// Cast iron, matt, for the cauldron's legs and handles, and the candles'
// wicks. The legs stand in the belly's shade, lit mostly by the room's dim
// ambient light: a dark grey there reads as a pale ghost against the dark
// wood, so the iron is near black, with a worn bright ridge down each side of
// a leg that draws its edges; a coarse cast mottle, a fine grit, the odd
// rusty pit, and a dull sheen round the outside of each leg (u 0 looks
// away from the pot), darker on the side under the belly. The legs and the
// handles take the picture's lower half, the wicks its upper half: charred,
// running at the top edge into the glowing ember at the tip of the lit
// candle's wick, where it burns in its flame; the unlit candle's wick stays
// in the charred part.
SImage Black() {
    return Paint(64, 3, [](double u, double v) {
        double mottle = TileFbm(u, v, 4, 4, 121);
        double grit = TileFbm(u, v, 24, 2, 122);
        double pits = SmoothStep(0.68, 0.76, TileFbm(u, v, 12, 3, 123));
        double around = std::cos(u * 2 * PI);  // 1 away from the pot, -1 under the belly
        double k = 0.07 + 0.025 * around + 0.04 * (mottle - 0.5) + 0.03 * (grit - 0.5);
        SColour c{float(k * 1.05), float(k), float(k * 0.95)};
        c = Mix(c, SColour{0.2f, 0.11f, 0.06f}, 0.5 * pits);
        // the cast ridges down each side of a leg, worn bright: in the shade
        // under the belly they draw its edges, from high up they stay thin lines
        double ridge = std::max(Bump(u, 0.25, 0.022), Bump(u, 0.75, 0.022));
        c = Mix(c, SColour{0.78f, 0.8f, 0.84f}, 0.85 * ridge + 0.25 * Bump(std::fabs(u - 0.5), 0.5, 0.02));
        if (v < 0.5) {
            // the wick: charred, then the ember at its tip
            double ember = SmoothStep(0.15, 0.02, v);
            c = Mix(SColour{0.12f, 0.1f, 0.09f}, SColour{1.0f, 0.45f, 0.12f}, ember);
            c = Mix(c, SColour{1.0f, 0.8f, 0.45f}, SmoothStep(0.06, 0.0, v));
        }
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

// The sky behind the desk: fog, the moon and the ring of trees.
#include "assets/gen/textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/gen/noise.h"
#include "assets/gen/rng.h"
#include "assets/gen/texture_paint.h"

// The night sky's clouds, which both sky layers draw multiplied by the
// horizon's colours, the second added over the first: luminous banks of cloud
// with soft, torn edges, and between them gaps of thin, dim haze rather than
// holes of black. Inside a bank the cloud billows, a little brighter along its
// edges where the sky's glow catches it; in the gaps faint wisps drift. Nothing
// is near black, so where the gaps of the two layers cross the sky is a deep
// glow and not a dark stain, and the horizon's colours, strongest near the
// rim, glow through everywhere. Low enough throughout that the two layers
// together stay under the candle-lit desk and the moon shows clearly.
SImage Fog() {
    return Paint(128, 1, [](double u, double v) {
        double wx = TileFbm(u, v, 2, 3, 11) - 0.5, wy = TileFbm(u, v, 2, 3, 13) - 0.5;
        double n = TileFbm(u + 0.35 * wx, v + 0.35 * wy, 3, 5, 12, 0.55);
        double bank = SmoothStep(0.4, 0.68, n);
        double billow = TileFbm(u + 0.2 * wy, v - 0.2 * wx, 8, 3, 14);
        double wisp = TileFbm(u - 0.3 * wy, v + 0.3 * wx, 6, 3, 15);
        double lining = SmoothStep(0.4, 0.52, n) * SmoothStep(0.66, 0.52, n);
        double gap = 0.085 + 0.05 * wisp;
        return Grey(Clamp01(gap + bank * (0.14 + 0.24 * billow) + 0.06 * lining));
    });
}

SImage Moon() {
    CGenRandom rng(29);
    struct SCrater {
        double x, y, r;
    };
    std::vector<SCrater> craters;
    for (int i = 0; i < 22; ++i) craters.push_back({rng.Range(-0.8, 0.8), rng.Range(-0.8, 0.8), rng.Range(0.03, 0.13)});
    return Paint(128, 3, [&](double u, double v) {
        // A small disc high in the upper left of the picture: from the low end of the
        // camera's path the candle flame stands just right of the moon's square, so
        // the moon keeps clear of it.
        double x = (u - 0.23) * 5.0, y = (v - 0.27) * 5.0, r = std::sqrt(x * x + y * y);
        if (r > 1.02) return Grey(0);
        double edge = SmoothStep(1.02, 0.97, r);
        double maria = SmoothStep(0.5, 0.62, TileFbm(u * 0.9 + 0.1, v * 0.9, 3, 4, 31));
        double shade = 0.9 - 0.32 * maria + 0.08 * (TileFbm(u, v, 16, 2, 32) - 0.5);
        for (const SCrater& c : craters) {
            double d = std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y)) / c.r;
            if (d < 1.25) shade += (d < 1.0 ? -0.12 * (1 - d * d) : 0.1 * (1.25 - d) * 4);
        }
        double limb = 0.75 + 0.25 * std::sqrt(std::max(0.0, 1 - r * r));
        SColour base{0.96f, 0.94f, 0.86f};
        return Scale(base, Clamp01(shade * limb) * edge);
    });
}

namespace {

const int FOREST_SIZE = 256;
enum EKind { SPRUCE, ROUND, BUSH, TUFT };
struct SThing {
    EKind kind;
    double cx, base, height, width;  // width: half the widest part, in picture widths
    double bare;                     // share of a tree's height that is bare trunk
    int tiers;
    double tone, lit;                // brightness and how much the moonlit side gains
    SColour tint;
    double phase;
    double mist;                     // how thickly the mist along its row veils its foot
};
const SColour needles{0.45f, 0.78f, 0.66f}, leaves{0.62f, 0.8f, 0.55f}, haze{0.55f, 0.7f, 0.85f},
    grey{0.5f, 0.66f, 0.74f}, bark{0.7f, 0.66f, 0.62f}, mistTint{0.72f, 0.8f, 0.9f},
    horizonGlow{0.92f, 0.88f, 0.94f};

double Ridge(double u) { return 0.5 + 0.035 * TileNoise(u, 0.2, 3, 42) + 0.02 * TileNoise(u, 0.6, 9, 44); }

// Where the near wood stands thick (high) and where it opens into clearings.
double Thickness(double u) { return TileFbm(u, 0.4, 4, 2, 52); }

// Every tree, bush and tussock of the ring, nearest (lowest foot) first, so the
// first hit is the one in front.
std::vector<SThing> PlantForest() {
    CGenRandom rng(41);
    std::vector<SThing> things;
    // the far firs on the ridge
    for (int t = 0; t < 40; ++t) {
        double cx = rng.Range(0, 1), h = rng.Range(0.04, 0.12);
        things.push_back({SPRUCE, cx, Ridge(cx) - 0.01, h, rng.Range(0.01, 0.018), 0.0, 4, 0.4 + 0.04 * rng.Range(-1, 1),
                          0.05, haze, 0, 0.5});
    }
    // the middle row, in front of the ridge
    for (int t = 0; t < 30; ++t) {
        double h = rng.Range(0.1, 0.24);
        things.push_back({SPRUCE, rng.Range(0, 1), rng.Range(0.45, 0.48), h, h * rng.Range(0.14, 0.18), 0.05,
                          int(rng.Range(4, 7)), 0.27 + 0.03 * rng.Range(-1, 1), 0.12, grey, 0, 0.55});
    }
    // the near wood, most of it short, a few trees tall, and none in its clearings
    for (int t = 0; t < 40; ++t) {
        double cx = rng.Range(0, 1);
        bool round = rng.Unit() < 0.3;
        double h = round ? rng.Range(0.17, 0.3) : 0.22 + 0.3 * std::pow(rng.Unit(), 1.5);
        double w = round ? h * rng.Range(0.22, 0.3) : h * rng.Range(0.16, 0.22);
        double bare = round ? 0.0 : rng.Range(0.12, 0.22), base = rng.Range(0.35, 0.42);
        int tiers = int(rng.Range(5, 8));
        double tone = 0.13 + 0.03 * rng.Range(-1, 1);
        if (Thickness(cx) < 0.45) continue;
        things.push_back({round ? ROUND : SPRUCE, cx, base, h, w, bare, tiers, tone, 0.26, round ? leaves : needles, 0, 0.35});
    }
    // its undergrowth: a low bank of bushes along the wood's foot
    for (int t = 0; t < 40; ++t) {
        double h = rng.Range(0.025, 0.05);
        things.push_back({BUSH, rng.Range(0, 1), rng.Range(0.33, 0.4), h, h * rng.Range(0.5, 0.9), 0, 0,
                          0.12 + 0.03 * rng.Range(-1, 1), 0.3, leaves, rng.Unit(), 0.3});
    }
    // tall pines standing out in front of the wood, their bare trunks reaching
    // down the ground into the mist
    for (int t = 0; t < 6; ++t) {
        double h = rng.Range(0.48, 0.68);
        things.push_back({SPRUCE, (t + rng.Range(0.2, 0.8)) / 6, rng.Range(0.12, 0.28), h, h * rng.Range(0.1, 0.14),
                          rng.Range(0.4, 0.55), int(rng.Range(5, 8)), 0.1 + 0.02 * rng.Range(-1, 1), 0.34, needles, 0, 0.0});
    }
    // dark bushes and tussocks standing in the mist of the open ground, larger
    // the nearer (lower) they stand
    for (int t = 0; t < 70; ++t) {
        double base = 0.36 * std::pow(rng.Unit(), 0.7), near = 1 + (0.36 - base) * 6;
        bool bush = rng.Unit() < 0.35;
        double h = (bush ? rng.Range(0.02, 0.035) : rng.Range(0.012, 0.022)) * near;
        things.push_back({bush ? BUSH : TUFT, rng.Range(0, 1), base, h, h * (bush ? rng.Range(0.5, 0.8) : rng.Range(0.35, 0.6)),
                          0, 0, (bush ? 0.09 : 0.1) + 0.03 * rng.Range(-1, 1), 0.25, bush ? leaves : grey, rng.Unit(), 0.0});
    }
    std::stable_sort(things.begin(), things.end(), [](const SThing& a, const SThing& b) { return a.base < b.base; });
    return things;
}

// The ground mist's brightness at (u, up): thin under the wood, thicker and
// paler towards the bottom, lying in slow drifts. The ground fog drawn over
// the ring's lower rows is dark and thickens downwards, so the mist under it
// is lit brightest at the bottom: enough of it shows through the fog to lay
// a band of pale mist between the trees and the desk.
double MistAt(double u, double up) {
    double h = Ridge(u) - up;
    double depth = 0.12 / (std::max(h, 0.0) + 0.02);
    double drift = TileFbm(u, depth * 0.12, 4, 3, 53);
    return (0.18 + 1.0 * SmoothStep(0.0, 0.45, h)) * (0.85 + 0.3 * drift);
}

// Distance across u, wrapped, in picture widths.
double Across(double u, double cx) { return std::remainder(u - cx, 1.0); }

// Whether `t` covers (u, up); if so its brightness in k.
bool Hit(const SThing& t, double u, double up, double& k, bool& trunk) {
    const int size = FOREST_SIZE;
    double q = (up - t.base) / t.height;
    if (q < 0 || q > 1) return false;
    double dx = Across(u, t.cx);
    if (std::fabs(dx) > t.width * 1.2) return false;
    // how far towards the moonlit side: -1 .. 1 across the part hit
    auto lit = [&](double side) { return t.lit * SmoothStep(-0.2, 0.9, side); };
    switch (t.kind) {
        case ROUND: {
            double cy = 0.62, ry = 0.4;
            double ex = dx / t.width, ey = (q - cy) / ry;
            double wob = 0.08 * std::sin(std::atan2(ey, ex) * 7 + t.cx * 40);
            if (ex * ex + ey * ey < std::pow(1 + wob, 2)) {
                k = t.tone * (0.85 + 0.25 * ey) + lit(ex - 0.3 * ey);
                return true;
            }
            if (q < cy && std::fabs(dx) < t.width * 0.09) {
                k = t.tone * 0.8 + lit(dx / (t.width * 0.09)) * 0.5;
                trunk = true;
                return true;
            }
            return false;
        }
        case SPRUCE: {
            if (q < t.bare) {  // the trunk under the lowest branches, flaring at the foot
                double half = std::max(1.4 / size, t.width * (0.07 + 0.05 * SmoothStep(0.06, 0.0, q)));
                if (std::fabs(dx) >= half) return false;
                k = t.tone * 1.2 + lit(dx / half) * 1.2;
                trunk = true;
                return true;
            }
            double qc = (q - t.bare) / (1 - t.bare);
            double tier = qc * t.tiers - std::floor(qc * t.tiers);
            // ragged branch tips
            double rag = 0.86 + 0.28 * TileNoise(u, up, 128, 48);
            double half = (t.width * (1 - qc) * (1 - 0.5 * tier) + t.width * 0.02) * rag;
            if (std::fabs(dx) >= half) return false;
            double side = dx / half;
            double under = SmoothStep(0.72, 1.0, tier);  // shade under the tier above
            k = t.tone * (1.05 - 0.5 * under - 0.15 * (1 - std::fabs(side))) + lit(side) * (1 - 0.6 * under);
            return true;
        }
        case BUSH: {
            double ex = dx / t.width;
            if (std::fabs(ex) >= 1) return false;
            double top = std::sqrt(1 - ex * ex) * (0.75 + 0.5 * TileNoise(u, t.phase, 160, 49));
            if (q >= top) return false;
            k = t.tone * (0.6 + 0.6 * q) + lit(ex) * q * q * 2;
            return true;
        }
        case TUFT: {
            double ex = dx / t.width;
            if (std::fabs(ex) >= 1) return false;
            double blades = std::fabs(std::sin((ex * 2.5 + t.phase) * PI));
            if (q >= (1 - std::fabs(ex)) * (0.35 + 0.65 * blades)) return false;
            k = t.tone * (0.5 + 1.2 * q * q) + lit(ex) * q;
            return true;
        }
    }
    return false;
}

// The ground below the ridge at (u, up), where no tree stands: its brightness,
// and its tint in `tint`.
double Ground(double u, double up, SColour& tint) {
    // the far hills a little paler in the haze, the
    // open ground before the wood dark, with strips of grass and
    // litter that crowd together towards the ridge as ground does
    // in the distance and coarsen towards the bottom
    double h = Ridge(u) - up;  // how far below the ridge
    double depth = 0.12 / (h + 0.02);
    double strip = TileNoise(u, depth * 0.35, 5, 45);
    double fine = TileNoise(u, up, 64, 46), coarse = TileFbm(u, up, 16, 2, 47);
    double detail = fine + (coarse - fine) * SmoothStep(0.05, 0.35, h);
    double glade = SmoothStep(0.55, 0.75, TileFbm(u, depth * 0.2, 4, 3, 50));
    double k = std::max(0.0, 0.07 + 0.08 * SmoothStep(0.06, 0.0, h) + 0.06 * (strip - 0.5) +
                                 0.35 * glade * (0.3 + detail) + (0.08 + 0.14 * SmoothStep(0.0, 0.35, h)) * (detail - 0.5));
    tint = Mix(SColour{0.5f, 0.66f, 0.58f}, haze, SmoothStep(0.08, 0.0, h));
    // the ground mist over it, from a little below the ridge down
    double m = 0.8 * SmoothStep(0.0, 0.12, h) + 0.2 * SmoothStep(0.15, 0.4, h);
    tint = Mix(tint, mistTint, m);
    return k + (MistAt(u, up) - k) * m;
}

// The trees over the ground, supersampled; transparent where neither covers.
SImage DrawForest(const std::vector<SThing>& things) {
    const int size = FOREST_SIZE;
    // Which things can reach each column, so a texel tests only those.
    std::vector<std::vector<const SThing*>> columns(size);
    for (const SThing& t : things) {
        int from = int(std::floor((t.cx - t.width * 1.2) * size)) - 1, to = int(std::ceil((t.cx + t.width * 1.2) * size)) + 1;
        for (int x = from; x <= to; ++x) columns[size_t(((x % size) + size) % size)].push_back(&t);
    }
    SImage img(size, size, 4);
    const int ss = 3;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, cover = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    double u = (x + (sx + 0.5) / ss) / size;
                    double up = 1.0 - (y + (sy + 0.5) / ss) / size;  // 0 at the bottom row, 1 at the top
                    double k = 0;
                    bool found = false, trunk = false;
                    SColour tint = needles;
                    for (const SThing* t : columns[size_t(x)])
                        if (Hit(*t, u, up, k, trunk)) {
                            tint = trunk ? bark : t->tint;
                            found = true;
                            // the mist along the row veils the foot
                            double m = t->mist * std::exp(-(up - t->base) / 0.03);
                            k += (MistAt(u, up) - k) * m;
                            tint = Mix(tint, mistTint, m);
                            break;
                        }
                    if (!found && up < Ridge(u)) {
                        found = true;
                        k = Ground(u, up, tint);
                    }
                    if (!found) {
                        // above the trees: a pale glow of haze along the
                        // horizon, fading upwards, that the trees stand
                        // against; it lightens the sky's colours behind it
                        // instead of greying them
                        double glow = 0.4 * SmoothStep(0.97, 0.52, up);
                        r += glow * horizonGlow.r;
                        g += glow * horizonGlow.g;
                        b += glow * horizonGlow.b;
                        cover += glow;
                        continue;
                    }
                    double n = 0.85 + 0.3 * TileFbm(u, up, 16, 3, 43);
                    r += k * n * tint.r;
                    g += k * n * tint.g;
                    b += k * n * tint.b;
                    cover += 1;
                }
            float* p = img.At(x, y);
            if (cover > 0) {
                p[0] = float(Clamp01(r / cover));
                p[1] = float(Clamp01(g / cover));
                p[2] = float(Clamp01(b / cover));
            }
            p[3] = float(cover / (ss * ss));
        }
    return img;
}

// Turns the ring so its seam falls where neighbouring columns differ least:
// the picture repeats round the horizon, and an edge cut there would show.
SImage TurnSeamToQuietestColumn(const SImage& img) {
    const int size = FOREST_SIZE;
    int bestColumn = 0;
    double bestStep = 1e9;
    for (int x = 0; x < size; ++x) {
        double step = 0;
        for (int y = 0; y < size; ++y) step += std::fabs(img.At(x, y)[3] - img.At((x + size - 1) % size, y)[3]);
        if (step < bestStep) {
            bestStep = step;
            bestColumn = x;
        }
    }
    SImage turned(size, size, 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c) turned.At(x, y)[c] = img.At((x + bestColumn) % size, y)[c];
    return turned;
}

}  // namespace

// The ring of trees, repeating across u, over the night ground that runs out to
// them from under the desk. `up` is 0 at the bottom row and 1 at the top; the
// horizon, at the eye's height, is about the middle. Back to front, each row
// nearer, darker and more sharply lit than the one behind it, with mist lying
// along every row's foot: a far ridge of hills with small pale firs on it; a
// middle row of greyer spruces; the near wood of dark spruces and
// round-crowned trees, of many heights, thick in places and open in others, so
// the rows behind show through its clearings; a few tall pines in front of it
// whose bare trunks reach down into the ground mist; then the open ground,
// where the mist lies thicker and paler the lower it gets, with dark tussocks
// and bushes standing in it that grow larger towards the bottom as nearer
// ground does. The ground fog drawn over the ring's lower part then meets this
// mist instead of a black strip. Every tree is a little lighter on its
// moonlit side, and each spruce's tiers are lit on top and shaded under the
// tier above. Above the trees a faint haze glows along the horizon and fades
// upwards, so the tree line stands out against the night sky; the top row is
// clear and lets the sky through; below the ridge the picture is solid.
SImage Forest() { return TurnSeamToQuietestColumn(DrawForest(PlantForest())); }

// The sky behind the desk: fog, the moon and the ring of trees.
#include "assets/gen/textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/gen/noise.h"
#include "assets/gen/rng.h"
#include "assets/gen/texture_paint.h"

namespace {

// The clouds' density at (u, v): a few large banks, their shapes torn and
// curled by a slow warp, with structure down to a few texels.
double CloudDensity(double u, double v) {
    double wx = TileGradientFbm(u, v, 2, 3, 61), wy = TileGradientFbm(u, v, 2, 3, 62);
    double x = u + 0.12 * wx, y = v + 0.12 * wy;
    double fx = TileGradientFbm(x, y, 8, 2, 63), fy = TileGradientFbm(x, y, 8, 2, 64);
    return TileGradientFbm(x + 0.02 * fx, y + 0.02 * fy, 3, 6, 65, 0.6);
}

}  // namespace

// The night sky's clouds, which both sky layers draw multiplied by the
// horizon's colours, the second added over the first at twice the size: banks
// of cloud with crisp, torn edges over dark gaps of thin haze. Each bank is
// brightest along its rims, where the moon's light catches the thin edge of the
// cloud, most of all on the side facing the moon (both layers map the picture's
// lower right to the moon's quarter of the sky), and duller in its thick
// middle, where billows show. The gaps hold faint wisps and are never black, so
// where the gaps of the two layers cross the sky is deep and not a stain.
// Every texel averages 16 samples, so nothing finer than the picture's pixels
// is left to alias into blocks when the sky is magnified.
SImage Fog() {
    const double lx = 0.7071, ly = 0.7071, step = 2.5 / 128;
    const int ss = 4;
    return Paint(128, 1, [&](double u0, double v0) {
        double sum = 0;
        for (int sy = 0; sy < ss; ++sy)
            for (int sx = 0; sx < ss; ++sx) {
                double u = u0 + (sx + 0.5 - ss * 0.5) / (ss * 128.0), v = v0 + (sy + 0.5 - ss * 0.5) / (ss * 128.0);
                double d = CloudDensity(u, v);
                double cover = SmoothStep(-0.04, 0.12, d);
                double thick = SmoothStep(0.08, 0.45, d);
                // density falling towards the moon: the cloud's moonlit face
                double toward = d - CloudDensity(u + lx * step, v + ly * step);
                double lit = Clamp01(toward * 6) * SmoothStep(-0.08, 0.06, d);
                double edge = cover * (1 - thick);
                double billow = 0.5 + 0.5 * TileGradientFbm(u, v, 16, 3, 66);
                double wisp = 0.5 + 0.5 * TileGradientFbm(u + 0.05 * d, v, 6, 4, 67);
                double gap = 0.086 + 0.05 * wisp * wisp;
                double body = 0.185 + 0.12 * billow - 0.05 * thick;
                double k = gap + (body - gap) * cover + 0.14 * edge + 0.19 * lit;
                sum += k;
            }
        return Grey(Clamp01(sum / (ss * ss)));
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
enum EKind { SPRUCE, ROUND, BUSH };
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
    grey{0.5f, 0.66f, 0.74f}, bark{0.7f, 0.66f, 0.62f}, mistTint{0.74f, 0.77f, 0.8f},
    horizonGlow{0.92f, 0.88f, 0.94f};

double Ridge(double u) {
    return 0.5 + 0.03 * TileNoise(u, 0.2, 3, 42) + 0.02 * TileNoise(u, 0.6, 7, 44) + 0.008 * TileNoise(u, 0.3, 19, 45);
}

// Where the near wood stands thick and where it thins into small clearings:
// several to a picture, of unequal width, so no one of them marks the repeat.
double Thickness(double u) { return TileFbm(u, 0.4, 5, 3, 52); }

// How tall a row's trees grow along it: each row rises and falls in its own
// slow swells, and the swells of the rows do not line up, so the skyline has
// no one high point that shows every time the picture comes round again.
double Swell(double u, uint32_t seed) { return 0.5 + 1.0 * SmoothStep(0.2, 0.8, TileFbm(u, 0.5, 5, 3, seed)); }

// Every tree, bush and tussock of the ring, nearest (lowest foot) first, so the
// first hit is the one in front. The picture is stretched about 3.6 times
// across on the ring (a picture's width fills 45 degrees, its height 13), so a
// spruce only a twentieth as wide as it is tall stands as a slender spire.
std::vector<SThing> PlantForest() {
    CGenRandom rng(41);
    std::vector<SThing> things;
    // the far firs crowding the ridge, small and pale in the haze
    for (int t = 0; t < 150; ++t) {
        double cx = rng.Range(0, 1), h = rng.Range(0.03, 0.07) * Swell(cx, 71);
        things.push_back({SPRUCE, cx, Ridge(cx) - 0.012, h, h * rng.Range(0.06, 0.09), 0.0, 3, 0.5 + 0.04 * rng.Range(-1, 1),
                          0.04, haze, 0, 0.7});
    }
    // the far wood in front of the ridge, a little larger and greyer
    for (int t = 0; t < 160; ++t) {
        double cx = rng.Range(0, 1), h = rng.Range(0.06, 0.13) * Swell(cx, 72);
        things.push_back({SPRUCE, cx, rng.Range(0.47, 0.5), h, h * rng.Range(0.06, 0.085), 0.02, int(rng.Range(4, 6)),
                          0.38 + 0.03 * rng.Range(-1, 1), 0.08, haze, 0, 0.65});
    }
    // the middle row, darker still
    for (int t = 0; t < 150; ++t) {
        double cx = rng.Range(0, 1), h = rng.Range(0.12, 0.24) * Swell(cx, 73);
        things.push_back({SPRUCE, cx, rng.Range(0.43, 0.46), h, h * rng.Range(0.055, 0.08), 0.04, int(rng.Range(5, 7)),
                          0.25 + 0.03 * rng.Range(-1, 1), 0.12, grey, 0, 0.55});
    }
    // the near wood: dark spruces and a few round-crowned trees, their heights
    // following the row's swells, none in its clearings
    for (int t = 0; t < 240; ++t) {
        double cx = rng.Range(0, 1);
        bool round = rng.Unit() < 0.12;
        double h = (round ? rng.Range(0.18, 0.32) : rng.Range(0.28, 0.5)) * Swell(cx, 74);
        double w = round ? h * rng.Range(0.11, 0.15) : h * rng.Range(0.05, 0.075);
        double bare = round ? 0.0 : rng.Range(0.05, 0.12), base = rng.Range(0.36, 0.42);
        int tiers = int(rng.Range(6, 10));
        double tone = 0.13 + 0.03 * rng.Range(-1, 1);
        if (Thickness(cx) < 0.36) continue;
        things.push_back({round ? ROUND : SPRUCE, cx, base, h, w, bare, tiers, round ? tone * 0.8 : tone, 0.24, needles, 0, 0.4});
    }
    // its undergrowth: a low bank of bushes along the wood's foot
    for (int t = 0; t < 50; ++t) {
        double h = rng.Range(0.02, 0.045);
        things.push_back({BUSH, rng.Range(0, 1), rng.Range(0.34, 0.4), h, h * rng.Range(0.25, 0.45), 0, 0,
                          0.12 + 0.03 * rng.Range(-1, 1), 0.28, leaves, rng.Unit(), 0.35});
    }
    // a few tall spruces standing out in front of the wood at uneven spacing and
    // of unequal height, their trunks reaching down into the ground mist
    for (int t = 0; t < 14; ++t) {
        double h = rng.Range(0.34, 0.52);
        things.push_back({SPRUCE, rng.Range(0, 1), rng.Range(0.26, 0.34), h, h * rng.Range(0.05, 0.07), rng.Range(0.1, 0.2),
                          int(rng.Range(8, 12)), 0.1 + 0.02 * rng.Range(-1, 1), 0.3, needles, 0, 0.25});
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
    // banks of mist lying along the ground, long across and thin up and
    // down, thinner and closer together towards the wood as ground
    // recedes, with darker lanes between them where the ground shows
    double bank = TileFbm(u, depth * 0.12, 4, 3, 53), wisp = TileFbm(u, depth * 0.45, 8, 3, 58);
    double lanes = 0.45 + 0.75 * SmoothStep(0.3, 0.7, bank) + 0.3 * (wisp - 0.5);
    return (0.18 + 1.0 * SmoothStep(0.0, 0.45, h)) * lanes;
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
// horizon, at the eye's height, is about the middle. The picture comes round
// every 45 degrees, so it holds no one feature an eye would meet twice: back
// to front, small pale firs crowd a low ridge of hills; a far wood and a
// middle row stand in front of it, each larger and darker than the one
// behind and each with its foot lost in the mist along its row; then the near
// wood of dark, slender spruces and a few round-crowned trees, thick in most
// places and thinning in small clearings, whose height rises and falls in
// slow swells that do not line up with the rows behind; a few tall spruces of
// unequal height stand out in front of it at uneven spacing, their trunks
// reaching down into the ground mist. The open ground below lies under mist
// that grows thicker and paler the lower it gets, with low tussocks and
// bushes in it, larger towards the bottom as nearer ground is; the ground fog
// drawn over the ring's lower part then meets this mist instead of a black
// strip. Every tree is a little lighter on its moonlit side, and each
// spruce's tiers are lit on top and shaded under the tier above. Above the
// trees a faint haze glows along the horizon and fades upwards, so the tree
// line stands out against the night sky; the top row is clear and lets the
// sky through; below the ridge the picture is solid.
SImage Forest() { return TurnSeamToQuietestColumn(DrawForest(PlantForest())); }

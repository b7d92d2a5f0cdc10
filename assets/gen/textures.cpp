#include "assets/gen/textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "assets/gen/noise.h"
#include "assets/gen/rng.h"
#include "assets/gen/scene_gen.h"

const double PI = 3.14159265358979323846;

using Shader = std::function<SColour(double u, double v)>;

// Fills a picture by evaluating the shader at pixel centres; u to the right,
// v downwards, both in [0, 1).
SImage Paint(int size, int channels, const Shader& f) {
    SImage img(size, size, channels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            SColour c = f((x + 0.5) / size, (y + 0.5) / size);
            float* p = img.At(x, y);
            if (channels == 1) {
                p[0] = c.r;
            } else {
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        }
    return img;
}

SColour Grey(double g) { return {float(g), float(g), float(g)}; }
SColour Scale(SColour c, double k) { return {float(c.r * k), float(c.g * k), float(c.b * k)}; }
SColour Add(SColour a, SColour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
// A soft bump of width w centred on c: 1 there, falling off like a bell.
double Bump(double t, double c, double w) { return std::exp(-std::pow((t - c) / w, 2)); }

// ---- effect sprites -------------------------------------------------------

SImage Sparkle() {
    return Paint(64, 1, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (v - 0.5) * 2, r2 = x * x + y * y;
        double core = std::exp(-r2 * 18.0);
        double halo = std::exp(-r2 * 4.0) * 0.35;
        double star = (std::exp(-std::fabs(x) * 40.0) * std::exp(-y * y * 3.0) +
                       std::exp(-std::fabs(y) * 40.0) * std::exp(-x * x * 3.0)) *
                      0.55;
        double edge = SmoothStep(1.0, 0.75, std::sqrt(r2));
        return Grey(Clamp01((core + halo + star) * edge));
    });
}

// A bubble, and the liquid's surface as a sphere map: the rippling surface
// looks this picture up by its normals, the rising bubbles show it whole.
// Lying still and seen from the eye's usual heights, the surface reflects the
// top of the picture at 0.83 (eye high) to 0.98 (eye low) of its radius, so
// the first frame's calm liquid is the colour found there; rippled, its
// samples spread over the outer part, and where a wave is seen edge-on the
// samples of neighbouring points fall far apart and the triangle between
// them sweeps across the middle. So the whole picture glows teal: a broad
// bright band with its peak just inside the edge, carried a little past the
// circle so filtering there draws in no black, and a middle only somewhat
// dimmer, so the ripples move smooth brighter and dimmer bands over a surface
// that always shines. A bubble shows the band as its bright rim round the
// dimmer middle, with a small catch-light; a faint violet tint on one side.
SImage Bubble() {
    return Paint(64, 3, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (v - 0.5) * 2, r = std::sqrt(x * x + y * y);
        double peak = Bump(r, 0.86, 0.1);
        // a dimmer trough inside the band gives the waves seen from above their depth
        double trough = Bump(r, 0.62, 0.12);
        double light = (0.72 + 0.28 * SmoothStep(0.15, 0.7, r)) * (0.78 + 0.22 * peak) * (1 - 0.4 * trough);
        // The calm surface: from the usual eye the disc's left edge reflects the
        // picture near x 0.06 and its right edge near x 0.46, just under its top,
        // some 13 texels across. Over that strip the sheen deepens towards the
        // left and brightens towards the candle's side, two soft bands cross it,
        // and the candle's glint lies right of the middle, long along the radius
        // so the eye's height only slides it along the disc.
        double a = std::atan2(y, x);
        double calm = SmoothStep(0.6, 0.8, r) * SmoothStep(0.0, -0.6, y);
        light *= 1 + calm * (0.4 * SmoothStep(0.0, 0.5, x) - 0.15);
        light *= 1 + calm * 0.06 * std::cos(28 * a);
        double gx = (x - 0.23) / 0.065, gr = (r - 0.9) / 0.14;
        double calmGlint = calm * (std::exp(-gx * gx - gr * gr) + 0.3 * std::exp(-(gx * gx + gr * gr) / 6));
        // gentle slow swells across the band, so still liquid is not one flat colour
        light *= 0.92 + 0.08 * std::cos(3 * a + 4 * r);
        double hx = x + 0.32, hy = y + 0.34;
        double highlight = std::exp(-(hx * hx + hy * hy) * 40.0) * 0.7;
        double edge = SmoothStep(1.12, 1.04, r);
        SColour tint = Mix(SColour{0.12f, 0.68f, 0.72f}, SColour{0.22f, 0.95f, 0.78f}, SmoothStep(0.3, 0.85, r));
        tint = Mix(tint, SColour{0.6f, 0.55f, 0.95f}, 0.25 * SmoothStep(0.5, 1.1, x - y));
        SColour glint = Scale(SColour{0.55f, 1.0f, 0.95f}, 0.3 * peak);
        SColour c = Add(Scale(Add(Scale(tint, light), glint), edge), Grey(highlight));
        c = Add(c, Scale(SColour{0.8f, 1.0f, 0.92f}, 0.8 * calmGlint));
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

// The glow over the candle's flame, centred on the wick's tip: a soft warm
// halo with faint streaks, and above the centre a tall tapering flame body of
// the same warm light, which joins the flame's rising particles into one
// flame instead of a row of separate blobs.
SImage Flare() {
    return Paint(128, 3, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (v - 0.5) * 2, r2 = x * x + y * y, r = std::sqrt(r2);
        double a = std::atan2(y, x);
        double core = std::exp(-r2 * 40.0);
        double glow = std::exp(-r2 * 6.0) * 0.4;
        double streaks = 0;
        const double angles[] = {0.0, PI / 2};
        const double widths[] = {0.012, 0.015};
        for (int i = 0; i < 2; ++i) {
            double d = std::fabs(std::sin(a - angles[i])) * r;
            streaks += std::exp(-d / widths[i]) * std::exp(-r * 3.0) * 0.35;
        }
        // the flame body: up is -y in the picture; widest a little above the
        // wick, narrowing to a point about half the picture's height up
        double up = -y;
        double body = 0;
        if (up > -0.1 && up < 0.6) {
            double along = (up + 0.1) / 0.7;  // 0 at its foot, 1 at its tip
            double half = 0.11 * std::sin(PI * std::pow(along, 0.6)) + 0.01;
            body = std::exp(-std::pow(x / half, 2)) * SmoothStep(0.0, 0.15, along) * (1 - along * 0.6);
        }
        double edge = SmoothStep(1.0, 0.7, r);
        double k = (core + glow + streaks) * edge;
        SColour warm{1.0f, 0.78f, 0.45f}, flame{1.0f, 0.7f, 0.3f};
        SColour c = Add(Add(Scale(warm, k), Grey(core * 0.5)), Scale(flame, body * 1.4));
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

// One puff of smoke: a soft core taller than it is wide, and round it a bell
// of density that reaches nothing well inside the quad's edge, its outline
// pushed about by a slow warp so it is never a disc, with curling strands of
// thicker smoke and thin gaps between them, so overlapping puffs read as
// rising wisps and a candle's particles run together into one short glow.
SImage Smoke() {
    return Paint(128, 1, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (v - 0.5) * 2, r = std::sqrt(x * x + y * y);
        double wx = TileFbm(u, v, 2, 4, 73) - 0.5, wy = TileFbm(u, v, 2, 4, 74) - 0.5;
        double xw = x + 0.7 * wx, yw = y + 0.7 * wy, rw = std::sqrt(xw * xw + yw * yw);
        double bell = std::exp(-rw * rw * 4.5) * (1 - SmoothStep(0.35, 0.85, r));
        // strands: the ridges of a warped fractal, sharpened
        double n = TileFbm(u + 0.45 * wx, v + 0.45 * wy, 3, 5, 75, 0.55);
        double ridge = 1 - std::fabs(2 * n - 1);
        double strands = std::pow(ridge, 4.0);
        double fine = TileFbm(u + 0.3 * wy, v - 0.3 * wx, 6, 3, 76);
        // a faint soft core taller than it is wide: the candle's small puffs
        // stack up on one another, so a dense core sums to a bright streak
        // above the flame; kept faint it joins them into a dim glow that dies
        // away just above the flame, while the bowl's big puffs still show it
        // as the body of a rising wisp
        double cx = x + 0.25 * wx, cy = y + 0.25 * wy;
        double core = std::exp(-std::pow(cx / 0.22, 2) - std::pow(cy / 0.5, 2));
        double density = 0.18 * core * (0.85 + 0.3 * fine) + 0.5 * bell * (0.05 + 0.9 * strands) * (0.7 + 0.6 * fine);
        return Grey(Clamp01(density));
    });
}

// A skull seen from the front, as how much of the smoke behind it is darkened:
// the bone a thin veil that thickens towards its outline, so the head reads
// round; deep sockets and nose; hollows under the cheekbones and at the
// temples; a jaw with the notch where it meets the cheek, and a shadowed mouth
// in which a few broad teeth show as lighter rounded blocks. x to the right, y
// downwards, the skull within -1 .. 1. Everything is soft: drawn over the bare
// sky before any vapour has risen it is only a faint shading, with no outline
// or fine stripes to catch the eye.
double SkullShade(double x, double y) {
    auto ell = [](double px, double py, double cx, double cy, double rx, double ry) {
        double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return std::sqrt(dx * dx + dy * dy);
    };
    const double ax = std::fabs(x);
    // the outline: cranium, cheekbones, upper jaw and lower jaw
    double cranium = ell(ax, y, 0, -0.28, 0.74, 0.66);
    double cheek = ell(ax, y, 0.44, 0.12, 0.3, 0.2);
    double face = ell(ax, y, 0, 0.22, 0.5, 0.36);
    double jawLow = ell(ax, y, 0, 0.66, 0.36 - 0.1 * SmoothStep(0.5, 0.9, y), 0.27);
    double ramus = ell(ax, y, 0.4, 0.42, 0.11, 0.28);
    double d = std::min(std::min(cranium, cheek), std::min(face, std::min(jawLow, ramus)));
    double bone = SmoothStep(1.14, 0.84, d);
    // the notch between the jaw and the cheekbone shows the smoke through
    bone *= SmoothStep(0.7, 1.0, ell(ax, y, 0.5, 0.36, 0.08, 0.07));
    if (bone <= 0) return 0;
    // the veil: thin over the brow and the crown, thicker towards the outline
    double k = 0.16 + 0.16 * SmoothStep(0.6, 1.0, d);
    k += 0.2 * std::exp(-std::pow(ell(ax, y, 0.64, -0.04, 0.13, 0.2), 2));   // temples
    k += 0.3 * std::exp(-std::pow(ell(ax, y, 0.34, 0.36, 0.12, 0.09), 2));   // under the cheekbones
    // the sockets: round, a little squared and slanting, black in the middle
    double sx = ax - 0.27, sy = y - 0.04;
    double socket = std::pow(std::pow(std::fabs(sx) / 0.19, 2.6) + std::pow(std::fabs(sy + 0.12 * sx) / 0.165, 2.6), 1 / 2.6);
    k = std::max(k, SmoothStep(1.15, 0.7, socket));
    // the nose: a pointed arch, widest at the bottom
    double ny = (y - 0.27) / 0.13;
    double nw = 0.1 * Clamp01(0.35 + 0.65 * (ny + 1) / 2);
    if (ny > -1.1 && ny < 1.0) k = std::max(k, SmoothStep(1.0, 0.6, ax / std::max(0.01, nw)) * SmoothStep(-1.1, -0.7, ny) * SmoothStep(1.0, 0.8, ny));
    // the mouth: a shadowed band across the jaws, in which broad rounded
    // teeth, three each side of the middle, stand lighter than the gaps
    // between them; the bite between the rows a soft darker line
    double mouth = SmoothStep(0.38, 0.47, y) * SmoothStep(0.7, 0.62, y) * SmoothStep(0.34, 0.24, ax);
    if (mouth > 0) {
        double cell = 0.125, along = std::fmod(ax + cell / 2, cell) / cell;  // 0 .. 1 across a tooth
        double gap = std::exp(-std::pow((along < 0.5 ? along : 1 - along) / 0.2, 2));
        double bite = std::exp(-std::pow((y - 0.555) / 0.035, 2));
        k = k * (1 - mouth) + mouth * (0.2 + 0.5 * gap + 0.2 * bite);
    }
    k = std::max(k, 0.6 * std::exp(-std::pow(ell(ax, y, 0.3, 0.52, 0.07, 0.12), 2)));  // mouth corners
    return Clamp01(k) * bone;
}

// The silhouette as the skull's shading, sampled finely and then blurred a
// little, so no edge in it is sharper than the smoke it darkens; nothing
// reaches the picture's outermost pixels.
SImage SkullSilhouette() {
    const int n = 64;
    std::vector<double> sharp(size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double acc = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    double u = (x + (sx + 0.5) / 4) / n, v = (y + (sy + 0.5) / 4) / n;
                    acc += SkullShade((u - 0.5) * 2.25, (v - 0.5) * 2.25);
                }
            sharp[size_t(y) * n + x] = acc / 16.0;
        }
    const int reach = 3;
    double kernel[2 * reach + 1], total = 0;
    for (int i = -reach; i <= reach; ++i) total += kernel[i + reach] = std::exp(-0.5 * std::pow(i / 0.9, 2));
    for (double& w : kernel) w /= total;
    std::vector<double> across(sharp.size(), 0.0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (int i = -reach; i <= reach; ++i)
                if (x + i >= 0 && x + i < n) across[size_t(y) * n + x] += kernel[i + reach] * sharp[size_t(y) * n + x + i];
    SImage img(n, n, 1);
    for (int y = 1; y < n - 1; ++y)
        for (int x = 1; x < n - 1; ++x) {
            double acc = 0;
            for (int i = -reach; i <= reach; ++i)
                if (y + i >= 0 && y + i < n) acc += kernel[i + reach] * across[size_t(y + i) * n + x];
            img.At(x, y)[0] = float(Clamp01(acc));
        }
    return img;
}

// ---- backdrop ---------------------------------------------------------------

SImage Fog() {
    return Paint(128, 1, [](double u, double v) {
        double warp = TileFbm(u, v, 2, 3, 11);
        double n = TileFbm(u + warp * 0.25, v, 3, 5, 12, 0.55);
        return Grey(Clamp01(SmoothStep(0.2, 0.75, n) * 0.85 + 0.15));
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

// The ring of trees, repeating across u, over the night ground that runs out to
// them from under the desk. `up` is 0 at the bottom row and 1 at the top; the
// horizon, at the eye's height, is about the middle. Back to front: a far ridge
// of hills with small pale firs on it; a middle row of smaller, greyer spruces;
// the near wood of dark spruces and round-crowned trees standing in its
// undergrowth; a few tall trees in front of it whose bare trunks reach down the
// ground into the mist; then the dark ground itself, tussocks and bushes that
// grow larger towards the bottom as nearer ground does. Every tree is a little
// lighter on its moonlit side, and each spruce's tiers are lit on top and shaded
// under the tier above, so the rows read as trees standing one behind another.
// Alpha 0 above the trees lets the sky through; below the ridge it is solid.
SImage Forest() {
    const int size = 256;
    enum EKind { SPRUCE, ROUND, BUSH, TUFT };
    struct SThing {
        EKind kind;
        double cx, base, height, width;  // width: half the widest part, in picture widths
        double bare;                     // share of a tree's height that is bare trunk
        int tiers;
        double tone, lit;                // brightness and how much the moonlit side gains
        SColour tint;
        double phase;
    };
    CGenRandom rng(41);
    std::vector<SThing> things;
    const SColour needles{0.45f, 0.78f, 0.66f}, leaves{0.62f, 0.8f, 0.55f}, haze{0.55f, 0.7f, 0.85f},
        grey{0.5f, 0.66f, 0.74f}, bark{0.7f, 0.66f, 0.62f};
    auto ridge = [](double u) { return 0.5 + 0.035 * TileNoise(u, 0.2, 3, 42) + 0.02 * TileNoise(u, 0.6, 9, 44); };
    // the far firs on the ridge
    for (int t = 0; t < 34; ++t) {
        double cx = rng.Range(0, 1), h = rng.Range(0.05, 0.13);
        things.push_back({SPRUCE, cx, ridge(cx) - 0.01, h, rng.Range(0.012, 0.02), 0.0, 4, 0.3 + 0.04 * rng.Range(-1, 1),
                          0.06, haze, 0});
    }
    // the middle row, in front of the ridge
    for (int t = 0; t < 26; ++t) {
        double h = rng.Range(0.12, 0.22);
        things.push_back({SPRUCE, rng.Range(0, 1), rng.Range(0.455, 0.48), h, h * rng.Range(0.14, 0.18), 0.06,
                          int(rng.Range(4, 7)), 0.22 + 0.03 * rng.Range(-1, 1), 0.14, grey, 0});
    }
    // the near wood
    for (int t = 0; t < 20; ++t) {
        bool round = rng.Unit() < 0.2;
        double h = round ? rng.Range(0.2, 0.3) : rng.Range(0.28, 0.46);
        things.push_back({round ? ROUND : SPRUCE, rng.Range(0, 1), rng.Range(0.35, 0.42), h,
                          round ? h * rng.Range(0.2, 0.26) : h * rng.Range(0.17, 0.22), round ? 0.0 : rng.Range(0.14, 0.22),
                          int(rng.Range(5, 8)), 0.14 + 0.03 * rng.Range(-1, 1), 0.22, round ? leaves : needles, 0});
    }
    // its undergrowth: a low bank of bushes along the wood's foot
    for (int t = 0; t < 40; ++t) {
        double h = rng.Range(0.025, 0.05);
        things.push_back({BUSH, rng.Range(0, 1), rng.Range(0.33, 0.4), h, h * rng.Range(0.5, 0.9), 0, 0,
                          0.12 + 0.03 * rng.Range(-1, 1), 0.5, leaves, rng.Unit()});
    }
    // tall pines standing out in front of the wood, their bare trunks reaching
    // down the ground into the mist
    for (int t = 0; t < 5; ++t) {
        double h = rng.Range(0.5, 0.66);
        things.push_back({SPRUCE, (t + rng.Range(0.2, 0.8)) / 5, rng.Range(0.14, 0.28), h, h * rng.Range(0.11, 0.14),
                          rng.Range(0.4, 0.52), int(rng.Range(5, 8)), 0.11 + 0.02 * rng.Range(-1, 1), 0.3, needles, 0});
    }
    // bushes and tussocks on the open ground, larger the nearer (lower) they stand
    for (int t = 0; t < 70; ++t) {
        double base = 0.36 * std::pow(rng.Unit(), 0.7), near = 1 + (0.36 - base) * 6;
        bool bush = rng.Unit() < 0.35;
        double h = (bush ? rng.Range(0.02, 0.035) : rng.Range(0.012, 0.022)) * near;
        things.push_back({bush ? BUSH : TUFT, rng.Range(0, 1), base, h, h * (bush ? rng.Range(0.5, 0.8) : rng.Range(0.35, 0.6)),
                          0, 0, (bush ? 0.11 : 0.14) + 0.03 * rng.Range(-1, 1), 0.55, bush ? leaves : grey, rng.Unit()});
    }
    // Nearest (lowest foot) first, so the first hit is the one in front.
    std::stable_sort(things.begin(), things.end(), [](const SThing& a, const SThing& b) { return a.base < b.base; });
    // Distance across u, wrapped, in picture widths.
    auto across = [](double u, double cx) { return std::remainder(u - cx, 1.0); };
    // Whether `t` covers (u, up); if so its brightness in k.
    auto hit = [&](const SThing& t, double u, double up, double& k, bool& trunk) {
        double q = (up - t.base) / t.height;
        if (q < 0 || q > 1) return false;
        double dx = across(u, t.cx);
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
    };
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
                        if (hit(*t, u, up, k, trunk)) {
                            tint = trunk ? bark : t->tint;
                            found = true;
                            break;
                        }
                    if (!found && up < ridge(u)) {
                        found = true;
                        // the ground: the far hills a little paler in the haze, the
                        // open ground before the wood dark, with strips of grass and
                        // litter that crowd together towards the ridge as ground does
                        // in the distance and coarsen towards the bottom
                        double h = ridge(u) - up;  // how far below the ridge
                        double depth = 0.12 / (h + 0.02);
                        double strip = TileNoise(u, depth * 0.35, 5, 45);
                        double fine = TileNoise(u, up, 64, 46), coarse = TileFbm(u, up, 16, 2, 47);
                        double detail = fine + (coarse - fine) * SmoothStep(0.05, 0.35, h);
                        double glade = SmoothStep(0.55, 0.75, TileFbm(u, depth * 0.2, 4, 3, 50));
                        k = std::max(0.0, 0.07 + 0.08 * SmoothStep(0.06, 0.0, h) + 0.06 * (strip - 0.5) + 0.35 * glade * (0.3 + detail) +
                            (0.08 + 0.14 * SmoothStep(0.0, 0.35, h)) * (detail - 0.5));
                        tint = Mix(SColour{0.5f, 0.66f, 0.58f}, haze, SmoothStep(0.08, 0.0, h));
                    }
                    if (!found) continue;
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
    // Turn the ring so its seam falls where neighbouring columns differ least:
    // the picture repeats round the horizon, and an edge cut there would show.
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

// ---- environment maps ------------------------------------------------------

// A dim candle-lit room seen as a sphere map: dark walls, a warm glow up and to
// the right, a faint cool window on the left, the dark desk below.
// `hammer` dimples the mirror: each beaten facet tilts the reflection a little.
SImage EnvironmentMap(int size, SColour tint, double brightness, double hammer = 0.0) {
    return Paint(size, 3, [=](double u, double v) {
        double x = (u - 0.5) * 2, y = (0.5 - v) * 2;
        if (hammer > 0) {
            x += hammer * (TileFbm(u, v, 12, 2, 57) - 0.5);
            y += hammer * (TileFbm(u, v, 12, 2, 58) - 0.5);
        }
        double r2 = x * x + y * y;
        if (r2 > 1) {
            double k = 1 / std::sqrt(r2);
            x *= k * 0.999;
            y *= k * 0.999;
            r2 = 0.998;
        }
        double z = std::sqrt(1 - r2);
        double rx = 2 * x * z, ry = 2 * y * z, rz = 2 * z * z - 1;  // reflected direction
        SColour wall{0.16f, 0.11f, 0.08f};
        SColour floor{0.06f, 0.04f, 0.03f};
        SColour c = Mix(floor, wall, SmoothStep(-0.5, 0.2, ry));
        double ceiling = SmoothStep(0.5, 1.0, ry);
        c = Mix(c, SColour{0.1f, 0.08f, 0.07f}, ceiling);
        auto lobe = [&](double lx, double ly, double lz, double sharp) {
            double len = std::sqrt(lx * lx + ly * ly + lz * lz);
            double d = (rx * lx + ry * ly + rz * lz) / len;
            return std::pow(std::max(0.0, d), sharp);
        };
        c = Add(c, Scale(SColour{1.0f, 0.72f, 0.38f}, lobe(0.55, 0.5, 0.4, 40.0) * 1.3 + lobe(0.55, 0.5, 0.4, 6) * 0.35));
        c = Add(c, Scale(SColour{0.35f, 0.45f, 0.6f}, lobe(-0.7, 0.35, -0.2, 25.0) * 0.35));
        double grain = 0.9 + 0.2 * TileFbm(u, v, 8, 3, 51);
        c = Scale(c, grain);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b};
        c = Scale(c, brightness);
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

// The gems' mirrors: the same room, tinted through the stone.
SImage BlueGemMap() { return EnvironmentMap(128, {0.45f, 0.65f, 1.6f}, 1.6); }
SImage RedGemMap() { return EnvironmentMap(128, {1.7f, 0.4f, 0.35f}, 1.6); }

// Beaten copper as a sphere map. A point of the map stands for a normal in eye
// space (x right, y up), so bands across y become bands round the bowl that stay
// level while the eye moves, as the reflections in a polished basin do: a bright
// band of the horizon just below the middle, the desk's warm reflection lower
// down, dark room above with the candle's pale-gold spot and a cool window on
// the left. Metal reads by that contrast: a warm dark body and soft, warm
// highlights. The hammer's dents only tilt the mirror: each dent turns the
// reflection a little its own way and hollows it slightly, and neighbouring
// dents blend smoothly into each other, so the bands ripple gently instead of
// breaking into patches.
SImage CopperMap() {
    // dent centres: a jittered grid over the map
    const int cells = 13;
    CGenRandom rng(56);
    struct SDent {
        double x, y, tx, ty;
    };
    std::vector<SDent> dents;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            dents.push_back({-1 + (i + rng.Range(0.2, 0.8)) * 2.0 / cells, -1 + (j + rng.Range(0.2, 0.8)) * 2.0 / cells,
                             rng.Range(-0.05, 0.05), rng.Range(-0.05, 0.05)});
    const double reach = 1.1 / cells;  // how far one dent's tilt carries
    return Paint(128, 3, [&](double u, double v) {
        double x = (u - 0.5) * 2, y = (0.5 - v) * 2;
        // the dents' tilt, a smooth blend of the nearby dents
        double wsum = 0, tx = 0, ty = 0;
        for (const SDent& d : dents) {
            double dx = x - d.x, dy = y - d.y;
            double w = std::exp(-(dx * dx + dy * dy) / (reach * reach));
            if (w < 1e-4) continue;
            wsum += w;
            tx += w * (d.tx - 0.18 * dx);
            ty += w * (d.ty - 0.18 * dy);
        }
        if (wsum > 0) {
            x += tx / wsum;
            y += ty / wsum;
        }
        double k = 0.2 + 0.72 * Bump(y, -0.12, 0.14) + 0.3 * Bump(y, -0.62, 0.16) + 0.16 * Bump(y, 0.38, 0.18);
        // Surfaces that face up (the foot's bell, the top of the rim) take the
        // full light while the wall under the rim takes little of it: the map
        // is dimmer there, so the lit foot and the shaded bowl show the same
        // depth of copper and read as one piece.
        k *= 1 - 0.62 * SmoothStep(0.05, 0.45, y);
        k += 0.25 * Bump(x, -0.55, 0.08) * SmoothStep(-0.5, 0.1, y) * SmoothStep(0.8, 0.4, y);
        // Upright streaks where the wall turns towards the window and the
        // candle: on the rounded wall they stand as long soft highlights down
        // its left and right sides, the way a polished vessel shows its light.
        double side = SmoothStep(-0.75, -0.35, y) * SmoothStep(0.55, 0.15, y);
        k += side * (0.5 * Bump(x, -0.42, 0.07) + 0.22 * Bump(x, -0.28, 0.04) + 0.55 * Bump(x, 0.58, 0.06));
        double r = std::sqrt(x * x + y * y);
        k += 0.15 * SmoothStep(0.8, 1.0, r);
        double candle = std::exp(-(std::pow(x - 0.48, 2) + std::pow(y - 0.46, 2)) / 0.006) * 0.8 +
                        std::exp(-(std::pow(x - 0.48, 2) + std::pow(y - 0.46, 2)) / 0.05) * 0.2;
        SColour deep{0.13f, 0.045f, 0.02f}, metal{0.92f, 0.45f, 0.22f}, warm{1.0f, 0.74f, 0.46f};
        SColour c = k < 0.6 ? Mix(deep, metal, k / 0.6) : Mix(metal, warm, Clamp01((k - 0.6) / 0.4));
        c = Add(c, Scale(warm, candle));
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

// Polished steel as a sphere map, for the dividers' legs. The legs stand
// nearly upright, so what they mirror runs across them: a broad bright bar
// left of the middle, a dark line beside it and a second, narrower bar, over
// a cool mid-grey that lightens upwards, with the candle's spot.
SImage SteelMap() {
    return Paint(128, 3, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (0.5 - v) * 2;
        double k = 0.62 + 0.1 * y + 0.45 * Bump(x, -0.3, 0.22) + 0.3 * Bump(x, 0.55, 0.1) - 0.22 * Bump(x, 0.18, 0.08);
        SColour dark{0.22f, 0.23f, 0.27f}, mid{0.66f, 0.7f, 0.76f}, bright{1.0f, 1.0f, 1.0f};
        SColour c = k < 0.5 ? Mix(dark, mid, Clamp01(k / 0.5)) : Mix(mid, bright, Clamp01((k - 0.5) / 0.45));
        double spot = std::exp(-(std::pow(x - 0.45, 2) + std::pow(y - 0.4, 2)) / 0.01);
        c = Add(c, Scale(SColour{1.0f, 0.9f, 0.7f}, spot));
        c = Scale(c, 0.95 + 0.08 * TileFbm(u, v, 16, 2, 63));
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

// ---- handwriting -------------------------------------------------------------

// Ink laid by a pen on a supersampled grid: strokes are polylines in picture
// pixels; each sample keeps the most ink any stroke gives it, and Coverage()
// averages the samples of a pixel, so every stroke edge is antialiased.
class CInkSheet {
public:
    CInkSheet(int width, int height, int ss) : w(width), h(height), ss(ss), ink(size_t(width) * ss * height * ss, 0.0f) {}

    void Stroke(const std::vector<std::array<double, 2>>& pts, double width, double density) {
        for (size_t i = 0; i + 1 < pts.size(); ++i) Segment(pts[i], pts[i + 1], width, density);
        if (pts.size() == 1) Segment(pts[0], pts[0], width, density);
    }

    double Coverage(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        double acc = 0;
        for (int sy = 0; sy < ss; ++sy)
            for (int sx = 0; sx < ss; ++sx) acc += ink[size_t(y * ss + sy) * size_t(w * ss) + size_t(x * ss + sx)];
        return acc / (ss * ss);
    }

private:
    void Segment(std::array<double, 2> a, std::array<double, 2> b, double width, double density) {
        const double r = width / 2;
        int x0 = std::max(0, int(std::floor((std::min(a[0], b[0]) - r - 1) * ss)));
        int x1 = std::min(w * ss - 1, int(std::ceil((std::max(a[0], b[0]) + r + 1) * ss)));
        int y0 = std::max(0, int(std::floor((std::min(a[1], b[1]) - r - 1) * ss)));
        int y1 = std::min(h * ss - 1, int(std::ceil((std::max(a[1], b[1]) + r + 1) * ss)));
        double dx = b[0] - a[0], dy = b[1] - a[1], len2 = dx * dx + dy * dy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double px = (x + 0.5) / ss - a[0], py = (y + 0.5) / ss - a[1];
                double t = len2 > 0 ? Clamp01((px * dx + py * dy) / len2) : 0;
                double ex = px - t * dx, ey = py - t * dy;
                double d = std::sqrt(ex * ex + ey * ey);
                double k = Clamp01((r - d) * ss + 0.5) * density;
                float& cell = ink[size_t(y) * size_t(w * ss) + size_t(x)];
                cell = std::max(cell, float(k));
            }
    }

    int w, h, ss;
    std::vector<float> ink;
};

// A Catmull-Rom curve through the points, a few steps per span, so the pen
// moves smoothly through every turn of a letter.
std::vector<std::array<double, 2>> Smooth(const std::vector<std::array<double, 2>>& p, int steps = 6) {
    std::vector<std::array<double, 2>> out;
    if (p.size() < 2) return p;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const auto& p0 = p[i == 0 ? 0 : i - 1];
        const auto& p1 = p[i];
        const auto& p2 = p[i + 1];
        const auto& p3 = p[i + 2 < p.size() ? i + 2 : i + 1];
        for (int s = 0; s < steps; ++s) {
            double t = double(s) / steps, t2 = t * t, t3 = t2 * t;
            std::array<double, 2> q;
            for (int c = 0; c < 2; ++c)
                q[size_t(c)] = 0.5 * (2 * p1[size_t(c)] + (-p0[size_t(c)] + p2[size_t(c)]) * t +
                                      (2 * p0[size_t(c)] - 5 * p1[size_t(c)] + 4 * p2[size_t(c)] - p3[size_t(c)]) * t2 +
                                      (-p0[size_t(c)] + 3 * p1[size_t(c)] - 3 * p2[size_t(c)] + p3[size_t(c)]) * t3);
            out.push_back(q);
        }
    }
    out.push_back(p.back());
    return out;
}

// The pen's path through one joined letter, in x-heights from the point where
// the previous letter left off (x to the right, y up from the baseline), and
// how far it moves the pen on. Some letters add a separate mark (a dot or a
// cross-bar), given after the path.
struct SLetterShape {
    double advance;
    std::vector<std::array<double, 2>> path;
    std::vector<std::array<double, 2>> mark;
};

const std::vector<SLetterShape>& LetterShapes() {
    static const std::vector<SLetterShape> shapes = {
        {1.0, {{0.25, 1.0}, {0.32, 0.05}, {0.55, 0.95}, {0.72, 0.05}, {0.95, 0.3}}, {}},                           // n
        {0.9, {{0.15, 1.0}, {0.22, 0.1}, {0.45, 0.15}, {0.62, 1.0}, {0.64, 0.1}, {0.88, 0.3}}, {}},                // u
        {0.85, {{0.6, 0.95}, {0.3, 0.9}, {0.15, 0.3}, {0.4, 0.02}, {0.62, 0.5}, {0.55, 0.98}, {0.84, 0.85}}, {}},  // o
        {0.9, {{0.6, 0.9}, {0.25, 0.8}, {0.18, 0.2}, {0.45, 0.08}, {0.64, 0.95}, {0.62, 0.1}, {0.88, 0.3}}, {}},   // a
        {0.72, {{0.42, 0.5}, {0.58, 0.82}, {0.36, 0.92}, {0.16, 0.45}, {0.32, 0.02}, {0.72, 0.3}}, {}},            // e
        {0.72, {{0.42, 1.5}, {0.52, 2.3}, {0.32, 2.35}, {0.2, 1.3}, {0.24, 0.05}, {0.7, 0.3}}, {}},                // l
        {1.05, {{0.4, 1.5}, {0.5, 2.3}, {0.3, 2.35}, {0.2, 1.2}, {0.24, 0.02}, {0.5, 0.95}, {0.72, 0.05}, {1.0, 0.3}}, {}},  // h
        {0.95, {{0.2, 1.0}, {0.25, 0.1}, {0.5, 0.2}, {0.66, 1.0}, {0.6, -0.6}, {0.4, -1.15}, {0.16, -0.85}, {0.5, -0.15}, {0.92, 0.3}}, {}},  // y
        {0.9, {{0.6, 0.9}, {0.25, 0.8}, {0.2, 0.2}, {0.5, 0.1}, {0.64, 0.95}, {0.6, -0.7}, {0.35, -1.15}, {0.18, -0.8}, {0.88, 0.25}}, {}},   // g
        {0.5, {{0.22, 1.0}, {0.26, 0.05}, {0.5, 0.3}}, {{0.24, 1.55}}},                                             // i
        {0.6, {{0.3, 1.75}, {0.28, 0.05}, {0.58, 0.3}}, {{0.05, 1.05}, {0.6, 1.12}}},                               // t
        {0.75, {{0.16, 1.0}, {0.22, 0.05}, {0.3, 0.7}, {0.52, 0.95}, {0.74, 0.8}}, {}},                            // r
        {0.7, {{0.35, 1.0}, {0.56, 0.5}, {0.42, 0.04}, {0.12, 0.18}, {0.7, 0.3}}, {}},                             // s
        {1.0, {{0.2, 1.0}, {0.22, 0.05}, {0.35, 0.85}, {0.48, 0.05}, {0.64, 0.9}, {0.75, 0.08}, {1.0, 0.3}}, {}},  // m-ish
        {0.95, {{0.6, 0.9}, {0.25, 0.8}, {0.2, 0.2}, {0.5, 0.1}, {0.7, 2.2}, {0.62, 0.1}, {0.92, 0.3}}, {}},       // d
    };
    return shapes;
}

// How often each letter comes: rounded letters and minims most, tall and
// long letters now and then, as in a written hand.
int PickLetter(CGenRandom& rng) {
    static const int weights[] = {10, 6, 9, 9, 11, 5, 4, 3, 3, 6, 5, 6, 5, 4, 4};
    int total = 0;
    for (int w : weights) total += w;
    int pick = rng.Int(total);
    for (int i = 0;; ++i) {
        if (pick < weights[i]) return i;
        pick -= weights[i];
    }
}

// A hand that writes onto an ink sheet: lines of joined words with a slant,
// a little unsteady, in picture pixels.
struct SHand {
    CInkSheet& sheet;
    CGenRandom& rng;
    double slant = 0.28, pen = 0.62;

    // Writes one word at (x, baseline), `height` pixels to the x-height and
    // letters `stretch` times as wide as usual; returns where the word ends.
    double Word(double x, double baseline, double height, double stretch, int letters, double density) {
        std::vector<std::array<double, 2>> pts;
        std::vector<std::vector<std::array<double, 2>>> marks;
        auto put = [&](double lx, double ly) {
            ly += rng.Range(-0.05, 0.05);
            return std::array<double, 2>{x + (lx + slant * ly) * height * stretch, baseline - ly * height};
        };
        double at = 0;
        pts.push_back(put(at - 0.15, 0.05));
        const double sag = rng.Range(-0.08, 0.08);  // words ride a little off the line
        for (int i = 0; i < letters; ++i) {
            const SLetterShape& s = LetterShapes()[size_t(PickLetter(rng))];
            double wide = rng.Range(0.9, 1.12);
            for (const auto& p : s.path) pts.push_back(put(at + p[0] * wide, p[1] + sag));
            if (!s.mark.empty()) {
                std::vector<std::array<double, 2>> m;
                for (const auto& p : s.mark) m.push_back(put(at + p[0] * wide, p[1] + sag));
                marks.push_back(m);
            }
            at += s.advance * wide;
        }
        sheet.Stroke(Smooth(pts), pen, density);
        for (const auto& m : marks) sheet.Stroke(m, pen * (m.size() > 1 ? 0.9 : 1.4), density);
        return x + at * height * stretch;
    }

    // Fills a line from `left` to about `right` with words; `last` lines of a
    // paragraph stop short.
    void Line(double left, double right, double baseline, double height, double stretch, bool last) {
        double x = left + rng.Range(0.0, 0.6);
        double end = last ? left + (right - left) * rng.Range(0.3, 0.7) : right;
        while (true) {
            int letters = 1 + rng.Int(3) + rng.Int(4) + (rng.Unit() < 0.3 ? rng.Int(4) : 0);
            double guess = letters * 0.85 * height * stretch;
            if (x + guess > end + height) break;
            x = Word(x, baseline, height, stretch, letters, rng.Range(0.78, 1.0));
            x += height * stretch * rng.Range(0.9, 1.4);
        }
    }

    // An open ring of points, for circles and the like.
    void Ring(double cx, double cy, double r, double width, double density) {
        std::vector<std::array<double, 2>> pts;
        for (int i = 0; i <= 72; ++i) {
            double a = 2 * PI * i / 72.0;
            pts.push_back({cx + r * std::cos(a) * (1 + 0.01 * std::sin(a * 3)), cy + r * std::sin(a)});
        }
        sheet.Stroke(pts, width, density);
    }
};

// ---- scene materials -------------------------------------------------------

// The desk top, once over: ten planks running along u, each with its own tone,
// long grain lines that drift gently along the board, fine fibres, dark seams
// between the planks and a butt joint here and there; warmer and lighter round
// the candle (u 0.825, v 0.5), whose light the fixed scene light does not give.
// How much light the desk keeps at (x, y) under the baked shadows.
double DeskShade(double x, double y) {
    double cx, cy;
    CandleOnDesk(cx, cy);
    double keep = 1;
    for (const SDeskShadow& s : DeskShadows()) {
        // distance from the footprint, in its own frame
        auto outside = [&](double px, double py) {
            double dx = px - s.x, dy = py - s.y;
            double c = std::cos(s.turn), sn = std::sin(s.turn);
            double along = std::fabs(dx * c + dy * sn) - s.halfLong, across = std::fabs(-dx * sn + dy * c) - s.halfShort;
            double ox = std::max(along, 0.0), oy = std::max(across, 0.0);
            return std::max(0.0, std::sqrt(ox * ox + oy * oy) + std::min(std::max(along, across), 0.0) - s.round);
        };
        // the soft part lies away from the candle's flame
        double lx = s.x - cx, ly = s.y - cy, ll = std::sqrt(lx * lx + ly * ly);
        double sx = ll > 1e-6 ? lx / ll * s.lean : 0, sy = ll > 1e-6 ? ly / ll * s.lean : 0;
        double rim = outside(x, y), cast = outside(x - sx, y - sy);
        double dark = 0.6 * std::exp(-rim / s.contact) + 0.5 * std::exp(-std::pow(cast / s.soft, 2));
        keep *= 1 - s.strength * std::min(1.0, dark);
    }
    return keep;
}

// How much of the candle's and the bowl's light reaches the wood at (x, y): a
// broad warm pool over everything that stands on the desk, brightest round the
// candle, which sinks into darkness over the last few units before the desk's
// back and sides, so from above the outline melts into the night instead of
// ending in a hard line. The front, where the eye is, keeps a share of the
// light to within a unit or two of its edge (and so do the sides' front ends),
// so from low down the near corner still reads as the lit board and the dark
// beyond it as the room. The desk's sides show the picture's outermost texels
// next to them, and so are as dark or as lit as the top's edge there.
double DeskLight(double x, double y) {
    auto pool = [&](double cx, double cy, double rx, double ry) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return std::exp(-(dx * dx + dy * dy));
    };
    double light = std::max(1.2 * pool(7.5, -0.5, 8.5, 8.0), 1.3 * pool(-2.0, 1.5, 19.0, 17.0));
    const double front = SmoothStep(-4.0, -12.0, y);
    double edge = 15 - std::max(std::fabs(x), std::fabs(y));
    double fade = SmoothStep(0.0, 4.0 - 2.5 * front, edge);
    double floor = 0.12 + 0.55 * front;
    return (0.16 + 1.0 * light + 0.5 * front) * (floor + (1 - floor) * fade * fade);
}

// The desk's rounded edge, all the way round: just inside it the shadow of a
// moulding, and on the edge itself only the wood, dimmed with the light, so
// the desk ends as a solid board sinking into the night rather than a drawn
// line. `edge` is the distance from the nearest side.
SColour DeskRim(SColour wood, double edge) {
    double groove = std::exp(-std::pow((edge - 0.45) / 0.16, 2));
    return Scale(wood, 1 - 0.5 * groove);
}

SImage OldWood() {
    const int planks = 10;
    CGenRandom rng(66);
    struct SPlank {
        double tone, phase, joint, lines;
    };
    std::vector<SPlank> info;
    for (int i = 0; i < planks; ++i) info.push_back({rng.Range(-1, 1), rng.Unit(), rng.Unit(), rng.Range(5, 9)});
    return Paint(256, 3, [&](double u, double v) {
        int plank = std::min(planks - 1, int(v * planks));
        double pv = v * planks - plank;
        const SPlank& pl = info[size_t(plank)];
        // grain: lines across the plank, bending slowly along it
        double drift = 0.45 * (TileNoise(u, pv * 0.3 + plank, 3, 61) - 0.5) + 0.12 * (TileNoise(u, pv + plank, 11, 62) - 0.5);
        double g = 0.5 + 0.5 * std::sin((pv * pl.lines + drift * 4 + pl.phase) * PI * 2);
        double late = std::pow(g, 6.0);  // the dark late-wood lines are thin
        double fibre = TileNoise(u, v * 24, 6, 63 + plank);
        double fleck = TileNoise(u, v * 16, 40, 64);
        SColour dark{0.2f, 0.11f, 0.055f}, light{0.46f, 0.28f, 0.15f};
        double t = 0.55 + 0.12 * pl.tone + 0.2 * (fibre - 0.5) + 0.1 * (fleck - 0.5) - 0.32 * late;
        SColour c = Mix(dark, light, Clamp01(t));
        // seams between planks and the plank ends
        double seam = SmoothStep(0.0, 0.035, pv) * SmoothStep(1.0, 0.965, pv);
        double du = std::fabs(u - pl.joint);
        du = std::min(du, 1 - du);
        double joint = SmoothStep(0.0, 0.005, du);
        c = Scale(c, (0.35 + 0.65 * seam * joint) * (0.88 + 0.24 * TileFbm(u, v, 3, 3, 65)));
        // soft shadows where things stand on the desk; the picture covers the
        // desk top once, x = 30 u - 15 and y = 15 - 30 v (its first row is the back)
        c = Scale(c, DeskShade(30 * u - 15, 15 - 30 * v));
        // the candle's pool of warm light
        double cx = (u - 0.825) / 0.22, cy = (v - 0.5) / 0.22;
        double glow = std::exp(-(cx * cx + cy * cy));
        c = {float(c.r * (1 + 1.3 * glow)), float(c.g * (1 + 0.75 * glow)), float(c.b * (1 + 0.25 * glow))};
        const double x = 30 * u - 15, y = 15 - 30 * v;
        c = Scale(c, DeskLight(x, y));
        c = DeskRim(c, 15 - std::max(std::fabs(x), std::fabs(y)));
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

// Leather cover with a gilt frame and gilt bands across the spine strip
// (the left eighth of the picture, where the spine's coordinates fall).
SImage BookCover(SColour leather, uint32_t seed) {
    return Paint(256, 3, [=](double u, double v) {
        double grain = TileFbm(u, v, 16, 3, seed);
        double scuff = SmoothStep(0.55, 0.75, TileFbm(u, v, 4, 3, seed + 1));
        SColour c = Scale(leather, 0.75 + 0.4 * grain);
        c = Mix(c, Scale(leather, 0.45), scuff * 0.6);
        SColour gold{0.85f, 0.66f, 0.28f};
        double g = 0;
        if (u < 0.125) {
            double sv = std::fmod(v * 6, 1.0);
            if (std::fabs(sv - 0.5) < 0.04 || std::fabs(sv - 0.62) < 0.015 || std::fabs(sv - 0.38) < 0.015) g = 1;
            if (u < 0.01 || u > 0.115) c = Scale(c, 0.6);
        } else {
            double cu = (u - 0.125) / 0.875;
            auto frame = [&](double inset, double w) {
                double du = std::min(std::fabs(cu - inset), std::fabs(cu - (1 - inset)));
                double dv = std::min(std::fabs(v - inset), std::fabs(v - (1 - inset)));
                bool inU = cu > inset - w && cu < 1 - inset + w, inV = v > inset - w && v < 1 - inset + w;
                return ((du < w && inV) || (dv < w && inU)) ? 1.0 : 0.0;
            };
            g = std::max(frame(0.08, 0.012), frame(0.11, 0.005));
            double cx = cu - 0.5, cy = v - 0.5;
            double lozenge = std::fabs(cx) / 0.16 + std::fabs(cy) / 0.22;
            if (std::fabs(lozenge - 1) < 0.05 || lozenge < 0.2) g = 1;
        }
        if (g > 0) c = Mix(c, Scale(gold, 0.8 + 0.3 * grain), 0.9);
        return c;
    });
}

SImage RedBookCover() { return BookCover({0.42f, 0.12f, 0.08f}, 131); }
SImage GreenBookCover() { return BookCover({0.12f, 0.24f, 0.16f}, 141); }

// Top half: the open book's two pages, written in a brown-black hand with a
// red-brown initial and a ringed figure; bottom half: the page edges of a
// closed block (fine lines along u). The left page's boxed title (u 0.08 ..
// 0.4, v 0.05 .. 0.14) is also the ink bottle's label, so its two lines are
// written wide and low: wrapped round the bottle they stand upright.
SImage BookPages() {
    const int size = 256, half = 128, ss = 4;
    CInkSheet ink(size, half, ss), red(size, half, ss);
    CGenRandom rng(94);
    SHand hand{ink, rng};
    SHand rubric{red, rng};
    // the left page (the fore edge at x 0, the gutter at x 128)
    const double frameL = 21.5, frameR = 101.5, frameT = 14.2, frameB = 35.2;
    hand.pen = 0.5;
    hand.sheet.Stroke({{frameL, frameT}, {frameR, frameT}, {frameR, frameB}, {frameL, frameB}, {frameL, frameT}}, 0.55, 0.9);
    hand.sheet.Stroke({{frameL + 1.6, frameT + 1.5}, {frameR - 1.6, frameT + 1.5}, {frameR - 1.6, frameB - 1.5},
                       {frameL + 1.6, frameB - 1.5}, {frameL + 1.6, frameT + 1.5}},
                      0.4, 0.7);
    hand.pen = 0.8;
    double x = hand.Word(31, 25, 3.0, 1.9, 5, 1.0);
    hand.Word(x + 5, 25, 3.0, 1.9, 3, 1.0);
    hand.pen = 0.6;
    hand.Line(27, 95, 31.8, 2.0, 1.7, false);
    // a red initial three lines tall, then the text beside and below it
    rubric.pen = 1.3;
    rubric.sheet.Stroke(Smooth({{22, 43}, {17, 41}, {15, 45}, {19, 49}, {23, 53}, {21, 58}, {15, 57}}), 1.5, 0.95);
    rubric.pen = 0.5;
    rubric.sheet.Stroke({{12.5, 39}, {26, 39}, {26, 59}, {12.5, 59}, {12.5, 39}}, 0.5, 0.8);
    rubric.Ring(19.2, 49.5, 2.0, 0.4, 0.6);
    hand.pen = 0.8;
    for (int i = 0; i < 7; ++i) {
        double base = 46 + 10.8 * i;
        hand.Line(i < 2 ? 29 : 13, 114, base, 3.0, 1.1, i == 3 || i == 6);
    }
    // the right page: a heading, a paragraph, and a ringed figure with signs
    // between its rings, the text running on beside it
    hand.pen = 0.95;
    x = hand.Word(156, 21, 3.6, 1.3, 5, 1.0);
    hand.Word(x + 5, 21, 3.6, 1.3, 4, 1.0);
    hand.pen = 0.8;
    for (int i = 0; i < 4; ++i) hand.Line(142, 242, 35 + 10.8 * i, 3.0, 1.1, i == 3);
    const double cx = 169, cy = 96, r = 17;
    rubric.Ring(cx, cy, r, 0.65, 0.95);
    rubric.Ring(cx, cy, r - 4, 0.5, 0.9);
    std::vector<std::array<double, 2>> star;
    for (int i = 0; i <= 5; ++i) {
        double a = -PI / 2 + i * 4 * PI / 5;
        star.push_back({cx + (r - 4) * std::cos(a), cy + (r - 4) * std::sin(a)});
    }
    hand.sheet.Stroke(star, 0.5, 0.9);
    for (int i = 0; i < 7; ++i) {
        double a = -PI / 2 + i * 2 * PI / 7 + 0.3;
        double sx = cx + (r - 2) * std::cos(a), sy = cy + (r - 2) * std::sin(a);
        hand.pen = 0.45;
        hand.Word(sx - 1.2, sy + 0.9, 1.4, 1.0, 1, 0.9);
    }
    hand.Ring(cx, cy, 1.0, 0.5, 0.9);
    hand.pen = 0.8;
    for (int i = 0; i < 4; ++i) hand.Line(192, 242, 84 + 10.4 * i, 3.0, 1.1, i == 3);
    return Paint(size, 3, [&](double u, double v) {
        SColour paper{0.86f, 0.8f, 0.64f};
        double age = TileFbm(u, v, 4, 4, 91);
        SColour c = Mix(paper, SColour{0.7f, 0.58f, 0.38f}, SmoothStep(0.5, 0.8, age) * 0.6);
        if (v < 0.5) {
            // foxing: small brown spots, and the paper browner towards the edges
            double fox = SmoothStep(0.72, 0.8, TileFbm(u, v, 24, 2, 95));
            c = Mix(c, SColour{0.62f, 0.45f, 0.27f}, fox * 0.3);
            double pu = std::fmod(u, 0.5) / 0.5, pv = v / 0.5;
            double rim = std::min(std::min(pu, 1 - pu), std::min(pv, 1 - pv));
            c = Scale(c, 0.86 + 0.14 * SmoothStep(0.0, 0.08, rim));
            int px = std::min(size - 1, int(u * size)), py = std::min(half - 1, int(v * size));
            double k = ink.Coverage(px, py), kr = red.Coverage(px, py);
            double flow = 0.85 + 0.3 * TileFbm(u, v, 16, 2, 96);
            c = Mix(c, SColour{0.17f, 0.1f, 0.05f}, Clamp01(k * flow));
            c = Mix(c, SColour{0.52f, 0.15f, 0.07f}, Clamp01(kr * flow));
            double gutter = std::exp(-std::pow((u - 0.5) / 0.04, 2));
            c = Scale(c, 1 - 0.35 * gutter);
        } else {
            // Clean, light paper: only a little of the age shows on the edges,
            // the leaves show as fine lines, and the block darkens where it
            // meets the boards at the top and bottom.
            c = Mix(SColour{0.95f, 0.9f, 0.76f}, c, 0.35);
            double lines = TileNoise(0.3, v * 8, 128, 93);
            c = Scale(c, 0.82 + 0.18 * lines);
            c = Scale(c, 0.9 + 0.1 * std::sin(v * 600));
            double edge = std::min(v - 0.5, 1 - v) / 0.5;  // 0 at the boards, 0.5 in the middle
            c = Scale(c, 0.6 + 0.4 * SmoothStep(0.0, 0.12, edge));
        }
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
        return c;
    });
}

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
// small, uneven zigzags either side of it.
std::vector<std::array<double, 2>> Suture(const std::vector<std::array<double, 2>>& through, double amp, CGenRandom& rng) {
    std::vector<std::array<double, 2>> out;
    const double step = 0.0045;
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

// Old bone. The skull's u runs from its face (0.1) round its sides to the
// back (about 0.6), v from its crown (0.5) down to the desk (1). Ivory with
// a grain, fine dark pores, yellow-brown stains that gather low on the head
// and round the cavities, and the sutures between the plates: the coronal
// across the crown behind the brow, the sagittal along the top, the
// lambdoid round the back and the squamous arc over the ear, as faint dark
// hairlines seen only close up. The right edge darkens to near black for
// the sockets, nose and mouth (their walls sit at u = 0.97).
SImage Bone() {
    CGenRandom rng(113);
    std::vector<std::vector<std::array<double, 2>>> sutures = {
        Suture({{0.322, 0.522}, {0.328, 0.6}, {0.345, 0.69}}, 0.0055, rng),                  // coronal
        Suture({{0.322, 0.524}, {0.4, 0.529}, {0.472, 0.535}}, 0.005, rng),                  // sagittal
        Suture({{0.472, 0.533}, {0.48, 0.62}, {0.52, 0.745}}, 0.0065, rng),                  // lambdoid
        Suture({{0.352, 0.715}, {0.42, 0.698}, {0.49, 0.712}, {0.515, 0.74}}, 0.003, rng)};  // squamous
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
                    SColour bone{0.93f, 0.88f, 0.72f}, stain{0.7f, 0.58f, 0.38f}, grime{0.36f, 0.27f, 0.17f};
                    SColour c = Mix(bone, stain, 0.55 * SmoothStep(0.45, 0.75, n));
                    c = Scale(c, 0.96 + 0.08 * fine);
                    // pores: tiny dark pits scattered over the bone
                    double pore = SmoothStep(0.74, 0.82, TileNoise(u, v, 96, 114)) * SmoothStep(0.5, 0.65, TileNoise(u, v, 12, 115));
                    c = Scale(c, 1 - 0.12 * pore);
                    // stains gather low on the head, where it has lain, and at
                    // the rims of the cavities
                    double low = SmoothStep(0.8, 0.98, v) * (0.6 + 0.4 * n);
                    double rims = SmoothStep(0.72, 0.84, u) * (0.5 + 0.5 * n);
                    c = Mix(c, grime, Clamp01(0.55 * low + 0.6 * rims));
                    // the sutures: faint dark hairlines, no groove
                    double d = 1e9;
                    for (const auto& s : sutures) d = std::min(d, PolylineDistance(s, u, v));
                    c = Mix(c, grime, SmoothStep(0.0042, 0.0012, d) * (0.16 + 0.08 * fine));
                    double dark = SmoothStep(0.84, 0.93, u);
                    c = Mix(c, SColour{0.05f, 0.03f, 0.02f}, dark);
                    if (u > 0.9 && v < 0.5) c = Scale(SColour{0.97f, 0.94f, 0.82f}, 0.97 + 0.06 * fine);  // teeth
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
        // a white flight feather: barbs with grey furrows between them, the
        // edges a little darker, and an ivory rachis that stands out down the middle
        SColour white{1.0f, 1.0f, 0.97f}, grey{0.66f, 0.64f, 0.62f}, shaft{0.8f, 0.7f, 0.47f};
        SColour c = Mix(grey, white, 0.45 + 0.55 * barb);
        c = Scale(c, 1 - 0.2 * SmoothStep(0.38, 0.5, d));
        if (v > 0.7) c = Mix(c, SColour{0.25f, 0.22f, 0.22f}, SmoothStep(0.7, 1.0, v) * 0.8);
        if (d < 0.05) c = shaft;
        return c;
    });
}

// Black glass and wick: near black with a faint blue-green, two pale
// reflections running up it (the bottle's u goes round it) so it reads as glass.
SImage Black() {
    return Paint(64, 3, [](double u, double v) {
        double n = TileFbm(u, v, 4, 3, 121);
        // u 0.6 faces the front left, where the eye and the light mostly are
        double gloss = std::exp(-std::pow((u - 0.6) / 0.03, 2)) * 0.8 + std::exp(-std::pow((u - 0.67) / 0.012, 2)) * 0.4 +
                       std::exp(-std::pow((u - 0.9) / 0.04, 2)) * 0.25;
        double k = 0.05 + 0.04 * n;
        return SColour{float(Clamp01(k * 0.8 + gloss * 0.9)), float(Clamp01(k * 1.05 + gloss * 0.95)),
                       float(Clamp01(k * 1.15 + gloss))};
    });
}

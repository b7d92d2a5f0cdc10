// The effects' sprites: sparkle, bubble, flare, smoke and the apparition's skull.
#include "assets/gen/textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/gen/noise.h"
#include "assets/gen/texture_paint.h"

// A sparkle: a bright round point in a soft glow, with a short four-pointed
// twinkle through it; all of it fades to black well inside the square, so the
// small quads the sparkles are drawn on never show their edges.
SImage Sparkle() {
    return Paint(64, 1, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (v - 0.5) * 2, r2 = x * x + y * y, r = std::sqrt(r2);
        double core = std::exp(-r2 * 30.0);
        double halo = std::exp(-r2 * 7.0) * 0.4;
        double star = (std::exp(-std::fabs(x) * 28.0) * std::exp(-y * y * 9.0) +
                       std::exp(-std::fabs(y) * 28.0) * std::exp(-x * x * 9.0)) *
                      0.35;
        double edge = SmoothStep(0.85, 0.55, r);
        return Grey(Clamp01((core + halo + star) * edge));
    });
}

// A bubble, and the liquid's surface as a sphere map: the rippling surface
// looks this picture up by its normals, the rising bubbles show it whole.
// Rippled, the surface's samples spread over the outer part, and where a wave
// is seen edge-on the samples of neighbouring points fall far apart and the
// triangle between them sweeps across the middle. So the whole picture glows
// teal: a broad bright band with its peak just inside the edge and a middle
// only somewhat dimmer, so the ripples move smooth brighter and dimmer bands
// over a surface that always shines. A bubble shows the band as its bright rim
// round the dimmer middle, with a small catch-light; a faint violet tint on
// one side. Bubbles are added to the frame, so the picture is black outside
// the circle that fits its square and a bubble is round, not a small bright
// square.
//
// Lying still, the surface reflects only a thin strip along the picture's top
// edge: from an eye at elevation e the disc's middle finds the top at cos e of the
// radius (0.98 for the first frame's eye, 0.83 for the highest), and its left
// and right ends find x -0.31 and 0.32, a texel or two lower. Every point of
// one column of the disc, from its far edge to its near one, finds nearly the
// same texel, so whatever this strip holds shows on the still liquid as
// streaks running towards the eye, as reflections do on water. The strip
// holds the first frame's liquid: deep, dark teal at the two sides where the
// bowl's wall is, a broad glossy sheen rising towards the candle's side, a
// cool glint of the moon left of the middle and the candle's warm glint right
// of it. There alone the colour reaches on to the circle; it fades out beyond
// the disc's ends.
namespace {

SColour StillLiquid(double x) {
    const SColour deep = {0.04f, 0.26f, 0.3f}, sheen = {0.3f, 0.95f, 0.86f};
    double gloss = std::exp(-std::pow((x - 0.08) / 0.2, 2));
    // the wall's side of the liquid stays deep, more so on the side away from the light
    double side = SmoothStep(0.17, 0.32, x < 0 ? -x * 1.1 : x);
    SColour c = Mix(deep, sheen, gloss * (1 - 0.8 * side));
    double moon = std::exp(-std::pow((x + 0.14) / 0.032, 2));
    double candle = std::exp(-std::pow((x - 0.2) / 0.05, 2));
    c = Add(c, Scale(SColour{0.75f, 0.88f, 1.0f}, 0.55 * moon));
    c = Mix(c, SColour{1.0f, 0.86f, 0.55f}, candle);
    return c;
}

}  // namespace

SImage Bubble() {
    return Paint(64, 3, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (v - 0.5) * 2, r = std::sqrt(x * x + y * y);
        double peak = Bump(r, 0.86, 0.1);
        // a dimmer trough inside the band gives the waves seen from above their depth
        double trough = Bump(r, 0.62, 0.12);
        double light = (0.72 + 0.28 * SmoothStep(0.15, 0.7, r)) * (0.78 + 0.22 * peak) * (1 - 0.4 * trough);
        double a = std::atan2(y, x);
        // gentle slow swells across the band
        light *= 0.92 + 0.08 * std::cos(3 * a + 4 * r);
        double hx = x + 0.32, hy = y + 0.34;
        double highlight = std::exp(-(hx * hx + hy * hy) * 40.0) * 0.7;
        SColour tint = Mix(SColour{0.12f, 0.68f, 0.72f}, SColour{0.22f, 0.95f, 0.78f}, SmoothStep(0.3, 0.85, r));
        tint = Mix(tint, SColour{0.6f, 0.55f, 0.95f}, 0.25 * SmoothStep(0.5, 1.1, x - y));
        SColour glint = Scale(SColour{0.55f, 1.0f, 0.95f}, 0.3 * peak);
        SColour c = Add(Add(Scale(tint, light), glint), Grey(highlight));
        // the still liquid's strip along the top, blended in over the band
        double calm = SmoothStep(-0.8, -0.9, y) * SmoothStep(0.44, 0.36, std::fabs(x));
        c = Mix(c, StillLiquid(x), calm);
        double edge = std::max(SmoothStep(0.99, 0.92, r), calm * SmoothStep(1.07, 1.045, r));
        c = Scale(c, edge);
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

// The glow over the candle's flame, centred on the flame point just over the
// wick's tip. It is added to the frame faintly, at a fixed size on the screen,
// and on the first frame, before any of the flame's particles has risen, it
// is the whole flame, seen against the lit books behind the candle: so it
// carries a flame of its own, a crisp teardrop at full strength, about the
// size the particles' flame has from the usual distance, its round foot on
// the wick and its tip a third of the picture's height up, with a near-white
// heart low in it and a warm edge and tip. Round it only a little halo, just
// enough to light the candle's top, fading to nothing well inside the square,
// so the teardrop stands out from the books instead of dissolving in a haze.
// Once the particles burn, their flame covers the teardrop, which only
// whitens its heart; the teardrop stops below where their flame fades, so
// there is neither a second flame nor a bright cap above theirs.
// The colour follows the brightness alone, white where brightest and warmer
// as it dims, and no channel reaches full, so no ring round the flame shifts
// its hue where a channel was cut off.
SImage Flare() {
    return Paint(128, 3, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (v - 0.5) * 2, r2 = x * x + y * y, r = std::sqrt(r2);
        // up is -y in the picture
        double up = -y;
        // the teardrop: round at its foot a little under the flame point,
        // widest low down, drawn out to a point; its edge about two texels soft
        const double foot = -0.06, tip = 0.33, widest = 0.078;
        double body = 0, heart = 0;
        double along = (up - foot) / (tip - foot);  // 0 at its foot, 1 at its tip
        if (along > 0 && along < 1) {
            double half = widest * std::pow(std::sin(PI * std::sqrt(along)), 0.8);
            body = SmoothStep(0.016, -0.014, std::fabs(x) - half);
            double inner = std::fabs(x) / std::max(half, 1e-3);
            heart = SmoothStep(0.75, 0.3, inner) * SmoothStep(0.02, 0.15, along) * SmoothStep(0.7, 0.35, along);
        }
        double flame = body * (0.78 - 0.3 * SmoothStep(0.45, 1.0, along) + 0.22 * heart);
        double halo = 0.2 * std::exp(-r2 * 16.0) + 0.07 * std::exp(-r2 * 5.0);
        double light = std::max(flame, halo) * SmoothStep(0.95, 0.35, r);
        SColour hue = Mix(SColour{0.98f, 0.56f, 0.12f}, SColour{0.98f, 0.93f, 0.52f}, SmoothStep(0.5, 0.98, light));
        return Scale(hue, 0.985 * light);
    });
}

// One puff of smoke or vapour: a soft round bell of density, centred in the
// quad and falling smoothly to nothing well inside its edge, its outline only
// gently pushed about by a slow warp so it is never a disc, and inside it a
// faint, broad billowing, so many overlapping puffs sum to smooth vapour.
// The density keeps its middle at the quad's centre: the candle's flame
// particles rise straight up one above the other, and puffs whose weight sat
// off to one side drew them as a row of embers drifting sideways; centred,
// they join into one tapering flame. A little taller than it is wide, for
// the same reason. Faint at its densest: the bowl's vapour is many puffs
// deep, each in a colour of its own, and thin puffs blend those colours into
// a soft tinted vapour instead of a patchwork.
SImage Smoke() {
    return Paint(128, 1, [](double u, double v) {
        double wx = TileFbm(u, v, 2, 3, 73) - 0.5, wy = TileFbm(u, v, 2, 3, 74) - 0.5;
        double cx = (u - 0.5) * 2, cy = (v - 0.5) * 2, r = std::sqrt(cx * cx + cy * cy);
        // the warp grows from nothing at the middle towards the outline
        double reach = 0.3 * SmoothStep(0.0, 0.6, r);
        double x = cx + reach * wx, y = cy + reach * wy;
        double bell = std::exp(-std::pow(x / 0.44, 2) - std::pow(y / 0.56, 2)) * SmoothStep(0.95, 0.6, r);
        double billow = TileFbm(u + 0.3 * wy, v - 0.3 * wx, 3, 3, 75, 0.5);
        double density = 0.3 * bell * (0.7 + 0.5 * SmoothStep(0.25, 0.75, billow));
        return Grey(Clamp01(density));
    });
}

namespace {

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

}  // namespace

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

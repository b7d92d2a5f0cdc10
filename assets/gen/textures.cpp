#include "assets/gen/textures.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include "assets/gen/noise.h"
#include "assets/gen/rng.h"

namespace {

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

SImage Bubble() {
    return Paint(64, 3, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (v - 0.5) * 2, r = std::sqrt(x * x + y * y);
        double ring = std::exp(-std::pow((r - 0.78) / 0.09, 2.0));
        double fill = SmoothStep(0.85, 0.55, r) * 0.16;
        double hx = x + 0.32, hy = y + 0.34;
        double highlight = std::exp(-(hx * hx + hy * hy) * 30.0) * 0.9;
        double edge = SmoothStep(1.0, 0.9, r);
        SColour tint{0.55f, 0.85f, 0.8f};
        SColour c = Add(Scale(tint, (ring * 0.85 + fill) * edge), Grey(highlight));
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

SImage Flare() {
    return Paint(128, 3, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (v - 0.5) * 2, r2 = x * x + y * y, r = std::sqrt(r2);
        double a = std::atan2(y, x);
        double core = std::exp(-r2 * 30.0);
        double glow = std::exp(-r2 * 5.0) * 0.55;
        double streaks = 0;
        const double angles[] = {0.0, PI / 2, 0.6, 2.35};
        const double widths[] = {0.015, 0.02, 0.01, 0.012};
        for (int i = 0; i < 4; ++i) {
            double d = std::fabs(std::sin(a - angles[i])) * r;
            streaks += std::exp(-d / widths[i]) * std::exp(-r * 2.2) * (i < 2 ? 0.7 : 0.35);
        }
        double edge = SmoothStep(1.0, 0.7, r);
        double k = (core + glow + streaks) * edge;
        SColour warm{1.0f, 0.78f, 0.45f};
        SColour c = Add(Scale(warm, k), Grey(core * 0.5));
        return SColour{float(Clamp01(c.r)), float(Clamp01(c.g)), float(Clamp01(c.b))};
    });
}

SImage Smoke() {
    return Paint(128, 1, [](double u, double v) {
        double x = (u - 0.5) * 2, y = (v - 0.5) * 2, r = std::sqrt(x * x + y * y);
        double n = TileFbm(u, v, 4, 4, 71);
        double wobble = r + (n - 0.5) * 0.45;
        double puff = SmoothStep(0.95, 0.15, wobble);
        double detail = 0.55 + 0.45 * TileFbm(u, v, 8, 3, 72);
        return Grey(Clamp01(puff * detail * 1.1));
    });
}

// A skull seen from the front as a soft mask: opaque bone, clear eye holes,
// nose and the gaps between the teeth; picture v grows downwards.
double SkullMask(double x, double y) {
    auto ell = [](double px, double py, double cx, double cy, double rx, double ry) {
        double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return std::sqrt(dx * dx + dy * dy);
    };
    double inside = 0;
    double cranium = ell(x, y, 0, -0.2, 0.78, 0.72);
    double face = ell(x, y, 0, 0.25, 0.58, 0.5);
    double jaw = ell(x, y, 0, 0.6, 0.38, 0.28);
    double d = std::min(cranium, std::min(face, jaw));
    inside = SmoothStep(1.03, 0.97, d);
    double eyes = std::min(ell(x, y, -0.28, 0.12, 0.2, 0.17), ell(x, y, 0.28, 0.12, 0.2, 0.17));
    inside *= SmoothStep(0.9, 1.05, eyes);
    // the nose: an inverted heart of two small ellipses
    double nose = std::min(ell(x, y, -0.06, 0.42, 0.07, 0.11), ell(x, y, 0.06, 0.42, 0.07, 0.11));
    inside *= SmoothStep(0.85, 1.05, nose);
    // the line between the teeth rows and the gaps between the teeth
    if (y > 0.6 && y < 0.8 && std::fabs(x) < 0.3) {
        double gap = std::fabs(std::fmod(x + 1.0, 0.1) - 0.05);
        double row = std::fabs(y - 0.69);
        if (gap < 0.012 || row < 0.015) inside *= 0.0;
    }
    return inside;
}

SImage SkullSilhouette() {
    SImage img(64, 64, 1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double acc = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    double u = (x + (sx + 0.5) / 4) / 64.0, v = (y + (sy + 0.5) / 4) / 64.0;
                    acc += SkullMask((u - 0.5) * 2.15, (v - 0.5) * 2.15 + 0.05);
                }
            img.At(x, y)[0] = float(acc / 16.0);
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
        double x = (u - 0.5) * 2.3, y = (v - 0.5) * 2.3, r = std::sqrt(x * x + y * y);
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

// Conifers and round crowns along a horizontally repeating ridge; alpha 0 above.
SImage Forest() {
    const int size = 256;
    CGenRandom rng(41);
    std::vector<double> height(size, 0.0);
    for (int x = 0; x < size; ++x) height[x] = 0.25 + 0.08 * TileNoise(x / double(size), 0.3, 3, 42);
    for (int t = 0; t < 46; ++t) {
        double cx = rng.Range(0, size), h = rng.Range(0.35, 0.82), w = rng.Range(7, 18) * (h + 0.3);
        bool round = rng.Unit() < 0.3;
        for (int dx = -40; dx <= 40; ++dx) {
            int x = ((int(std::floor(cx)) + dx) % size + size) % size;
            double d = std::fabs(dx + std::floor(cx) - cx) / w;
            if (d > 1) continue;
            double top = round ? h * std::sqrt(1 - d * d) * 0.85 + h * 0.1 : h * (1 - d);
            // ragged conifer tiers
            if (!round) top -= 0.03 * std::fabs(std::sin(d * 18.0 + cx));
            height[x] = std::max(height[x], top);
        }
    }
    SImage img(size, size, 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double up = 1.0 - (y + 0.5) / size;  // 0 at the bottom row, 1 at the top
            double edge = SmoothStep(height[x] + 0.006, height[x] - 0.006, up);
            double n = TileFbm(x / double(size), y / double(size), 16, 3, 43);
            float* p = img.At(x, y);
            double k = 0.06 + 0.1 * n + 0.06 * up;
            p[0] = float(k * 0.55);
            p[1] = float(k * 0.8);
            p[2] = float(k * 0.75);
            p[3] = float(edge);
        }
    return img;
}

// ---- environment maps ------------------------------------------------------

// A dim candle-lit room seen as a sphere map: dark walls, a warm glow up and to
// the right, a faint cool window on the left, the dark desk below.
SImage EnvironmentMap(int size, SColour tint, double brightness) {
    return Paint(size, 3, [=](double u, double v) {
        double x = (u - 0.5) * 2, y = (0.5 - v) * 2, r2 = x * x + y * y;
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

// ---- scene materials -------------------------------------------------------

SImage OldWood() {
    return Paint(256, 3, [](double u, double v) {
        // planks run along u; grain rings from a warped distance field
        double warp = TileFbm(u, v, 2, 3, 61) - 0.5;
        double plank = std::floor(v * 4);
        double pv = v * 4 - plank;
        double ring = std::sin((pv * 7 + warp * 3.0 + TileNoise(u, v, 4, 62 + int(plank)) * 2) * PI * 2);
        double fine = TileFbm(u, v * 0.5, 32, 2, 63);
        double streak = TileFbm(u * 0.25, v * 4, 8, 3, 64);
        double gap = SmoothStep(0.0, 0.025, pv) * SmoothStep(1.0, 0.975, pv);
        SColour dark{0.22f, 0.12f, 0.06f}, light{0.5f, 0.3f, 0.16f};
        double t = 0.45 + 0.12 * ring + 0.3 * (fine - 0.5) + 0.35 * (streak - 0.5) + 0.1 * std::sin(plank * 2.1);
        SColour c = Mix(dark, light, Clamp01(t));
        double wear = TileFbm(u, v, 3, 3, 65);
        c = Scale(c, (0.55 + 0.45 * gap) * (0.85 + 0.3 * wear));
        return c;
    });
}

SImage Copper() {
    CGenRandom rng(71);
    struct SDent {
        double x, y, r;
    };
    std::vector<SDent> dents;
    for (int i = 0; i < 90; ++i) dents.push_back({rng.Unit(), rng.Unit(), rng.Range(0.02, 0.06)});
    return Paint(256, 3, [&](double u, double v) {
        // Hammer dents catch the light on one side and fall dark on the other.
        double shade = 0;
        for (const SDent& d : dents)
            for (int ox = -1; ox <= 1; ++ox)
                for (int oy = -1; oy <= 1; ++oy) {
                    double dx = u - d.x - ox, dy = v - d.y - oy, dd = std::sqrt(dx * dx + dy * dy) / d.r;
                    if (dd < 1) shade += (dx - dy) / d.r * (1 - dd) * 0.25;
                }
        double brush = TileNoise(u * 1, v * 64, 64, 72) * 0.1;
        double patina = SmoothStep(0.62, 0.8, TileFbm(u, v, 4, 4, 73));
        SColour copper{1.0f, 0.46f, 0.2f}, bright{1.0f, 0.78f, 0.55f}, verd{0.3f, 0.5f, 0.4f};
        SColour c = Mix(copper, bright, Clamp01(0.25 + shade * 2.5 + brush));
        c = Mix(c, Scale(copper, 0.6), SmoothStep(0.42, 0.3, TileFbm(u, v, 8, 3, 75)) * 0.2);
        c = Mix(c, verd, patina * 0.35);
        // Polished streaks running up the wall read as metal from any side.
        double streak = std::pow(0.5 + 0.5 * std::cos(u * PI * 2 * 2 + 0.3 * std::sin(v * PI * 2)), 16.0);
        double glint = std::pow(0.5 + 0.5 * std::cos(u * PI * 2 * 2 + 2.2), 40.0);
        c = Mix(c, SColour{1.0f, 0.92f, 0.8f}, Clamp01(streak * 0.7 + glint * 0.4));
        return c;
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

// Top half: paper with lines of text for the open pages; bottom half: the
// page edges of a closed block (fine lines along u).
SImage BookPages() {
    return Paint(256, 3, [](double u, double v) {
        SColour paper{0.86f, 0.8f, 0.64f};
        double age = TileFbm(u, v, 4, 4, 91);
        SColour c = Mix(paper, SColour{0.7f, 0.58f, 0.38f}, SmoothStep(0.5, 0.8, age) * 0.6);
        if (v < 0.5) {
            double lv = v / 0.5;
            double line = std::fmod(lv * 22, 1.0);
            bool inText = lv > 0.08 && lv < 0.92 && ((u > 0.06 && u < 0.44) || (u > 0.56 && u < 0.94));
            double word = TileNoise(u * 1, lv * 22 / 22.0, 64, 92 + int(lv * 22));
            if (inText && line > 0.35 && line < 0.7 && word > 0.42) c = Scale(c, 0.45);
            double gutter = std::exp(-std::pow((u - 0.5) / 0.04, 2));
            c = Scale(c, 1 - 0.35 * gutter);
        } else {
            double lines = TileNoise(0.3, v * 8, 128, 93);
            c = Scale(c, 0.78 + 0.22 * lines);
            c = Scale(c, 0.9 + 0.1 * std::sin(v * 600));
        }
        return c;
    });
}

SImage Brass() {
    return Paint(128, 3, [](double u, double v) {
        double brush = TileNoise(u * 1, v * 64, 64, 101);
        double n = TileFbm(u, v, 4, 4, 102);
        double scratch = SmoothStep(0.9, 0.97, TileNoise(u, v * 0.25 + u * 0.5, 32, 103));
        SColour base{0.7f, 0.55f, 0.25f}, hi{0.95f, 0.82f, 0.5f};
        SColour c = Mix(base, hi, Clamp01(0.2 + 0.5 * n + 0.25 * brush + scratch * 0.5));
        c = Scale(c, 0.8 + 0.2 * (1 - SmoothStep(0.65, 0.85, TileFbm(u, v, 8, 2, 104))));
        return c;
    });
}

SImage Bone() {
    return Paint(128, 3, [](double u, double v) {
        // Old bone with stains; the right edge darkens to near black for the
        // skull's sockets, nose and mouth (their walls sit at u = 0.97).
        double n = TileFbm(u, v, 8, 4, 111);
        double fine = TileFbm(u, v, 32, 2, 112);
        SColour bone{0.9f, 0.84f, 0.68f}, stain{0.6f, 0.5f, 0.34f};
        SColour c = Mix(bone, stain, Clamp01((n - 0.4) * 1.4));
        c = Scale(c, 0.9 + 0.2 * fine);
        double dark = SmoothStep(0.84, 0.93, u);
        return Mix(c, SColour{0.05f, 0.03f, 0.02f}, dark);
    });
}

SImage Feather() {
    return Paint(32, 3, [](double u, double v) {
        // rachis along v at u = 0.5, barbs slanting towards the tip
        double d = std::fabs(u - 0.5);
        double barb = 0.5 + 0.5 * std::sin((v * 3 + d * 2.2) * PI * 2 * 3);
        SColour white{0.93f, 0.91f, 0.86f}, grey{0.55f, 0.52f, 0.5f}, shaft{0.95f, 0.9f, 0.75f};
        SColour c = Mix(grey, white, 0.55 + 0.45 * barb * (1 - d));
        if (v > 0.7) c = Mix(c, SColour{0.25f, 0.22f, 0.22f}, SmoothStep(0.7, 1.0, v) * 0.8);
        if (d < 0.05) c = shaft;
        return c;
    });
}

SImage Black() {
    return Paint(64, 3, [](double u, double v) {
        double n = TileFbm(u, v, 4, 3, 121);
        double gloss = std::exp(-std::pow((u - 0.3) / 0.08, 2)) * 0.25;
        double k = 0.05 + 0.05 * n + gloss;
        return SColour{float(k * 0.9), float(k * 0.95), float(k * 1.2)};
    });
}

}  // namespace

SImage MakeTexture(const std::string& name) {
    if (name == "SPARKLE.JPG") return Sparkle();
    if (name == "scull.tga") return SkullSilhouette();
    if (name == "smoke.tga") return Smoke();
    if (name == "forest.tga") return Forest();
    if (name == "moon.jpg") return Moon();
    if (name == "black.jpg") return Black();
    if (name == "blue_e.jpg") return EnvironmentMap(128, {0.45f, 0.65f, 1.6f}, 1.6);
    if (name == "book_i.jpg") return BookPages();
    if (name == "book1.jpg") return BookCover({0.42f, 0.12f, 0.08f}, 131);
    if (name == "book2.jpg") return BookCover({0.12f, 0.24f, 0.16f}, 141);
    if (name == "brnz.jpg") return Bronze();
    if (name == "BUBBLE.JPG") return Bubble();
    if (name == "calip.jpg") return Brass();
    if (name == "candle_e.jpg") return WaxMap();
    if (name == "copr.jpg") return Copper();
    if (name == "FLARE.JPG") return Flare();
    if (name == "gray_e.jpg") return EnvironmentMap(128, {0.8f, 0.9f, 1.15f}, 2.1);
    if (name == "oldwood.jpg") return OldWood();
    if (name == "pero.jpg") return Feather();
    if (name == "red_e.jpg") return EnvironmentMap(128, {1.7f, 0.4f, 0.35f}, 1.6);
    if (name == "skull.jpg") return Bone();
    if (name == "yell_e.jpg") return EnvironmentMap(128, {1.6f, 1.25f, 0.35f}, 1.6);
    if (name == "fog.jpg") return Fog();
    throw std::invalid_argument("no picture for " + name);
}

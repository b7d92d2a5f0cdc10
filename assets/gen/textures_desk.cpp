// The desk and its books: the old wood with its baked shadows and candle light, the
// leather covers and the written pages.
#include "assets/gen/textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "assets/gen/noise.h"
#include "assets/gen/rng.h"
#include "assets/gen/scene_gen.h"
#include "assets/gen/texture_paint.h"

namespace {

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

    // A stroke of a broad pen held at a fixed angle: full width where the pen
    // moves across its edge (the down strokes), `thin` of it where it moves
    // along it (the hairlines that join the letters).
    void NibStroke(const std::vector<std::array<double, 2>>& pts, double width, double thin, double density) {
        const double nib = -0.6;  // the pen's edge, from the picture's x axis
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            double dx = pts[i + 1][0] - pts[i][0], dy = pts[i + 1][1] - pts[i][1];
            double across = std::fabs(std::sin(std::atan2(dy, dx) - nib));
            Segment(pts[i], pts[i + 1], width * (thin + (1 - thin) * across), density);
        }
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
    static const int weights[] = {10, 6, 9, 9, 11, 7, 5, 4, 4, 6, 6, 6, 5, 4, 5};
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
    double thin = 0.45;  // the hairlines' share of the pen's full width
    double wave = 0;     // the baseline's rise and fall along a line, in x-heights
    double phase = 0;

    // Writes one word at (x, baseline), `height` pixels to the x-height and
    // letters `stretch` times as wide as usual; returns where the word ends.
    double Word(double x, double baseline, double height, double stretch, int letters, double density) {
        std::vector<std::array<double, 2>> pts;
        std::vector<std::vector<std::array<double, 2>>> marks;
        auto put = [&](double lx, double ly) {
            ly += rng.Range(-0.05, 0.05);
            double px = x + (lx + slant * ly) * height * stretch;
            return std::array<double, 2>{px, baseline - (ly + wave * std::sin(px * 0.045 + phase)) * height};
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
        sheet.NibStroke(Smooth(pts, 8), pen, thin, density);
        for (const auto& m : marks) sheet.Stroke(m, pen * (m.size() > 1 ? 0.7 : 1.1), density);
        return x + at * height * stretch;
    }

    // Fills a line from `left` to about `right` with words; `last` lines of a
    // paragraph stop short.
    void Line(double left, double right, double baseline, double height, double stretch, bool last) {
        double x = left + rng.Range(0.0, 0.6);
        double end = last ? left + (right - left) * rng.Range(0.3, 0.7) : right;
        phase = rng.Range(0.0, 2 * PI);
        while (true) {
            int letters = 1 + rng.Int(3) + rng.Int(4) + (rng.Unit() < 0.3 ? rng.Int(4) : 0);
            // a word no wider than the room left, and none of a single letter
            const int fit = int((end - x) / (0.95 * height * stretch));
            if (fit < 2) break;
            letters = std::min(letters, fit);
            x = Word(x, baseline, height, stretch, letters, rng.Range(0.8, 1.0));
            x += height * stretch * rng.Range(0.55, 0.85);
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
// sides, so from above the outline melts into the night instead of ending in
// a hard line. The front, where the eye is, keeps a share of the light to
// within a unit or two of its edge (and so do the sides' front ends), so from
// low down the near corner still reads as the lit board and the dark beyond
// it as the room. So does the back, which the eye sees from every point of its
// path against the night beyond: lit to its edge, the desk ends there as a
// board with a far side, not as a top that dissolves into the dark. The desk's
// sides show the picture's outermost texels next to them, and so are as dark
// or as lit as the top's edge there.
double DeskLight(double x, double y) {
    auto pool = [&](double cx, double cy, double rx, double ry) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return std::exp(-(dx * dx + dy * dy));
    };
    double light = std::max(1.2 * pool(7.5, -0.5, 8.5, 8.0), 1.3 * pool(-2.0, 1.5, 19.0, 17.0));
    const double front = SmoothStep(-4.0, -12.0, y), back = SmoothStep(4.0, 12.0, y);
    double edge = 15 - std::max(std::fabs(x), std::fabs(y));
    double fade = SmoothStep(0.0, 4.0 - 2.5 * std::max(front, back), edge);
    double floor = 0.12 + 0.55 * front + 0.3 * back;
    return (0.16 + 1.0 * light + 0.5 * front + 0.55 * back) * (floor + (1 - floor) * fade * fade);
}

// The desk's rounded edge, all the way round: just inside it the shadow of a
// moulding, and on the edge itself only the wood, dimmed with the light, so
// the desk ends as a solid board sinking into the night rather than a drawn
// line. `edge` is the distance from the nearest side.
SColour DeskRim(SColour wood, double edge) {
    double groove = std::exp(-std::pow((edge - 0.45) / 0.16, 2));
    return Scale(wood, 1 - 0.5 * groove);
}

}  // namespace

// The desk top, once over: eighteen narrow boards running along u, each the
// desk's full length (no butt joints, as a floor has), glued edge to edge with
// fine dark seams, each with its own shade, warmth and grain lines that drift
// gently along it; warmer and lighter round the candle (u 0.825, v 0.5), whose
// light the fixed scene light does not give.
SImage OldWood() {
    const int planks = 18;
    CGenRandom rng(66);
    struct SPlank {
        double tone, phase, lines, warmth;
    };
    std::vector<SPlank> info;
    for (int i = 0; i < planks; ++i) info.push_back({rng.Range(-1, 1), rng.Unit(), rng.Range(3, 5), rng.Range(-1, 1)});
    return Paint(256, 3, [&](double u, double v) {
        int plank = std::min(planks - 1, int(v * planks));
        double pv = v * planks - plank;
        const SPlank& pl = info[size_t(plank)];
        // grain: lines along the board, bending slowly along it
        double drift = 0.45 * (TileNoise(u, pv * 0.3 + plank, 3, 61) - 0.5) + 0.12 * (TileNoise(u, pv + plank, 11, 62) - 0.5);
        double g = 0.5 + 0.5 * std::sin((pv * pl.lines + drift * 4 + pl.phase) * PI * 2);
        double late = std::pow(g, 6.0);  // the dark late-wood lines are thin
        double fibre = TileNoise(u, v * 24, 6, 63 + plank);
        double fleck = TileNoise(u, v * 16, 40, 64);
        SColour dark{0.2f, 0.11f, 0.055f}, light{0.46f, 0.28f, 0.15f};
        double t = 0.55 + 0.14 * pl.tone + 0.2 * (fibre - 0.5) + 0.1 * (fleck - 0.5) - 0.3 * late;
        SColour c = Mix(dark, light, Clamp01(t));
        c = {float(c.r * (1 + 0.06 * pl.warmth)), c.g, float(c.b * (1 - 0.08 * pl.warmth))};
        // the seams between the boards: a thin dark line, the boards' edges eased
        double seam = SmoothStep(0.0, 0.07, pv) * SmoothStep(1.0, 0.93, pv);
        c = Scale(c, (0.45 + 0.55 * seam) * (0.88 + 0.24 * TileFbm(u, v, 3, 3, 65)));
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

namespace {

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
            // Raised bands across the spine, and between two of them a dark
            // title label with a gilt edge and a line of gilt lettering, so a
            // book standing on the desk reads as one by its back.
            double sv = std::fmod(v * 6, 1.0);
            const double label0 = 1.0 / 6, label1 = 2.0 / 6;
            if (v > label0 && v < label1) {
                double lu = u / 0.125, lv = (v - label0) / (label1 - label0);
                c = Scale(SColour{0.08f, 0.06f, 0.05f}, 0.8 + 0.4 * grain);
                double edge = std::min(std::min(lu - 0.12, 0.88 - lu), std::min(lv - 0.1, 0.9 - lv));
                if (edge > -0.04 && edge < 0.03) g = 1;
                double letter = std::fmod(lv * 7, 1.0);
                if (lu > 0.3 && lu < 0.7 && lv > 0.2 && lv < 0.8 && letter > 0.25 && letter < 0.75 && grain > 0.35) g = 1;
            } else if (std::fabs(sv - 0.5) < 0.04 || std::fabs(sv - 0.62) < 0.015 || std::fabs(sv - 0.38) < 0.015) {
                g = 1;
            }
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

}  // namespace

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
    hand.pen = 1.0;
    double x = hand.Word(31, 25, 3.0, 1.9, 5, 1.0);
    hand.Word(x + 5, 25, 3.0, 1.9, 3, 1.0);
    hand.pen = 0.75;
    hand.Line(27, 95, 31.8, 2.0, 1.7, false);
    // A large hand, with a broad pen, on a line that wanders a little: letters
    // that still show their tall strokes and word gaps when the page is seen
    // far off and at a slant, where the picture is drawn from its smaller copies.
    const double xh = 4.4, lead = 13.0;
    hand.wave = 0.12;
    // a red initial two lines tall, then the text beside and below it
    rubric.pen = 2.0;
    rubric.thin = 0.35;
    rubric.sheet.NibStroke(Smooth({{25, 43}, {19, 40.5}, {15, 44}, {18.5, 50}, {24, 56}, {21.5, 62.5}, {14.5, 60.5}}, 10), 2.4, 0.35, 1.0);
    rubric.sheet.Stroke({{12, 38.5}, {28, 38.5}, {28, 65.5}, {12, 65.5}, {12, 38.5}}, 0.6, 0.85);
    rubric.Ring(19.8, 51.5, 2.2, 0.5, 0.7);
    hand.pen = 1.25;
    for (int i = 0; i < 6; ++i) {
        double base = 48 + lead * i;
        hand.Line(i < 2 ? 31 : 13, 114, base, xh, 1.1, i == 2 || i == 5);
    }
    // the right page: a red heading, a paragraph, and a ringed figure with
    // signs between its rings, the text running on beside it
    rubric.pen = 1.5;
    rubric.wave = 0.08;
    x = rubric.Word(152, 21, 4.6, 1.2, 4, 1.0);
    rubric.Word(x + 6, 21, 4.6, 1.2, 4, 1.0);
    hand.pen = 1.25;
    for (int i = 0; i < 3; ++i) hand.Line(142, 240, 38 + lead * i, xh, 1.1, i == 2);
    const double cx = 166, cy = 97, r = 18;
    rubric.Ring(cx, cy, r, 0.9, 0.95);
    rubric.Ring(cx, cy, r - 4.5, 0.7, 0.9);
    std::vector<std::array<double, 2>> star;
    for (int i = 0; i <= 5; ++i) {
        double a = -PI / 2 + i * 4 * PI / 5;
        star.push_back({cx + (r - 4.5) * std::cos(a), cy + (r - 4.5) * std::sin(a)});
    }
    hand.sheet.Stroke(star, 0.7, 0.9);
    for (int i = 0; i < 7; ++i) {
        double a = -PI / 2 + i * 2 * PI / 7 + 0.3;
        double sx = cx + (r - 2.2) * std::cos(a), sy = cy + (r - 2.2) * std::sin(a);
        hand.pen = 0.6;
        hand.wave = 0;
        hand.Word(sx - 1.3, sy + 1.0, 1.6, 1.0, 1, 0.9);
    }
    hand.Ring(cx, cy, 1.1, 0.7, 0.9);
    hand.pen = 1.25;
    hand.wave = 0.12;
    for (int i = 0; i < 3; ++i) hand.Line(190, 240, 87 + lead * i, xh, 1.1, i == 2);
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

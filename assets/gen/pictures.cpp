#include "assets/gen/pictures.h"

#include <cmath>
#include <functional>

#include "assets/gen/noise.h"

namespace {

struct SLayerPainter {
    SImage& img;
    // Paints colour c where inside(x, y) holds, with 4 x 4 supersampled coverage;
    // x and y in picture units (0..1 across, 0..1 down).
    void Fill(const std::function<bool(double, double)>& inside, const std::function<SColour(double, double)>& c) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                int hits = 0;
                for (int s = 0; s < 16; ++s) {
                    double u = (x + (s % 4 + 0.5) / 4) / img.width, v = (y + (s / 4 + 0.5) / 4) / img.height;
                    hits += inside(u, v);
                }
                if (!hits) continue;
                double k = hits / 16.0;
                double u = (x + 0.5) / img.width, v = (y + 0.5) / img.height;
                SColour col = c(u, v);
                float* p = img.At(x, y);
                p[0] = float(p[0] + (col.r - p[0]) * k);
                p[1] = float(p[1] + (col.g - p[1]) * k);
                p[2] = float(p[2] + (col.b - p[2]) * k);
            }
    }
    void Glow(double cx, double cy, double radius, SColour c) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                double dx = (x + 0.5) / img.width - cx, dy = ((y + 0.5) / img.height - cy) * img.height / img.width;
                double k = std::exp(-(dx * dx + dy * dy) / (radius * radius));
                float* p = img.At(x, y);
                p[0] = float(Clamp01(p[0] + c.r * k));
                p[1] = float(Clamp01(p[1] + c.g * k));
                p[2] = float(Clamp01(p[2] + c.b * k));
            }
    }
};

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

}  // namespace

SImage PaintPreview() {
    const int w = 200, h = 150;
    SImage img(w, h, 3);
    SLayerPainter paint{img};
    const double aspect = double(h) / w;
    // Night sky: deep blue to violet with drifting fog.
    paint.Fill([](double, double) { return true; },
               [](double u, double v) {
                   double fog = TileFbm(u, v * 0.75, 3, 5, 12);
                   SColour top{0.04f, 0.05f, 0.13f}, low{0.16f, 0.08f, 0.2f};
                   SColour c = Mix(top, low, Clamp01(v * 1.6));
                   return Mix(c, SColour{0.32f, 0.3f, 0.42f}, SmoothStep(0.45, 0.85, fog) * 0.45);
               });
    // Moon, upper right.
    paint.Fill([&](double u, double v) { return InEllipse(u, v, 0.8, 0.16, 0.055, 0.055 / aspect); },
               [](double u, double v) {
                   double m = TileFbm(u * 3, v * 3, 4, 3, 31);
                   return Mix(SColour{0.95f, 0.93f, 0.85f}, SColour{0.7f, 0.7f, 0.68f}, SmoothStep(0.5, 0.65, m));
               });
    // Tree line.
    paint.Fill([](double u, double v) {
                   double top = 0.47 - 0.08 * std::fabs(std::sin(u * 58)) - 0.05 * TileNoise(u, 0.2, 6, 42);
                   return v > top;
               },
               [](double, double) { return SColour{0.02f, 0.04f, 0.04f}; });
    // Desk top, lit in a warm pool.
    paint.Fill([](double, double v) { return v > 0.6; },
               [](double u, double v) {
                   double grain = std::sin((v * 90 + 6 * TileFbm(u, v, 4, 3, 61)) * 3.1);
                   SColour c = Mix(SColour{0.2f, 0.1f, 0.05f}, SColour{0.42f, 0.24f, 0.12f}, 0.5 + 0.3 * grain);
                   double pool = std::exp(-std::pow((u - 0.55) / 0.35, 2) - std::pow((v - 0.72) / 0.2, 2));
                   return Mix(SColour{c.r * 0.4f, c.g * 0.4f, c.b * 0.4f}, c, pool);
               });
    // Book stack at the back left.
    const SColour leather[] = {{0.4f, 0.1f, 0.07f}, {0.1f, 0.22f, 0.14f}, {0.36f, 0.12f, 0.06f}};
    for (int i = 0; i < 3; ++i) {
        double y0 = 0.6 - 0.06 * (i + 1), x0 = 0.06 + 0.015 * i, x1 = 0.33 - 0.02 * i;
        paint.Fill([=](double u, double v) { return u > x0 && u < x1 && v > y0 && v < y0 + 0.06; },
                   [=](double u, double v) {
                       bool gilt = std::fabs(u - x0 - 0.03) < 0.004 || std::fabs(v - y0 - 0.03) < 0.003;
                       return gilt ? SColour{0.8f, 0.62f, 0.25f} : leather[i];
                   });
    }
    // Skull in front of the books.
    paint.Fill(
        [&](double u, double v) {
            bool head = InEllipse(u, v, 0.27, 0.6, 0.07, 0.085) || InEllipse(u, v, 0.275, 0.67, 0.045, 0.05);
            bool eye = InEllipse(u, v, 0.25, 0.62, 0.016, 0.022) || InEllipse(u, v, 0.295, 0.62, 0.016, 0.022);
            bool nose = InEllipse(u, v, 0.272, 0.655, 0.008, 0.015);
            return head && !eye && !nose;
        },
        [](double, double v) { return Mix(SColour{0.85f, 0.78f, 0.6f}, SColour{0.45f, 0.38f, 0.28f}, Clamp01((v - 0.55) * 6)); });
    // Copper bowl on its foot, in the middle.
    paint.Fill([](double u, double v) { return InEllipse(u, v, 0.52, 0.62, 0.045, 0.12) && v > 0.62; },
               [](double, double) { return SColour{0.35f, 0.24f, 0.1f}; });
    paint.Fill([](double u, double v) { return InEllipse(u, v, 0.52, 0.5, 0.15, 0.12) && v > 0.47; },
               [](double u, double) {
                   double hi = std::exp(-std::pow((u - 0.47) / 0.03, 2));
                   return Mix(SColour{0.55f, 0.26f, 0.12f}, SColour{1.0f, 0.7f, 0.45f}, hi * 0.8);
               });
    paint.Fill([](double u, double v) { return InEllipse(u, v, 0.52, 0.47, 0.145, 0.03); },
               [](double u, double) { return Mix(SColour{0.1f, 0.3f, 0.28f}, SColour{0.35f, 0.6f, 0.55f}, Clamp01((u - 0.4) * 4)); });
    // Candle at the right with its flame and glow.
    paint.Fill([](double u, double v) { return u > 0.79 && u < 0.83 && v > 0.4 && v < 0.72; },
               [](double u, double) { return Mix(SColour{0.95f, 0.9f, 0.75f}, SColour{0.6f, 0.52f, 0.4f}, Clamp01((u - 0.79) * 25)); });
    paint.Fill([](double u, double v) { return InEllipse(u, v, 0.81, 0.73, 0.05, 0.015); },
               [](double, double) { return SColour{0.45f, 0.32f, 0.14f}; });
    paint.Glow(0.81, 0.36, 0.09, {0.45f, 0.3f, 0.1f});
    paint.Fill([](double u, double v) { return InEllipse(u, v, 0.81, 0.37, 0.008, 0.03); },
               [](double, double v) { return Mix(SColour{1.0f, 1.0f, 0.7f}, SColour{1.0f, 0.6f, 0.15f}, Clamp01((0.37 - v) * 30 + 0.5)); });
    // Calipers in front.
    paint.Fill(
        [](double u, double v) {
            auto near = [&](double x0, double y0, double x1, double y1) {
                double dx = x1 - x0, dy = y1 - y0;
                double t = Clamp01(((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy));
                double ex = u - (x0 + t * dx), ey = v - (y0 + t * dy);
                return ex * ex + ey * ey < 0.004 * 0.004;
            };
            return near(0.4, 0.86, 0.66, 0.82) || near(0.4, 0.86, 0.64, 0.92);
        },
        [](double, double) { return SColour{0.85f, 0.7f, 0.35f}; });
    return img;
}

Bytes MakePreviewBitmap() { return EncodeBmp24(PaintPreview()); }

Bytes MakeIcon() {
    // A skull beside a lit candle on a dark ground.
    static const uint8_t palette[16][3] = {{0, 0, 0},       {40, 20, 12},   {90, 50, 25},   {150, 90, 40},
                                           {230, 220, 190}, {180, 165, 130}, {110, 95, 70},  {255, 250, 210},
                                           {255, 200, 60},  {240, 120, 20},  {30, 30, 60},   {200, 130, 60},
                                           {255, 255, 255}, {60, 60, 60},   {120, 60, 30},  {20, 10, 5}};
    const int n = 32;
    std::vector<uint8_t> index(n * n, 0), opaque(n * n, 0);
    auto set = [&](int x, int y, uint8_t c) {
        if (x < 0 || y < 0 || x >= n || y >= n) return;
        index[y * n + x] = c;
        opaque[y * n + x] = 1;
    };
    auto ell = [](double x, double y, double cx, double cy, double rx, double ry) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double px = x + 0.5, py = y + 0.5;
            // skull
            bool head = ell(px, py, 12, 14, 9, 8.5) || ell(px, py, 12, 21, 6, 5);
            if (head) set(x, y, px < 9 ? 4 : (px > 16 ? 5 : 4));
            if (head && py > 22) set(x, y, 5);
            if (ell(px, py, 8.6, 15, 2.6, 2.8) || ell(px, py, 15.4, 15, 2.6, 2.8)) set(x, y, 0);
            if (ell(px, py, 12, 19.2, 1.1, 1.8)) set(x, y, 15);
            if (py > 23 && py < 24.2 && px > 8 && px < 16) set(x, y, 6);
            if (py > 23 && py < 26 && px > 8 && px < 16 && (x % 2 == 0)) set(x, y, 6);
            // candle: wax, holder, flame
            if (px > 24 && px < 28 && py > 14 && py < 28) set(x, y, px < 25.5 ? 7 : 4);
            if (px > 21 && px < 31 && py >= 28 && py < 30) set(x, y, 3);
            if (ell(px, py, 26, 10.5, 1.6, 3.2)) set(x, y, 8);
            if (ell(px, py, 26, 11.5, 0.8, 1.6)) set(x, y, 7);
            if (px > 25.6 && px < 26.4 && py > 13 && py <= 14.2) set(x, y, 0);
        }
    return EncodeIco16(index, opaque, palette);
}

/*
 * Paints a 32 by 32 picture by testing each pixel's centre against ellipses and bands, then passes
 * the colour indices, a coverage mask and the 16-entry palette to the ICO encoder. Where shapes
 * overlap the later test wins, so the order of the tests matters. Pixels that no shape touches
 * keep index 0 and mask 0.
 */
#include "assets/gen/pictures.h"

Bytes MakeIcon() {
    // A skull beside a lit candle on a dark ground.
    static const uint8_t palette[16][3] = {{0, 0, 0},       {40, 20, 12},   {90, 50, 25},   {150, 90, 40},
                                           {230, 220, 190}, {180, 165, 130}, {110, 95, 70},  {255, 250, 210},
                                           {255, 200, 60},  {240, 120, 20},  {30, 30, 60},   {200, 130, 60},
                                           {255, 255, 255}, {60, 60, 60},   {120, 60, 30},  {20, 10, 5}};
    const int n = 32;
    std::vector<uint8_t> index(n * n, 0), opaque(n * n, 0);
    // Painting colour 0 still sets the mask, which is what tells the black eye sockets from
    // untouched ground.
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
            // Row 23 is already solid from the test above; this adds rows 24 and 25 on even
            // columns 8 to 14, leaving gaps like teeth.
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

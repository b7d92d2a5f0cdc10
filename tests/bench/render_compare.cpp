// How far the savings that change pixels move the picture: seeded frames at several
// moments drawn with the exact drawing and with the default savings, offscreen.
// Prints the PSNR and the largest channel difference of each pair and writes, per
// frame, the two pictures side by side and their difference (amplified 16 times,
// on black) into OUTDIR, and the middle of the picture, where the vapour rises, as
// three panels: exact, with the savings, the difference. With --lever=NAME (a lever
// of render_levers.h that changes only the shortcuts) the savings are the drawer's
// with that lever, and both pictures are the frame after each moment, so that a
// saving made every other frame shows on the frame that reuses its work.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/bench/render_levers.h"
#include "tools/offscreen.h"

namespace {

struct SCompare {
    double psnr;
    int worst;
};

SCompare Compare(const SImage& a, const SImage& b) {
    double sum = 0;
    int worst = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        if (i % 4 == 3) continue;  // the frame's alpha is not seen
        int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        sum += double(d) * d;
        if (d > worst) worst = d;
        ++n;
    }
    double mse = sum / n;
    return {mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse), worst};
}

// Columns [x0, x0 + w) and rows [y0, y0 + h) of each picture, next to each other.
SImage Panels(const std::vector<const SImage*>& pictures, int x0, int y0, int w, int h) {
    SImage out;
    out.width = w * static_cast<int>(pictures.size());
    out.height = h;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* p = pictures[x / w]->At(x0 + x % w, y0 + y);
            for (int c = 0; c < 4; ++c) out.rgba[(size_t(y) * out.width + x) * 4 + c] = p[c];
        }
    return out;
}

SImage Difference(const SImage& a, const SImage& b) {
    SImage out = a;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        int d = std::abs(int(a.rgba[i]) - int(b.rgba[i])) * 16;
        out.rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(d > 255 ? 255 : d);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: render_compare PACK WIDTH HEIGHT OUTDIR [--lever=NAME] [TIME:SEED ...]\n");
        return 2;
    }
    SRenderShortcuts savings;
    int extra = 0, first = 5;
    if (argc > 5 && std::strncmp(argv[5], "--lever=", 8) == 0) {
        CGLDrawer shortcutsOnly;  // touches no OpenGL state
        if (!ApplyLever(shortcutsOnly, argv[5] + 8)) {
            std::fprintf(stderr, "render_compare: no lever %s\n", argv[5] + 8);
            return 2;
        }
        savings = shortcutsOnly.RenderShortcuts;
        extra = 1;
        first = 6;
    }
    int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    std::string dir = argv[4];
    if (!LoadPackFromFile(argv[1]) || !UseOffscreenContext(width, height)) return 1;
    const char* defaults[] = {"2:1", "5.25:2", "10:3", "17.5:4", "31:5"};
    int count = argc > first ? argc - first : 5;
    double worstPsnr = INFINITY;
    for (int i = 0; i < count; ++i) {
        const char* moment = argc > first ? argv[first + i] : defaults[i];
        SRenderOptions options;
        options.width = width;
        options.height = height;
        options.animTime = std::atof(moment);
        const char* colon = std::strchr(moment, ':');
        options.seed = colon ? static_cast<uint32_t>(std::atol(colon + 1)) : 1;
        options.shortcuts.ExactDrawing();
        SImage exact = RenderScene(options, extra).last;
        options.shortcuts = savings;
        SImage fast = RenderScene(options, extra).last;
        SCompare c = Compare(exact, fast);
        if (c.psnr < worstPsnr) worstPsnr = c.psnr;
        std::printf("{\"time\": %.2f, \"seed\": %u, \"psnr_db\": %.2f, \"largest_difference\": %d}\n", options.animTime,
                    options.seed, c.psnr, c.worst);
        std::string base = dir + "/frame" + std::to_string(i);
        SImage difference = Difference(exact, fast);
        WritePng(base + "_exact_fast.png", Panels({&exact, &fast}, 0, 0, width, height));
        WritePng(base + "_difference.png", difference);
        // Rows count from the bottom: the upper 60 % of the middle 40 % of columns.
        int w = width * 2 / 5, h = height * 3 / 5;
        WritePng(base + "_middle.png", Panels({&exact, &fast, &difference}, (width - w) / 2, height - h, w, h));
    }
    ReleaseOffscreenContext();
    return 0;
}

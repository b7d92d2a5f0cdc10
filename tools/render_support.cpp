/*
 * Runs the real drawer on a stepped clock and turns what it draws into images. RenderScene swaps
 * in its own clock source, seeds the generator, builds a fresh drawer, draws until the wanted
 * animation time and puts the old clock source back. Frames come out through ReadFrame as
 * bottom-up RGBA, which WritePng turns top-down and WriteBmp24 keeps in order; both drop alpha.
 * The pack loader fills the process-wide pack, and the clock source is global too, so runs must
 * not overlap.
 */
#include "tools/render_support.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "base/random.h"
#include "render/gl_drawer.h"
#include "resources/pack.h"

// Only the viewport's size is used: reading starts at the corner 0, 0, so the viewport is expected
// to start there as well.
SImage ReadFrame() {
    SImage image;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    image.width = viewport[2];
    image.height = viewport[3];
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

bool LoadPackFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    // The file was opened at its end, so the position is its size. The test turns down an empty
    // file and a failed tellg (-1), and keeps the size within the uint32_t passed on below.
    if (size <= 0 || size > 0x7fffffff) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    return GetGlobalPack().LoadImage(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

SRenderResult RenderScene(const SRenderOptions& options, int extra, const FrameSink& sink) {
    SRenderResult result;
    // The run's settings, the defaults under the options' own, for this drawer only.
    SSettings chosen = {};
    // Schema entries without an integer field are skipped, so what they describe keeps the zero
    // from the initialiser.
    for (const SSettingInfo& setting : SETTINGS_SCHEMA)
        if (setting.field) chosen.*setting.field = options.Setting(setting.field);

    // The liquid surface reseeds the generator from the millisecond timer at every
    // step, so the seed also moves the timer's base: otherwise it would only reach
    // the first frame.
    CSteppedClock clock;
    // With seed 1 the timer starts at 100001, with seed 2 at 100002.
    clock.baseMs = 100000 + options.seed;
    CClockSource* previous = &GetClockSource();
    SetClockSource(&clock);
    RandomSeed(options.seed);

    {
        // A fresh run: the drawer owns everything that changes from frame to frame.
        std::unique_ptr<CGLDrawer> drawer(new CGLDrawer);
        // Shortcuts, options and size are all in place before Init, which already presents a
        // frame.
        drawer->RenderShortcuts = options.shortcuts;
        drawer->options = SDrawerOptions::From(chosen);
        drawer->Reshape(options.width, options.height);
        drawer->InitWithPresenter([&] { result.loading = ReadFrame(); });
        const double step = 1.0 / options.frameRate;
        // Warm-up frames change no state that depends on the viewport, so a tiny
        // one gives the same simulation with little fill.
        bool warm = options.smallWarmup;
        for (;;) {
            clock.Advance(step);
            // The frame that reaches the target is read back, so it must be full size, yet its
            // time is known only after Draw. Any frame starting within 0.1 of the target is
            // therefore drawn large: for 10.0, from 9.9 on. This holds while one Draw moves
            // animTime by at most 0.1.
            bool final = drawer->animTime + 0.1 >= options.animTime;
            if (warm && final) drawer->Reshape(options.width, options.height);
            else if (warm) drawer->Reshape(8, 6);
            drawer->Draw();
            ++result.frames;
            if (drawer->animTime >= options.animTime) break;
        }
        drawer->Reshape(options.width, options.height);
        result.last = ReadFrame();
        // The target frame has index 0; a sink that refuses it cancels the extra frames, which
        // count from 1.
        if (sink && !sink(0, result.last)) extra = 0;
        for (int i = 1; i <= extra; ++i) {
            clock.Advance(step);
            drawer->Draw();
            ++result.frames;
            result.last = ReadFrame();
            if (sink && !sink(i, result.last)) break;
        }
        // Copied inside the block, since the drawer is destroyed at its end, while the stepped
        // clock is still installed.
        result.animTime = drawer->animTime;
    }
    // The source found before, the stand-in included, is put back.
    SetClockSource(previous);
    return result;
}

bool WritePng(const std::string& path, const SImage& image) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in a later png call
    // also ends in this cleanup. The null tests come first because png_jmpbuf needs a valid
    // struct.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    // PNG rows run from the top, the image's from the bottom, hence the countdown.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            row[x * 3] = p[0];
            row[x * 3 + 1] = p[1];
            row[x * 3 + 2] = p[2];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only at the close, so its result decides success.
    return std::fclose(f) == 0;
}

namespace {
// Writes the low byte first whatever the host's byte order; Put32 builds on it.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
}  // namespace

bool WriteBmp24(const std::string& path, const SImage& image) {
    // Rounds a row up to a multiple of four bytes: width 5 needs 15 bytes and gets 16.
    const uint32_t stride = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t pixels = stride * image.height;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 14 + 40 + pixels);
    Put32(out, 0);
    Put32(out, 14 + 40);
    Put32(out, 40);
    Put32(out, image.width);
    Put32(out, image.height);  // positive: rows bottom-up, as read back
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, pixels);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = 0; y < image.height; ++y) {
        size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            // The file wants blue, green, red, the reverse of the image's order.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        // Fills the row with zeros up to the stride, so the size matches the header's count.
        out.resize(start + stride, 0);
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

// zenthor_render: draws the real scene offscreen from a pack file and writes PNG or
// BMP pictures, for the screenshot, the preview bitmap, the tests and the benchmarks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/contact_sheet.h"
#include "tools/offscreen.h"

namespace {

// The text passes through fprintf as a format, so the doubled percent sign prints as one.
void Usage() {
    std::fprintf(stderr,
                 "usage: zenthor_render --pack FILE [--out X.png] [--bmp X.bmp] [--loading X.png]\n"
                 "         [--width W] [--height H] [--time SECONDS] [--seed N] [--rate FRAMES_PER_SECOND]\n"
                 "         [--fps 0|1] [--demon 0|1] [--camera-time PERCENT] [--exact]\n"
                 "         [--frames N --pattern DIR/frame%%03d.png] [--contact-sheet X.png]\n");
}

// Accepts text only when the whole of it is a number within the inclusive limits: "12x" fails
// because end stops at the x, and an empty string because end never moves. The target keeps its
// old value on failure.
bool ParseInt(const char* text, long low, long high, int* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || v < low || v > high) return false;
    *out = static_cast<int>(v);
    return true;
}

bool ParseDouble(const char* text, double low, double high, double* out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // The range test is written as a negation so that "nan", which strtod accepts, fails it;
    // comparisons with NaN are false.
    if (end == text || *end != 0 || !(v >= low && v <= high)) return false;
    *out = v;
    return true;
}

// The pattern takes exactly one integer conversion and nothing else.
bool ValidPattern(const std::string& pattern) {
    // The pattern becomes the format of a snprintf call with a single int argument, so a second
    // conversion or one of another type would read an argument that is not there or misread it.
    // "frame%03d.png" passes; "%s", "%ld" and a lone percent sign at the end do not.
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // A doubled percent sign prints a literal one and takes no argument, so both characters
        // are skipped.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < pattern.size() && (pattern[j] == '0' || (pattern[j] >= '1' && pattern[j] <= '9'))) ++j;
        if (j >= pattern.size() || pattern[j] != 'd') return false;
        ++conversions;
        // Resumes after the d, so "%d%d" is counted as two and rejected.
        i = j;
    }
    return conversions == 1;
}

// The settings a picture may differ in. The camera goes past the dialog's range
// (0 stops it) so that pictures can show the scene still or fast.
struct STooledSetting {
    const char* option;
    // A member pointer lets one table row drive the parsing, the limits and the override, with no
    // branch per setting in main.
    int32_t SSettings::*field;
    long low, high;
};
const STooledSetting TOOLED_SETTINGS[] = {
    {"--fps", &SSettings::fps, 0, 1},
    {"--demon", &SSettings::demon, 0, 1},
    {"--camera-time", &SSettings::cameraTime, 0, 1000},
};

// Returns a pointer into the static table, or null for an unknown option, which main then answers
// with the usage text.
const STooledSetting* ToolSetting(const std::string& option) {
    for (const STooledSetting& t : TOOLED_SETTINGS)
        if (option == t.option) return &t;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    SRenderOptions options;
    std::string pack, out, bmp, loading, pattern, sheet;
    int frames = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // First means that a value follows, later that it parsed. An option left without its value
        // matches no branch below and ends in the usage text.
        bool ok = value != nullptr;
        if (arg == "--exact") {
            options.shortcuts.ExactDrawing();  // without the savings that change pixels
            // This option takes no value, so it must skip the extra step at the end of the loop.
            continue;
        }
        if (arg == "--pack" && ok) pack = value;
        else if (arg == "--out" && ok) out = value;
        else if (arg == "--bmp" && ok) bmp = value;
        else if (arg == "--loading" && ok) loading = value;
        else if (arg == "--pattern" && ok) pattern = value;
        else if (arg == "--contact-sheet" && ok) sheet = value;
        else if (arg == "--width" && ok) ok = ParseInt(value, 1, 8192, &options.width);
        else if (arg == "--height" && ok) ok = ParseInt(value, 1, 8192, &options.height);
        else if (arg == "--time" && ok) ok = ParseDouble(value, 0, 36000, &options.animTime);
        else if (arg == "--rate" && ok) ok = ParseDouble(value, 1, 1000, &options.frameRate);
        else if (const STooledSetting* t = ToolSetting(arg); t && ok) {
            int number = 0;
            ok = ParseInt(value, t->low, t->high, &number);
            // A failed parse stores 0 here, but the check after the chain exits before the options
            // are used.
            options.settings.Set(t->field, number);
        }
        else if (arg == "--frames" && ok) ok = ParseInt(value, 0, 100000, &frames);
        else if (arg == "--seed" && ok) {
            // Parsed as a non-negative int, so the cast to unsigned keeps the value.
            int seed = 0;
            ok = ParseInt(value, 0, 2147483647, &seed);
            options.seed = static_cast<uint32_t>(seed);
        } else {
            Usage();
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "zenthor_render: bad value for %s\n", arg.c_str());
            return 2;
        }
        ++i;
    }
    // A pack and at least one output are required; a pattern without a frame count is not an
    // output. Bad command lines exit with 2, failures while loading, rendering or writing with 1.
    if (pack.empty() || (out.empty() && bmp.empty() && loading.empty() && sheet.empty() && frames == 0)) {
        Usage();
        return 2;
    }
    if (frames > 0 && !ValidPattern(pattern)) {
        std::fprintf(stderr, "zenthor_render: --frames needs --pattern with one %%d conversion\n");
        return 2;
    }
    // Asks for the value the run will use, so a default of 0 would be caught as well as an
    // explicit one.
    if (!sheet.empty() && options.Setting(&SSettings::cameraTime) == 0) {
        std::fprintf(stderr, "zenthor_render: a contact sheet needs a moving camera (--camera-time above 0)\n");
        return 2;
    }
    if (!LoadPackFromFile(pack)) {
        std::fprintf(stderr, "zenthor_render: cannot read the pack %s\n", pack.c_str());
        return 1;
    }
    if (!UseOffscreenContext(options.width, options.height)) {
        std::fprintf(stderr, "zenthor_render: no offscreen OpenGL context\n");
        return 1;
    }
    bool written = true;
    // A failed sheet affects the exit code but does not stop the other outputs.
    if (!sheet.empty() && !WriteContactSheet(sheet, options)) {
        std::fprintf(stderr, "zenthor_render: cannot write the contact sheet %s\n", sheet.c_str());
        written = false;
    }
    // When the sheet was the only output, the separate scene run below would produce nothing to
    // save.
    if (!sheet.empty() && out.empty() && bmp.empty() && loading.empty() && frames == 0) {
        ReleaseOffscreenContext();
        return written ? 0 : 1;
    }
    // Left empty without --frames, which RenderScene takes as no sink.
    FrameSink sink;
    if (frames > 0) {
        sink = [&](int index, const SImage& image) {
            char name[4096];
            std::snprintf(name, sizeof name, pattern.c_str(), index);
            if (!WritePng(name, image)) {
                std::fprintf(stderr, "zenthor_render: cannot write %s\n", name);
                written = false;
                // Ends the sequence at the first file that cannot be written. The captured flag
                // carries the failure to the exit code.
                return false;
            }
            return true;
        };
    }
    // The frame at the requested time is already index 0, so --frames 3 asks for 2 extra and
    // writes indexes 0, 1 and 2.
    SRenderResult result = RenderScene(options, frames > 0 ? frames - 1 : 0, sink);
    if (!loading.empty() && !WritePng(loading, result.loading)) {
        std::fprintf(stderr, "zenthor_render: cannot write %s\n", loading.c_str());
        written = false;
    }
    // With --frames above 1 this is the last frame of the sequence, not the one at the requested
    // time. The BMP below uses the same image.
    if (!out.empty() && !WritePng(out, result.last)) {
        std::fprintf(stderr, "zenthor_render: cannot write %s\n", out.c_str());
        written = false;
    }
    if (!bmp.empty() && !WriteBmp24(bmp, result.last)) {
        std::fprintf(stderr, "zenthor_render: cannot write %s\n", bmp.c_str());
        written = false;
    }
    ReleaseOffscreenContext();
    return written ? 0 : 1;
}

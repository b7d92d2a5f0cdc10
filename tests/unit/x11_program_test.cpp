// The Linux program's own rules that need no X server: how its command line picks
// the window and the run's options, and the one-line report of embedded runs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/run_request.h"
#include "base/settings.h"
#include "platform/linux/help_locator.h"
#include "platform/linux/stderr_report.h"
#include "platform/x11/preview_picture.h"
#include "programs/linux/command_line.h"

namespace {

// Builds the argument array as main() receives it: the program name first, then the case's
// arguments, then a null that argc leaves out, hence size() - 1. For {"-root"} argc is 2. The
// casts only satisfy the char** parameter: the strings are literals, so nothing may write through
// them. daemonWindow stands in for the value of XSCREENSAVER_WINDOW, with null for a variable that
// is not set, so the tests do not depend on the real environment.
bool Parse(std::vector<const char*> args, const char* daemonWindow, SCommandLine* line) {
    std::vector<char*> argv = {const_cast<char*>("zenthor3d")};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(argv.size() - 1), argv.data(), daemonWindow, line);
}

// A window of 0 means the request carries none. The preview and password switches also fill the
// window, but with EMBED_NONE, so a window alone does not make a run embedded.
struct SEmbedCase {
    const char* what;
    std::vector<const char*> args;
    const char* daemonWindow;
    EEmbedding embed;
    ERunMode mode;
    unsigned long window;  // the request's window
};

// The rows fix an order of precedence: an explicit id beats the daemon's variable, and the
// variable turns -root from EMBED_ROOT into EMBED_WINDOW. With options but no switch the variable
// still counts; with /c it does not. Handles after a switch are read loosely, so "  17x" gives 17,
// while the id option refuses trailing text (see BadArgumentsGetOneLine).
TEST(LinuxCommandLine, PicksTheModeAndTheWindow) {
    const SEmbedCase cases[] = {
        {"saver switch", {"/s"}, nullptr, EMBED_NONE, RUN_SAVER, 0},
        {"no argument, no daemon", {}, nullptr, EMBED_NONE, RUN_CONFIG, 0},
        {"no argument, empty daemon variable", {}, "", EMBED_NONE, RUN_CONFIG, 0},
        {"root without a daemon", {"-root"}, nullptr, EMBED_ROOT, RUN_SAVER, 0},
        {"root, two dashes, as the daemon starts it", {"--root"}, "0x2a00007", EMBED_WINDOW, RUN_SAVER, 0x2a00007},
        {"root with the daemon's decimal id", {"-root"}, "4194305", EMBED_WINDOW, RUN_SAVER, 4194305},
        {"root after a one-dash word not ours", {"-install", "-root"}, nullptr, EMBED_ROOT, RUN_SAVER, 0},
        {"hex id", {"-window-id", "0x2a00007"}, nullptr, EMBED_WINDOW, RUN_SAVER, 0x2a00007},
        {"decimal id", {"-window-id", "4711"}, nullptr, EMBED_WINDOW, RUN_SAVER, 4711},
        {"double-dash id with =", {"--window-id=0x10"}, nullptr, EMBED_WINDOW, RUN_SAVER, 0x10},
        {"command line wins over the variable", {"-window-id", "77"}, "0x400001", EMBED_WINDOW, RUN_SAVER, 77},
        {"daemon variable alone", {}, "0x400001", EMBED_WINDOW, RUN_SAVER, 0x400001},
        {"daemon variable alone with an option", {"--no-fps"}, "0x400001", EMBED_WINDOW, RUN_SAVER, 0x400001},
        {"daemon variable with a switch is ignored", {"/c"}, "0x400001", EMBED_NONE, RUN_CONFIG, 0},
        {"preview switch and its handle", {"/p", "4711"}, nullptr, EMBED_NONE, RUN_PREVIEW, 4711},
        {"password switch and its handle", {"-A", "  17x"}, nullptr, EMBED_NONE, RUN_PASSWORD, 17},
        {"preview without a handle", {"/p"}, nullptr, EMBED_NONE, RUN_NOTHING, 0},
        {"a single-letter switch is not an option", {"-s"}, nullptr, EMBED_NONE, RUN_SAVER, 0},
        {"a one-dash word keeps the switch rules", {"-scr"}, nullptr, EMBED_NONE, RUN_SAVER, 0},
        {"a one-dash word that names no mode", {"-bogus"}, nullptr, EMBED_NONE, RUN_NOTHING, 0},
        {"two dashes and one letter name nothing", {"--s"}, nullptr, EMBED_NONE, RUN_NOTHING, 0},
        {"a letter that names no mode", {"x"}, nullptr, EMBED_NONE, RUN_NOTHING, 0},
    };
    for (const SEmbedCase& c : cases) {
        SCommandLine line;
        // A failed parse ends the test here, since the fields checked below mean nothing without a
        // parsed line. The later checks are EXPECTs, so one bad row shows all its mismatches.
        ASSERT_TRUE(Parse(c.args, c.daemonWindow, &line)) << c.what << ": " << line.error;
        EXPECT_EQ(ACTION_RUN, line.action) << c.what;
        EXPECT_EQ(c.embed, line.embed) << c.what;
        EXPECT_EQ(c.mode, line.request.mode) << c.what;
        // Both EMBED_ROOT and EMBED_WINDOW have to set the flag; the preview of window 4711 must
        // leave it false.
        EXPECT_EQ(c.embed != EMBED_NONE, line.request.embedded) << c.what;
        EXPECT_EQ(static_cast<WindowHandle>(c.window), line.request.window) << c.what;
        // Holds for every row, whatever the mode, even RUN_CONFIG and RUN_NOTHING.
        EXPECT_TRUE(line.request.pacedByDefault) << c.what;
    }
}

// -1 can stand for "not given" because no accepted value is negative: the flags are 0 or 1, the
// camera speed is 10 to 100 and the cap 0 to 1000.
struct SOptionCase {
    const char* what;
    std::vector<const char*> args;
    int32_t fps, sounds, demon, cameraTime, maxFps;  // -1: not given
};

// Asks Has() before Get(), so an option that was left out comes back as -1 and stays distinct from
// one set to 0: --no-fps gives 0, no fps option gives -1.
int32_t Given(const SSettingOverrides& o, int32_t SSettings::*field) { return o.Has(field) ? o.Get(field) : -1; }

// A later option overrides an earlier one of the same setting: --camera-speed 100 followed by 20
// leaves 20. Options may stand before or after the switch, and the frame cap is accepted with /c,
// where the settings options are refused.
TEST(LinuxCommandLine, OptionsReplaceSettingsForTheRun) {
    const SOptionCase cases[] = {
        {"plain saver run: nothing replaced, no cap given", {"/s"}, -1, -1, -1, -1, -1},
        {"the daemon's own -fps", {"-root", "-fps"}, 1, -1, -1, -1, -1},
        {"every option, two dashes",
         {"--root", "--no-fps", "--no-sounds", "--demon", "--camera-speed", "55", "--max-fps", "0"}, 0, 0, 1, 55, 0},
        {"one dash and = forms", {"-root", "-no-demon", "-camera-speed=10", "-max-fps=1000"}, -1, -1, 0, 10, 1000},
        {"the last of two wins", {"-root", "--fps", "--no-fps", "--camera-speed", "100", "--camera-speed", "20"},
         0, -1, -1, 20, -1},
        {"options with the saver switch", {"--sounds", "/s", "--max-fps", "30"}, -1, 1, -1, -1, 30},
        {"the frame cap with the dialog", {"/c", "--max-fps", "10"}, -1, -1, -1, -1, 10},
    };
    for (const SOptionCase& c : cases) {
        SCommandLine line;
        ASSERT_TRUE(Parse(c.args, nullptr, &line)) << c.what << ": " << line.error;
        const SSettingOverrides& o = line.request.overrides;
        EXPECT_EQ(c.fps, Given(o, &SSettings::fps)) << c.what;
        EXPECT_EQ(c.sounds, Given(o, &SSettings::sounds)) << c.what;
        EXPECT_EQ(c.demon, Given(o, &SSettings::demon)) << c.what;
        EXPECT_EQ(c.cameraTime, Given(o, &SSettings::cameraTime)) << c.what;
        // The cap is a field of the request, not one of the overrides, and has its own mark for
        // "not given", so the table's -1 is translated. A cap of 0 is a given value and must
        // arrive as 0.
        EXPECT_EQ(c.maxFps == -1 ? FRAME_CAP_NOT_GIVEN : c.maxFps, line.request.maxFps) << c.what;
    }
}

// Whatever follows --help or --version is not judged: a camera speed of 5 is below the minimum of
// 10 and --bogus is unknown, yet both lines parse. Arguments before it, such as /s, do not change
// the action.
TEST(LinuxCommandLine, HelpAndVersionEndTheLineAtOnce) {
    const struct {
        std::vector<const char*> args;
        ECommandAction action;
    } cases[] = {
        {{"--help"}, ACTION_HELP},
        {{"-help"}, ACTION_HELP},
        {{"/s", "--help", "--camera-speed", "5"}, ACTION_HELP},
        {{"--version"}, ACTION_VERSION},
        {{"-root", "--version", "--bogus"}, ACTION_VERSION},
    };
    for (const auto& c : cases) {
        SCommandLine line;
        // The first argument serves as the row's label, so each row needs at least one.
        ASSERT_TRUE(Parse(c.args, nullptr, &line)) << c.args[0] << ": " << line.error;
        EXPECT_EQ(c.action, line.action) << c.args[0];
    }
    EXPECT_STRNE("", ProgramVersion());
}

// The error is the complete expected text, so any change of wording in the parser has to be made
// here too.
struct SBadCase {
    const char* what;
    std::vector<const char*> args;
    const char* daemonWindow;
    const char* error;
};

// The numbers sit right at the limits: 9 and 101 around 10 to 100, and 0x100000000, which is one
// more than 32 bits hold. The 20-digit cap checks that an overflowing number is refused rather
// than wrapped into the range. Messages name an option with two dashes even when it was typed with
// one, and quote the value as typed; "-1" after --max-fps is taken as its value, not as another
// option.
TEST(LinuxCommandLine, BadArgumentsGetOneLine) {
    const SBadCase cases[] = {
        {"unknown option", {"--bogus"}, nullptr, "unknown option --bogus (zenthor3d --help lists the options)"},
        {"unknown option with a value", {"/s", "--speed=5"}, nullptr,
         "unknown option --speed (zenthor3d --help lists the options)"},
        {"a flag given a value", {"-root", "--fps=1"}, nullptr, "--fps takes no value"},
        {"help given a value", {"--help=all"}, nullptr, "--help takes no value"},
        {"speed below the range", {"-root", "--camera-speed", "9"}, nullptr,
         "--camera-speed wants a whole number from 10 to 100, not \"9\""},
        {"speed above the range", {"-root", "--camera-speed", "101"}, nullptr,
         "--camera-speed wants a whole number from 10 to 100, not \"101\""},
        {"speed missing", {"-root", "--camera-speed"}, nullptr,
         "--camera-speed wants a whole number from 10 to 100, none given"},
        {"speed with a unit", {"-root", "--camera-speed=50%"}, nullptr,
         "--camera-speed wants a whole number from 10 to 100, not \"50%\""},
        {"negative frame cap", {"--max-fps", "-1"}, nullptr,
         "--max-fps wants a whole number from 0 to 1000, not \"-1\""},
        {"frame cap too large to hold", {"--max-fps", "99999999999999999999"}, nullptr,
         "--max-fps wants a whole number from 0 to 1000, not \"99999999999999999999\""},
        {"id missing", {"-window-id"}, nullptr, "--window-id wants a window id (decimal or 0x hex), none given"},
        {"id with trailing text", {"-window-id", "12abc"}, nullptr,
         "--window-id wants a window id (decimal or 0x hex), not \"12abc\""},
        {"id bare 0x", {"-window-id", "0x"}, nullptr, "--window-id wants a window id (decimal or 0x hex), not \"0x\""},
        {"id zero", {"-window-id", "0"}, nullptr, "--window-id wants a window id (decimal or 0x hex), not \"0\""},
        {"id past 32 bits", {"-window-id", "0x100000000"}, nullptr,
         "--window-id wants a window id (decimal or 0x hex), not \"0x100000000\""},
        {"daemon variable unreadable", {"-root"}, "window", "XSCREENSAVER_WINDOW is not a window id: \"window\""},
        {"settings options with the dialog", {"/c", "--fps"}, nullptr,
         "--sounds, --fps, --demon and --camera-speed apply to saver runs only"},
        {"settings options with the preview", {"/p", "5", "--camera-speed", "50"}, nullptr,
         "--sounds, --fps, --demon and --camera-speed apply to saver runs only"},
    };
    for (const SBadCase& c : cases) {
        SCommandLine line;
        EXPECT_FALSE(Parse(c.args, c.daemonWindow, &line)) << c.what;
        EXPECT_EQ(std::string(c.error), line.error) << c.what;
        // The text must carry no line break of its own, not even at the end.
        EXPECT_EQ(std::string::npos, line.error.find('\n')) << c.what;
    }
}

// The set plays the part of the disk: a path exists exactly when it is listed. An empty found
// means that no help was located.
struct SHelpCase {
    const char* what;
    const char* program;
    std::set<std::string> files;
    const char* found;
};

// Paths are compared as text and ".." is not resolved, so the expected strings must be spelled
// just as the locator joins them. "/opt/z/libexec/xscreensaver/../../share" is the folder
// /opt/z/share. The relative row lists a file that would match, which shows that the refusal comes
// from the program path and not from a missing file.
TEST(HelpLocator, FindsTheHelpFromTheProgramsOwnPathOnly) {
    const std::string INSTALLED = "/opt/z/libexec/xscreensaver/../../share/doc/zenthor3d/index.html";
    const std::string BUILT = "/src/build/host/programs/../share/doc/zenthor3d/index.html";
    // The rows keep pointers into INSTALLED and BUILT, so those strings must outlive the table and
    // stay unchanged.
    const SHelpCase cases[] = {
        {"installed tree", "/opt/z/libexec/xscreensaver/zenthor3d", {INSTALLED}, INSTALLED.c_str()},
        {"build tree", "/src/build/host/programs/zenthor3d", {BUILT}, BUILT.c_str()},
        {"nothing there", "/opt/z/libexec/xscreensaver/zenthor3d", {}, ""},
        {"a relative program path is not trusted", "programs/zenthor3d", {"programs/../share/doc/zenthor3d/index.html"},
         ""},
        {"no program path", "", {}, ""},
    };
    for (const SHelpCase& c : cases) {
        std::vector<std::string> asked;
        // The callback replaces the file check and records each path asked for, including those
        // that do not exist.
        std::string found = FindHelpDocument(c.program, [&](const std::string& path) {
            asked.push_back(path);
            return c.files.count(path) != 0;
        });
        EXPECT_EQ(std::string(c.found), found) << c.what;
        // Every place looked at hangs off the program's own folder, none off the current one.
        const std::string program(c.program);
        // rfind(prefix, 0) can match only at position 0, so it returns 0 exactly when the path
        // starts with the program's folder, slash included. For an empty program path rfind gives
        // npos, and adding 1 wraps to 0: the prefix is empty and any path passes, so that row
        // rests on the check of the result above.
        for (const std::string& path : asked)
            EXPECT_EQ(0u, path.rfind(program.substr(0, program.rfind('/') + 1), 0)) << c.what << ": " << path;
    }
}

// A 24-bit BMP of the given size whose pixel (x, y) from the top is (x, y, x + y).
std::vector<uint8_t> Bmp(int width, int height, bool bottomUp) {
    // BMP rows are padded to a multiple of 4 bytes: width 3 needs 9 bytes and takes 12, width 4
    // needs 12 and takes 12.
    const int stride = (width * 3 + 3) & ~3;
    // 54 bytes are the 14-byte file header plus the 40-byte info header. The zero fill also
    // supplies the fields not set below, such as the compression at offset 30, where 0 means none.
    std::vector<uint8_t> b(54 + static_cast<size_t>(stride) * height, 0);
    // Writes the lowest byte first, as BMP stores its numbers, whatever the byte order of the
    // machine.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    // A negative height marks rows stored from the top down. The cast keeps its two's complement
    // bits: -2 is written as 0xfffffffe.
    put32(22, static_cast<uint32_t>(bottomUp ? height : -height));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Turns the row counted from the top into the stored row. With height 2 and bottomUp,
            // y = 0 is stored as row 1, at byte 54 + 12 for width 3.
            uint8_t* p = &b[54 + static_cast<size_t>(bottomUp ? height - 1 - y : y) * stride + x * 3];
            p[0] = static_cast<uint8_t>(x + y);  // blue first
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x);
        }
    return b;
}

// Both files hold the same picture, so the decoder must give identical pixels for either sign of
// the height.
TEST(PreviewPicture, DecodesBothRowOrdersWithPadding) {
    for (bool bottomUp : {true, false}) {
        std::vector<uint8_t> file = Bmp(3, 2, bottomUp);  // 9 bytes a row, padded to 12
        SRgbImage image;
        ASSERT_TRUE(DecodeBmp24(file.data(), file.size(), &image));
        // The size has to be right before the loops index the pixels by it.
        ASSERT_EQ(3, image.width);
        ASSERT_EQ(2, image.height);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // The decoded image runs from the top down, red first and without padding: pixel
                // (1, 1) starts at (1 * 3 + 1) * 3 = 12, where the file's row would start at 12
                // and the pixel at 15.
                const uint8_t* p = &image.rgb[(y * 3 + x) * 3];
                EXPECT_EQ(x, p[0]);
                EXPECT_EQ(y, p[1]);
                EXPECT_EQ(x + y, p[2]);
            }
    }
}

// Each row spoils one thing in a valid file of 54 + 4 * 12 = 102 bytes, so a refusal points to
// that one check. Byte 11 set to 0x40 moves the pixel offset from 54 to 16438, far past the end.
// Byte 21 is the top byte of the width, so 0x7f turns 4 into 0x7f000004, whose row length in bytes
// no longer fits in 32 bits.
TEST(PreviewPicture, RefusesWhatItCannotReadWithoutReadingPastTheData) {
    const std::vector<uint8_t> good = Bmp(4, 4, true);
    struct SCase {
        const char* what;
        size_t at;  // byte changed, or the new length when cut
        int value;  // -1: cut at `at`
    } cases[] = {
        {"cut in the header", 30, -1},
        {"cut in the last row", good.size() - 1, -1},
        {"not BM", 0, 'X'},
        {"8 bits a pixel", 28, 8},
        {"compressed", 30, 1},
        {"pixels start past the end", 11, 0x40},
        {"zero width", 18, 0},
        {"width of 2^31 - 1", 21, 0x7f},
    };
    for (const SCase& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.value < 0) {
            // The shorter size is what the decoder is told below, so it must compare the header's
            // claims with that size.
            bad.resize(c.at);
        } else {
            if (c.what == std::string("zero width")) bad[18] = 0;
            bad[c.at] = static_cast<uint8_t>(c.value);
        }
        SRgbImage image;
        EXPECT_FALSE(DecodeBmp24(bad.data(), bad.size(), &image)) << c.what;
    }
    SRgbImage image;
    // No data at all is refused as well, with a null pointer and length 0.
    EXPECT_FALSE(DecodeBmp24(nullptr, 0, &image));
}

TEST(PreviewPicture, ScalesLikeTheWindowsLoaderDown152x112) {
    SRgbImage flat;
    flat.width = 200;
    flat.height = 150;
    flat.rgb.assign(200 * 150 * 3, 0);
    // Red up to column 100, blue from 101.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) flat.rgb[(y * 200 + x) * 3 + (x < 101 ? 0 : 2)] = 200;
    // Each target column covers 200 / 152, about 1.32, source columns. Column 10 covers about 13.2
    // to 14.5, all red, and column 140 about 184.2 to 185.5, all blue, so a colour there must come
    // out as exactly 200, without rounding loss.
    SRgbImage small = ScaleImage(flat, 152, 112);
    ASSERT_EQ(152, small.width);
    ASSERT_EQ(112, small.height);
    // Checked before the indexing below; the u keeps the product unsigned like size().
    ASSERT_EQ(152u * 112 * 3, small.rgb.size());
    EXPECT_EQ(200, small.rgb[(50 * 152 + 10) * 3 + 0]);
    EXPECT_EQ(0, small.rgb[(50 * 152 + 10) * 3 + 2]);
    EXPECT_EQ(200, small.rgb[(50 * 152 + 140) * 3 + 2]);
    // The column over the seam (source 100 to 101.3) takes some of both.
    const uint8_t* seam = &small.rgb[(50 * 152 + 76) * 3];
    // Only a mixture is demanded, not its exact shares; picking the nearest source column would
    // leave one of the two at 0.
    EXPECT_GT(seam[0], 0);
    EXPECT_GT(seam[2], 0);
    SRgbImage same = ScaleImage(flat, 200, 150);
    // Scaling to the same size must return every byte unchanged.
    EXPECT_EQ(flat.rgb, same.rgb);
    EXPECT_TRUE(ScaleImage(flat, 0, 10).rgb.empty());
}

// A run of line breaks inside the text becomes one ": ", and breaks at the start or end are
// dropped: "a\r\nb\n" turns into "a: b". Null is treated like an empty text and leaves just the
// prefix with its trailing blank.
TEST(StderrReport, TheFatalReportBecomesOneLine) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"CSaverApp::InitInstance() -> CSaverApp::DoSaver()\n\n\"Could not create main window\"",
         "zenthor3d: CSaverApp::InitInstance() -> CSaverApp::DoSaver(): \"Could not create main window\""},
        {"\n\n\"Unknown Error\"", "zenthor3d: \"Unknown Error\""},
        {"a\r\nb\n", "zenthor3d: a: b"},
        {"", "zenthor3d: "},
        {nullptr, "zenthor3d: "},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(c.line), OneLineReport(c.text));
}

}  // namespace

// The numbers behind the picture, read back on the real drawer: text decoded from a
// font whose every cell has a colour of its own, and values taken from OpenGL state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "render/gl_drawer.h"
#include "resources/pack.h"
#include "tests/unit/images_scene_fixtures.h"
#include "tools/offscreen.h"

namespace {

const int W = 640;
const int H = 480;

// Cell c of the font is one flat colour: red c, green 255 - c, blue 77, opaque.
// Rows are stored bottom-up; row 0 of the grid is the top of the picture.
std::vector<uint8_t> CodedFont() {
    std::vector<uint8_t> body;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            int code = (15 - y / 16) * 16 + x / 16;
            body.insert(body.end(), {77, uint8_t(255 - code), uint8_t(code), 255});  // B, G, R, A
        }
    return MakeTGA(32, 0, 256, 256, body);
}

// The code of a coded-font cell drawn at this pixel, or -1.
int CodeAt(const SImage& frame, int x, int y) {
    const uint8_t* p = frame.At(x, y);
    if (p[2] != 77 || p[0] + p[1] != 255) return -1;
    return p[0];
}

// Text drawn with DrawString(x, y, w, h) in the coded font, read cell by cell.
std::string ReadText(const SImage& frame, float x, float y, float w, float h) {
    std::string text;
    int py = static_cast<int>((1 - y - h / 2) * frame.height);
    for (int i = 0;; ++i) {
        int px = static_cast<int>((x + w * (i + 0.5f)) * frame.width);
        if (px >= frame.width) break;
        int code = CodeAt(frame, px, py);
        if (code < 0) break;
        text += static_cast<char>(code);
    }
    return text;
}

class RenderValuesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(UseOffscreenContext(W, H)); }
    static void TearDownTestSuite() { ReleaseOffscreenContext(); }
    void SetUp() override {
        ASSERT_TRUE(UseOffscreenContext(W, H));
        GetGlobalPack().Clear();
        SetDefaultSettings();
        ClearEffectPools();
        SetClockSource(&clock);
    }
    void TearDown() override { SetClockSource(nullptr); }

    std::unique_ptr<CGLDrawer> NewDrawer() {
        std::unique_ptr<CGLDrawer> drawer(new CGLDrawer);
        drawer->InitWithPresenter([] {});
        return drawer;
    }
    CSteppedClock clock;
};

// The rate is 1 / the raw step of the last frame (the smoothed step of a first
// frame is a tenth of it), and a step below 0.0001 s counts as one second.
TEST_F(RenderValuesTest, FrameRateTextShowsTheRawStepAndOneForTinySteps) {
    const std::vector<uint8_t> font = CodedFont();
    GetGlobalPack().AddRecord("texture/font.tga", font.data(), uint32_t(font.size()));
    Settings.fps = 1;
    struct SCase {
        double step;
        const char* text;
    };
    const SCase cases[] = {
        {0.004, "250.00 fps"}, {0.03, "33.33 fps"}, {3.0, "0.33 fps"},
        {0.00012, "8333.33 fps"}, {0.00005, "1.00 fps"}, {0.0, "1.00 fps"},
    };
    for (const SCase& c : cases) {
        auto drawer = NewDrawer();
        clock.Advance(c.step);
        drawer->Draw();
        EXPECT_EQ(ReadText(ReadFrame(), 0.02f, 0.02f, 0.02f, 0.02f), c.text) << "step " << c.step;
    }
    // Off: nothing in the corner.
    Settings.fps = 0;
    auto drawer = NewDrawer();
    clock.Advance(0.004);
    drawer->Draw();
    EXPECT_EQ(ReadText(ReadFrame(), 0.02f, 0.02f, 0.02f, 0.02f), "");
}

}  // namespace

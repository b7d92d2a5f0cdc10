// The numbers behind the picture, read back on the real drawer: text decoded from a
// font whose every cell has a colour of its own, and values taken from OpenGL state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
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

// One vertex as feedback mode reports it: window position, colour, texture coordinate.
struct SFeedbackVertex {
    float x, y, z, w;
    float r, g, b, a;
    float s, t, p, q;
};

// Everything draw() sends, vertex by vertex of each primitive OpenGL made of it
// (strips and fans come back as their triangles).
std::vector<SFeedbackVertex> Feedback(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer too small";
    std::vector<SFeedbackVertex> out;
    const size_t stride = sizeof(SFeedbackVertex) / sizeof(GLfloat);
    auto take = [&](size_t& i, size_t vertices) {
        for (size_t v = 0; v < vertices; ++v, i += stride) {
            SFeedbackVertex vertex;
            std::memcpy(&vertex, &buffer[i], sizeof vertex);
            out.push_back(vertex);
        }
    };
    for (size_t i = 0; i < size_t(std::max(used, 0));) {
        GLint token = GLint(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) take(i, size_t(buffer[i++]));
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) take(i, 2);
        else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                 token == GL_COPY_PIXEL_TOKEN) take(i, 1);
        else if (token == GL_PASS_THROUGH_TOKEN) ++i;
        else {
            ADD_FAILURE() << "unknown feedback token " << token;
            break;
        }
    }
    return out;
}

// A world in which window coordinates give world coordinates back: an orthographic
// box 1 unit a pixel around the origin, 1000 deep either way, and no view transform.
void WorldAsWindow() {
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-W / 2.0, W / 2.0, -H / 2.0, H / 2.0, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// World position of a feedback vertex under WorldAsWindow.
SVector3 WorldOf(const SFeedbackVertex& v) {
    return {v.x - W / 2.0f, v.y - H / 2.0f, (1.0f - 2.0f * v.z) * 1000.0f};
}

struct SExpectedVertex {
    SVector3 position;
    float s, t;
    float r, g, b, a;
};

// Whether some vertex sent has this position, texture coordinate and colour.
bool Sent(const std::vector<SFeedbackVertex>& sent, const SExpectedVertex& e, float tolerance = 2e-3f) {
    for (const SFeedbackVertex& v : sent) {
        SVector3 p = WorldOf(v);
        if (std::fabs(p.x - e.position.x) > tolerance || std::fabs(p.y - e.position.y) > tolerance ||
            std::fabs(p.z - e.position.z) > tolerance)
            continue;
        if (std::fabs(v.s - e.s) > 1e-4f || std::fabs(v.t - e.t) > 1e-4f) continue;
        if (std::fabs(v.r - e.r) > 1e-3f || std::fabs(v.g - e.g) > 1e-3f || std::fabs(v.b - e.b) > 1e-3f ||
            std::fabs(v.a - e.a) > 1e-3f)
            continue;
        return true;
    }
    return false;
}

std::string Describe(const SExpectedVertex& e) {
    char text[200];
    std::snprintf(text, sizeof text, "(%g, %g, %g) st (%g, %g) rgba (%g, %g, %g, %g)", e.position.x, e.position.y,
                  e.position.z, e.s, e.t, e.r, e.g, e.b, e.a);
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
        SetClockSource(&clock);
    }
    void TearDown() override { SetClockSource(nullptr); }

    std::unique_ptr<CGLDrawer> NewDrawer(int width = W, int height = H) {
        std::unique_ptr<CGLDrawer> drawer(new CGLDrawer);
        drawer->Reshape(width, height);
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

// The camera path at three settings: "CameraTime" 0 holds it at T = 0 whatever the
// animation time, 100 and 200 reach T = 6 at animation times 6 and 3. The eye is read
// back from the view matrix, the lens from the projection matrix.
TEST_F(RenderValuesTest, CameraFollowsItsPathAndLens) {
    struct SCase {
        int cameraTime;
        double animTime;
        int width, height;
        SVector3 eye;  // worked out from r, phi and theta of the path
    };
    const SCase cases[] = {
        // T = 0: r = 20, phi = 0.2, theta = -1.570795.
        {0, 7.3, 640, 480, {0.0000248f, -19.601332f, 3.973387f}},
        // T = 6: r = 5 sin 3 + 20 = 20.705601, phi = 0.4 sin 1.2 + 0.2 = 0.572816,
        // theta = sin 2 - 1.570795 = -0.661498.
        {100, 6.0, 640, 480, {13.730296f, -10.689136f, 11.222444f}},
        {200, 3.0, 800, 400, {13.730296f, -10.689136f, 11.222444f}},
    };
    for (const SCase& c : cases) {
        ASSERT_TRUE(UseOffscreenContext(c.width, c.height));
        Settings.cameraTime = c.cameraTime;
        auto drawer = NewDrawer(c.width, c.height);
        drawer->animTime = c.animTime;
        drawer->DrawGeometry();

        GLdouble m[16], p[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        glGetDoublev(GL_PROJECTION_MATRIX, p);
        // View = [R t]: the eye is -R^T t.
        double eye[3];
        for (int j = 0; j < 3; ++j) eye[j] = -(m[j * 4 + 0] * m[12] + m[j * 4 + 1] * m[13] + m[j * 4 + 2] * m[14]);
        EXPECT_NEAR(eye[0], c.eye.x, 2e-4) << c.cameraTime;
        EXPECT_NEAR(eye[1], c.eye.y, 2e-4) << c.cameraTime;
        EXPECT_NEAR(eye[2], c.eye.z, 2e-4) << c.cameraTime;
        // It looks at the origin (the view axis, R's third row, is along the eye) with z up (no roll).
        double length = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[j * 4 + 2], eye[j] / length, 1e-5) << c.cameraTime;
        EXPECT_NEAR(m[8], 0.0, 1e-6) << "screen right stays level";
        EXPECT_GT(m[9], 0.0) << "z is up";

        double fovy = 2 * std::atan(1 / p[5]) * 180 / M_PI;
        EXPECT_NEAR(fovy, 60.0, 1e-4);
        EXPECT_NEAR(p[5] / p[0], double(c.width) / c.height, 1e-6);
        EXPECT_NEAR(p[14] / (p[10] - 1), 0.5, 1e-6) << "near plane";
        EXPECT_NEAR(p[14] / (p[10] + 1), 100.0, 1e-3) << "far plane";
    }
}

// The backdrop at animation times 0 and 6, from a displaced eye: the sky and glow
// fans' centres and first rim vertex, the moon's corners and the forest ring.
TEST_F(RenderValuesTest, BackdropSendsItsCoordinatesAndColours) {
    auto drawer = NewDrawer();
    const SVector3 e = {10.0f, -20.0f, 4.0f};
    struct SDrift {
        double animTime;
        float skyT, glowS, glowT, rimT;  // sky centre t, glow centre s and t, sky rim 0 t
    };
    // c = T / 12, du = T / 28 + 0.5, dv = T / 16 + 2.3.
    const SDrift drifts[] = {{0.0, 1.0f, 0.5f, -1.3f, -3.0f}, {6.0, 0.5f, 0.285714f, -1.675f, -3.5f}};
    for (const SDrift& d : drifts) {
        drawer->animTime = d.animTime;
        WorldAsWindow();
        std::vector<SFeedbackVertex> sent = Feedback([&] { drawer->DrawBackdrop(e); });
        const float g = 0.25f;
        // The first rim vertex (a = 0, towards +x) is blue; b = a - 1.570795.
        const float rimS = float(4 * std::cos(-1.570795) + 1);
        const SExpectedVertex fans[] = {
            {{e.x, e.y, e.z + 20}, 1.0f, d.skyT, g, g, g, 1},
            {{e.x, e.y, e.z + 20}, d.glowS, d.glowT, g, g, g, 1},
            {{e.x + 90, e.y, e.z - 10}, rimS, d.rimT, 0, 0, 1, 1},
        };
        for (const SExpectedVertex& v : fans) EXPECT_TRUE(Sent(sent, v)) << "at " << d.animTime << ": " << Describe(v);
    }

    WorldAsWindow();
    std::vector<SFeedbackVertex> sent = Feedback([&] { drawer->DrawBackdrop(e); });
    const float m = 0.7f;
    const SExpectedVertex moon[] = {
        {{e.x + 60, e.y + 70, e.z + 15}, 0, 1, m, m, m, 1},
        {{e.x + 70, e.y + 60, e.z + 15}, 1, 1, m, m, m, 1},
        {{e.x + 70, e.y + 60, e.z + 28}, 1, 0, m, m, m, 1},
        {{e.x + 60, e.y + 70, e.z + 28}, 0, 0, m, m, m, 1},
    };
    for (const SExpectedVertex& v : moon) EXPECT_TRUE(Sent(sent, v)) << "moon " << Describe(v);
    // 21 columns around a circle of 90, the picture repeating 8 times (u = 0.4 i).
    for (int i = 0; i <= 20; ++i) {
        double a = i * 6.28318 / 20;
        SVector3 rim = {float(e.x + 90 * std::cos(a)), float(e.y + 90 * std::sin(a)), 0};
        const float u = float(i * 0.4);
        SExpectedVertex top = {{rim.x, rim.y, e.z + 10}, u, 0.98f, 0.5f, 0.5f, 0.5f, 1};
        SExpectedVertex bottom = {{rim.x, rim.y, e.z - 10}, u, 0.0f, 0.5f, 0.5f, 0.5f, 1};
        EXPECT_TRUE(Sent(sent, top)) << "forest top " << i << " " << Describe(top);
        EXPECT_TRUE(Sent(sent, bottom)) << "forest bottom " << i << " " << Describe(bottom);
    }
}

}  // namespace

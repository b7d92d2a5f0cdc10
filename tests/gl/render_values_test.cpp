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

#include "base/random.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "render/gl_drawer.h"
#include "render/liquid_surface.h"
#include "resources/pack.h"
#include "tools/stepped_clock.h"
#include "tests/unit/file_fixtures.h"
#include "tests/gl/harness/drawer_fixture.h"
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

class RenderValuesTest : public COffscreenDrawerTest<W, H> {
protected:

    std::unique_ptr<CGLDrawer> NewDrawer(int width = W, int height = H) {
        std::unique_ptr<CGLDrawer> drawer(new CGLDrawer);
        drawer->Reshape(width, height);
        drawer->InitWithPresenter([] {});
        return drawer;
    }
};

// The rate is 1 / the raw step of the last frame (the smoothed step of a first
// frame is a tenth of it), and a step below 0.0001 s counts as one second.
TEST_F(RenderValuesTest, FrameRateTextShowsTheRawStepAndOneForTinySteps) {
    const std::vector<uint8_t> font = CodedFont();
    GetGlobalPack().AddRecord("texture/font.tga", font.data(), uint32_t(font.size()));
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
        drawer->options.showFps = true;
        clock.Advance(c.step);
        drawer->Draw();
        EXPECT_EQ(ReadText(ReadFrame(), 0.02f, 0.02f, 0.02f, 0.02f), c.text) << "step " << c.step;
    }
    // Off: nothing in the corner.
    auto drawer = NewDrawer();
    drawer->options.showFps = false;
    clock.Advance(0.004);
    drawer->Draw();
    EXPECT_EQ(ReadText(ReadFrame(), 0.02f, 0.02f, 0.02f, 0.02f), "");
}

// The camera path at three speeds ("CameraTime"): 0 holds it at T = 0 whatever the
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
        auto drawer = NewDrawer(c.width, c.height);
        drawer->options.cameraSpeed = c.cameraTime;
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

// Every vertex of the backdrop's steps with its texture coordinate and colour, at
// two animation times from a displaced eye: what the drawer sends must be exactly
// this set (each one sent, nothing else sent).
std::vector<SExpectedVertex> BackdropVertices(const SVector3& e, double animTime) {
    std::vector<SExpectedVertex> out;
    auto clamp01 = [](double v) { return float(std::min(1.0, std::max(0.0, v))); };
    auto angle = [](int i, int n) { return i * 6.28318 / n; };
    auto rim = [&](double a, float z) { return SVector3{float(e.x + 90 * std::cos(a)), float(e.y + 90 * std::sin(a)), z}; };
    const float c = float(animTime / 12);
    const float du = float(animTime / 28 + 0.5), dv = float(animTime * 0.0625 + 2.3);
    const float g = 0.25f;
    // Sky and glow fans: the same centre and rim, other texture coordinates.
    out.push_back({{e.x, e.y, e.z + 20}, 1.0f, 1.0f - c, g, g, g, 1});
    out.push_back({{e.x, e.y, e.z + 20}, 1.0f - du, 1.0f - dv, g, g, g, 1});
    for (int i = 0; i <= 30; ++i) {
        double a = angle(i, 30), b = a - 1.570795;
        float r = clamp01(std::sin(a + 5.340703)), gr = clamp01(std::sin(a + 3.769908)),
              bl = clamp01(std::sin(a + 1.570795));
        SVector3 p = rim(a, e.z - 10);
        out.push_back({p, float(4 * std::cos(b) + 1), float(4 * std::sin(b) + 1 - c), r, gr, bl, 1});
        out.push_back({p, float(2 * std::cos(b) + 1 - du), float(2 * std::sin(b) + 1 - dv), r, gr, bl, 1});
    }
    // Moon.
    const float m = 0.7f;
    out.push_back({{e.x + 60, e.y + 70, e.z + 15}, 0, 1, m, m, m, 1});
    out.push_back({{e.x + 70, e.y + 60, e.z + 15}, 1, 1, m, m, m, 1});
    out.push_back({{e.x + 70, e.y + 60, e.z + 28}, 1, 0, m, m, m, 1});
    out.push_back({{e.x + 60, e.y + 70, e.z + 28}, 0, 0, m, m, m, 1});
    // Forest ring.
    for (int i = 0; i <= 20; ++i) {
        double a = angle(i, 20);
        const float u = float(i * 0.4);
        out.push_back({rim(a, e.z + 10), u, 0.98f, 0.5f, 0.5f, 0.5f, 1});
        out.push_back({rim(a, e.z - 10), u, 0.0f, 0.5f, 0.5f, 0.5f, 1});
    }
    // Ground fog: clear at the top, dark grey at the sky's rim, black below.
    for (int i = 0; i <= 20; ++i) {
        double a = angle(i, 20);
        out.push_back({rim(a, e.z + 5), 0, 0, 0.1f, 0.1f, 0.1f, 0});
        out.push_back({rim(a, e.z - 10), 0, 0, 0.1f, 0.1f, 0.1f, 1});
        out.push_back({rim(a, e.z - 25), 0, 0, 0, 0, 0, 1});
    }
    return out;
}

TEST_F(RenderValuesTest, BackdropSendsEveryVertexOfItsSteps) {
    auto drawer = NewDrawer();
    const SVector3 e = {10.0f, -20.0f, 4.0f};
    for (double t : {0.0, 6.0, 100.25}) {
        drawer->animTime = t;
        WorldAsWindow();
        std::vector<SFeedbackVertex> sent = Feedback([&] { drawer->DrawBackdrop(e); });
        const std::vector<SExpectedVertex> expected = BackdropVertices(e, t);
        for (const SExpectedVertex& v : expected) EXPECT_TRUE(Sent(sent, v)) << "at " << t << ": " << Describe(v);
        int stray = 0;
        for (const SFeedbackVertex& v : sent) {
            bool known = false;
            for (const SExpectedVertex& x : expected) {
                if (Sent({v}, x)) {
                    known = true;
                    break;
                }
            }
            if (!known && ++stray <= 5) {
                SVector3 p = WorldOf(v);
                ADD_FAILURE() << "at " << t << " a vertex of no step: (" << p.x << ", " << p.y << ", " << p.z << ") st ("
                              << v.s << ", " << v.t << ") rgba (" << v.r << ", " << v.g << ", " << v.b << ", " << v.a
                              << ")";
            }
        }
        EXPECT_EQ(stray, 0) << "at " << t;
    }
}

// The backdrop leaves the enable state as it found it, whatever that was, and the
// forest's and fog's blend function behind it.
TEST_F(RenderValuesTest, BackdropRestoresTheEnableState) {
    auto drawer = NewDrawer();
    const GLenum caps[] = {GL_LIGHTING, GL_CULL_FACE, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_BLEND};
    for (bool on : {true, false}) {
        for (GLenum cap : caps) on ? glEnable(cap) : glDisable(cap);
        glBlendFunc(GL_ONE, GL_ZERO);
        drawer->DrawBackdrop({1, 2, 3});
        for (GLenum cap : caps) EXPECT_EQ(glIsEnabled(cap) == GL_TRUE, on) << "cap 0x" << std::hex << cap;
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(source, GL_SRC_ALPHA);
        EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    }
}

struct SLightCase {
    const char* what;
    std::function<void(GLfloat*)> get;
    GLfloat expected[4];
};

// Light 0 and the material as one frame leaves them, read back from OpenGL.
TEST_F(RenderValuesTest, LightAndMaterialHoldTheirValues) {
    auto drawer = NewDrawer();
    drawer->animTime = 2.0;
    drawer->DrawGeometry();
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // The position is a world point, stored in eye space through the camera's view.
    const double world[4] = {3, 0, 5, 1};
    GLfloat eyePosition[4];
    for (int i = 0; i < 4; ++i)
        eyePosition[i] = GLfloat(m[i] * world[0] + m[4 + i] * world[1] + m[8 + i] * world[2] + m[12 + i] * world[3]);
    auto light = [](GLenum name) { return [name](GLfloat* v) { glGetLightfv(GL_LIGHT0, name, v); }; };
    auto material = [](GLenum name) { return [name](GLfloat* v) { glGetMaterialfv(GL_FRONT, name, v); }; };
    const SLightCase cases[] = {
        {"position", light(GL_POSITION), {eyePosition[0], eyePosition[1], eyePosition[2], eyePosition[3]}},
        {"ambient", light(GL_AMBIENT), {0, 0, 0, 1}},
        {"diffuse before any flicker tick", light(GL_DIFFUSE), {1, 1, 1, 1}},
        {"specular", light(GL_SPECULAR), {1, 1, 1, 1}},
        {"constant attenuation", light(GL_CONSTANT_ATTENUATION), {1}},
        {"linear attenuation", light(GL_LINEAR_ATTENUATION), {0.1f}},
        {"quadratic attenuation", light(GL_QUADRATIC_ATTENUATION), {0}},
        {"model ambient", [](GLfloat* v) { glGetFloatv(GL_LIGHT_MODEL_AMBIENT, v); }, {0.2f, 0.2f, 0.2f, 1}},
        {"material ambient", material(GL_AMBIENT), {1, 1, 1, 1}},
        {"material diffuse", material(GL_DIFFUSE), {1, 1, 1, 1}},
        {"material specular", material(GL_SPECULAR), {0, 0, 0, 1}},
        {"shininess", material(GL_SHININESS), {64}},
    };
    for (const SLightCase& c : cases) {
        GLfloat v[4] = {0, 0, 0, 0};
        c.get(v);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-5) << c.what << " [" << i << "]";
    }
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "lighting is on only around the scene";
}

// Each flicker tick draws one number for the diffuse grey (0.75 .. 1); only the
// last tick of a frame shows, and a frame without a tick keeps the colour it had.
TEST_F(RenderValuesTest, FlickerDrawsOneNumberPerTick) {
    auto drawer = NewDrawer();
    struct SFrame {
        double step;  // the smoothed step the ticker is given
        int ticks;
    };
    // 0.02 s carries over; 0.06 s in all is one tick; 0.16 s is two more; 0.17 s none.
    const SFrame frames[] = {{0.02, 0}, {0.04, 1}, {0.1, 2}, {0.01, 0}};
    float grey = 1.0f;
    uint32_t seed = 11;
    for (const SFrame& f : frames) {
        RandomSeed(++seed);
        for (int i = 0; i < f.ticks; ++i) grey = RandomRange(0.75f, 1.0f);
        const int next = RandomNext();
        drawer->smoothStep = f.step;
        RandomSeed(seed);
        drawer->DrawGeometry();
        ASSERT_EQ(drawer->flickerTicker.ticks, f.ticks) << "step " << f.step;
        EXPECT_EQ(RandomNext(), next) << "one draw per tick, step " << f.step;
        GLfloat diffuse[4];
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        EXPECT_EQ(diffuse[0], grey) << "step " << f.step;
        EXPECT_EQ(diffuse[1], grey);
        EXPECT_EQ(diffuse[2], grey);
        EXPECT_EQ(diffuse[3], 1.0f);
        EXPECT_GE(grey, 0.75f);
        EXPECT_LE(grey, 1.0f);
    }
    EXPECT_NE(grey, 1.0f);
}

// The surface's vertices by grid cell (row j from y, column k from x).
struct SCellVertex {
    int j, k;
    SVector3 position;
    SFeedbackVertex sent;
};

std::vector<SCellVertex> ByCell(const std::vector<SFeedbackVertex>& sent) {
    std::vector<SCellVertex> out;
    for (const SFeedbackVertex& v : sent) {
        SVector3 p = WorldOf(v);
        out.push_back({int(std::lround(p.y / 0.1)) + 32, int(std::lround(p.x / 0.1)) + 32, p, v});
    }
    return out;
}

// Three directional lights, red along +x or -x, green along +y or -y, blue along +z:
// a lit vertex's colour then shows its normal's components.
void LightsShowNormals(float sign) {
    const GLfloat zero[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, zero);
    const GLfloat directions[3][4] = {{sign, 0, 0, 0}, {0, sign, 0, 0}, {0, 0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        GLfloat colour[4] = {0, 0, 0, 1};
        colour[i] = 1;
        glEnable(GLenum(GL_LIGHT0 + i));
        glLightfv(GLenum(GL_LIGHT0 + i), GL_POSITION, directions[i]);
        glLightfv(GLenum(GL_LIGHT0 + i), GL_DIFFUSE, colour);
        glLightfv(GLenum(GL_LIGHT0 + i), GL_AMBIENT, zero);
        glLightfv(GLenum(GL_LIGHT0 + i), GL_SPECULAR, zero);
    }
}

void LightsOff() {
    for (int i = 0; i < 3; ++i) glDisable(GLenum(GL_LIGHT0 + i));
    glDisable(GL_LIGHTING);
}

// The first millisecond from `from` whose seed makes a surface step drop at (row, column).
uint32_t DropSeed(int row, int column, uint32_t from = 1) {
    for (uint32_t ms = from;; ++ms) {
        RandomSeed(ms);
        if (RandomNext() % 100 <= 50) continue;
        int r = RandomNext() % 63;
        if (r == row && RandomNext() % 63 == column) return ms;
    }
}

class LiquidSurfaceValuesTest : public RenderValuesTest {
protected:
    void SetUp() override {
        RenderValuesTest::SetUp();
        SetClockSource(&timer);
        surface.Init();
        // Two drops: one off centre, one against the right edge, whose ring wraps to
        // column 0 (a neighbour of column 63 on the torus).
        timer.SetMilliseconds(DropSeed(30, 33));
        surface.Step();
        timer.SetMilliseconds(DropSeed(31, 62));
        surface.Step();
        WorldAsWindow();
    }
    CSteppedClock timer;
    CLiquidSurface surface;
};

// Normal (h[j][k-1] - h[j][k+1], h[j-1][k] - h[j+1][k], 0.5) made unit, indices on the
// torus; height 0.2 h; alpha as given.
TEST_F(LiquidSurfaceValuesTest, VerticesCarryTheHeightsAndNormalsOfTheirCells) {
    auto h = [&](int j, int k) { return surface.CurrentHeight(j & 63, k & 63); };
    ASSERT_GT(h(32, 0), 0.0f) << "the fixture's ring must reach across the edge";

    std::vector<SCellVertex> plain = ByCell(Feedback([&] { surface.Draw(0.6f); }));
    LightsShowNormals(1);
    std::vector<SCellVertex> plus = ByCell(Feedback([&] { surface.Draw(0.6f); }));
    LightsShowNormals(-1);
    std::vector<SCellVertex> minus = ByCell(Feedback([&] { surface.Draw(0.6f); }));
    LightsOff();
    ASSERT_EQ(plus.size(), plain.size());
    ASSERT_EQ(minus.size(), plain.size());

    int bumpy = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        const SCellVertex& v = plain[i];
        EXPECT_NEAR(v.position.z, 0.2f * h(v.j, v.k), 1e-3) << v.j << "," << v.k;
        EXPECT_NEAR(v.sent.a, 0.6f, 1e-3);
        SVector3 n = {h(v.j, v.k - 1) - h(v.j, v.k + 1), h(v.j - 1, v.k) - h(v.j + 1, v.k), 0.5f};
        Normalize(n);
        if (std::fabs(n.z) < 0.99f) ++bumpy;
        // Red and green under the + and - lights give the signed x and y.
        EXPECT_NEAR(plus[i].sent.r - minus[i].sent.r, n.x, 5e-3) << v.j << "," << v.k;
        EXPECT_NEAR(plus[i].sent.g - minus[i].sent.g, n.y, 5e-3) << v.j << "," << v.k;
        EXPECT_NEAR(plus[i].sent.b, n.z, 5e-3) << v.j << "," << v.k;
    }
    EXPECT_GT(bumpy, 20) << "the fixture must tilt a fair number of drawn normals";
    bool wrapped = false;
    for (const SCellVertex& v : plain) wrapped |= v.j == 32 && v.k == 63;
    EXPECT_TRUE(wrapped) << "column 63 of row 32 is drawn";
}

// A strip per row j from 0 to 62 sends rows j + 1 and j where row j lies inside the
// disc: row 62's strip brings row 63, row 0 never passes, and row 1 keeps a single
// column, one vertex pair and no triangle.
TEST_F(LiquidSurfaceValuesTest, DiscTestLooksAtTheStripsLowerRow) {
    std::vector<SCellVertex> sent = ByCell(Feedback([&] { surface.Draw(0.6f); }));
    std::vector<std::vector<bool>> drawn(64, std::vector<bool>(64, false));
    for (const SCellVertex& v : sent) {
        ASSERT_TRUE(v.j >= 0 && v.j < 64 && v.k >= 0 && v.k < 64) << v.position.x << "," << v.position.y;
        drawn[size_t(v.j)][size_t(v.k)] = true;
    }
    struct SRow {
        int j;
        int first, last;  // drawn columns, -1 for none
    };
    const SRow rows[] = {
        {0, -1, -1},   // y = -3.2
        {1, -1, -1},   // y = -3.1: its own strip makes no triangle, row 0's is empty
        {2, 25, 39},   // y = -3.0: as the lower row of strip 2 (30 rows from the centre)
        {32, 1, 63},   // the widest row
        {62, 22, 42},  // as the upper row of strip 61, wider than its own
        {63, 25, 39},  // y = 3.1: only through strip 62
    };
    for (const SRow& r : rows) {
        int first = -1, last = -1, count = 0;
        for (int k = 0; k < 64; ++k) {
            if (!drawn[size_t(r.j)][size_t(k)]) continue;
            if (first < 0) first = k;
            last = k;
            ++count;
        }
        EXPECT_EQ(first, r.first) << "row " << r.j;
        EXPECT_EQ(last, r.last) << "row " << r.j;
        if (first >= 0) {
            EXPECT_EQ(count, last - first + 1) << "row " << r.j << " has a gap";
        }
    }
}

// One particle of each kind at two ages, drawn through its pass with a square of
// corners (+-1, +-1, 0): its colour, its centre after this frame's rise and its half size.
struct SParticleSeen {
    float r, g, b, a;
    SVector3 centre;
    float halfSize;
};

SParticleSeen Seen(const std::vector<SFeedbackVertex>& sent) {
    SParticleSeen seen = {};
    EXPECT_FALSE(sent.empty());
    if (sent.empty()) return seen;
    SVector3 lo = WorldOf(sent[0]), hi = lo;
    for (const SFeedbackVertex& v : sent) {
        SVector3 p = WorldOf(v);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        EXPECT_NEAR(v.r, sent[0].r, 1e-6);
        EXPECT_NEAR(v.a, sent[0].a, 1e-6);
    }
    seen = {sent[0].r, sent[0].g, sent[0].b, sent[0].a, {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2},
            (hi.x - lo.x) / 2};
    return seen;
}

class EffectValuesTest : public RenderValuesTest {
protected:
    void SetUp() override {
        RenderValuesTest::SetUp();
        drawer = NewDrawer();
        SBillboardCorners& b = drawer->frame.BillboardCorners;
        b.TopLeft = {-1, 1, 0};
        b.TopRight = {1, 1, 0};
        b.BottomRight = {1, -1, 0};
        b.BottomLeft = {-1, -1, 0};
        WorldAsWindow();
    }
    void ExpectSeen(const SParticleSeen& seen, const SParticleSeen& want, const std::string& what) {
        EXPECT_NEAR(seen.r, want.r, 1e-4) << what;
        EXPECT_NEAR(seen.g, want.g, 1e-4) << what;
        EXPECT_NEAR(seen.b, want.b, 1e-4) << what;
        EXPECT_NEAR(seen.a, want.a, 1e-4) << what;
        EXPECT_NEAR(seen.centre.x, want.centre.x, 2e-3) << what;
        EXPECT_NEAR(seen.centre.y, want.centre.y, 2e-3) << what;
        EXPECT_NEAR(seen.centre.z, want.centre.z, 2e-3) << what;
        EXPECT_NEAR(seen.halfSize, want.halfSize, 2e-3) << what;
    }
    std::unique_ptr<CGLDrawer> drawer;
};

// The surface as the effect passes draw it: every one of its vertices white at the
// alpha the drawer itself passes (the positions come from a draw at another alpha).
TEST_F(EffectValuesTest, LiquidSurfaceIsDrawnWhiteAtItsAlpha) {
    CGLEffects& effects = drawer->effects;
    effects.ClearPools();
    drawer->options.apparition = false;
    drawer->frame.AnimStep = 0.05;
    std::vector<SFeedbackVertex> alone = Feedback([&] { effects.liquidSurface.Draw(0.123f); });
    ASSERT_FALSE(alone.empty());
    WorldAsWindow();
    std::vector<SFeedbackVertex> passes = Feedback([&] { effects.DrawAll(); });
    size_t found = 0;
    for (const SFeedbackVertex& a : alone) {
        SVector3 p = WorldOf(a);
        for (const SFeedbackVertex& v : passes) {
            SVector3 q = WorldOf(v);
            if (std::fabs(p.x - q.x) > 1e-3f || std::fabs(p.y - q.y) > 1e-3f || std::fabs(p.z - q.z) > 1e-3f) continue;
            ++found;
            EXPECT_NEAR(v.r, 1.0f, 1e-4);
            EXPECT_NEAR(v.g, 1.0f, 1e-4);
            EXPECT_NEAR(v.b, 1.0f, 1e-4);
            EXPECT_NEAR(v.a, 0.6f, 1e-4) << "at (" << q.x << ", " << q.y << ")";
            break;
        }
    }
    EXPECT_EQ(found, alone.size()) << "every surface vertex is drawn by the passes";
}

// Sparkle: it falls by 0.3 step, moves by its velocity times half the step, and shows
// c (1 - f) with c from start to end colour as f = age / life grows; alpha 1.
TEST_F(EffectValuesTest, SparkleColourFadesAsItAges) {
    CGLEffects& effects = drawer->effects;
    drawer->frame.AnimStep = 0.25;
    struct SCase {
        float age;  // before the frame
        SParticleSeen want;
    };
    // start (0.2, 0.4, 0.6), end (1, 1, 1), life 3; velocity (0, 0, 1) becomes 0.925,
    // so z rises by 0.925 x 0.125.
    const SCase cases[] = {
        {0.5f, {0.3f, 0.4125f, 0.525f, 1, {1, 2, 0.115625f}, 0.1f}},   // f = 0.25
        {2.0f, {0.2f, 0.2125f, 0.225f, 1, {1, 2, 0.115625f}, 0.1f}},   // f = 0.75
    };
    for (const SCase& c : cases) {
        effects.ClearPools();
        SSparkle s = {{1, 2, 0}, {0, 0, 1}, {0.2f, 0.4f, 0.6f}, {1, 1, 1}, c.age, 3.0f};
        effects.Sparkles.Add(s);
        ExpectSeen(Seen(Feedback([&] { effects.DrawSparkles(); })), c.want, "sparkle aged " + std::to_string(c.age));
    }
}

// Flame: start colour g = 1 - age / life, end colour f = age / life, all four channels;
// it rises by its speed times the step.
TEST_F(EffectValuesTest, FlameBlendsItsColoursOverItsLife) {
    CGLEffects& effects = drawer->effects;
    drawer->frame.AnimStep = 0.25;
    struct SCase {
        float age;
        SParticleSeen want;
    };
    // start (1, 1, 0.3, 1), end (1, 0, 0, 0), life 2, rise 1.2 a second.
    const SCase cases[] = {
        {0.25f, {1, 0.75f, 0.225f, 0.75f, {FlamePoint.x, FlamePoint.y, 0.1f}, 0.3f}},  // f = 0.25
        {1.25f, {1, 0.25f, 0.075f, 0.25f, {FlamePoint.x, FlamePoint.y, 0.1f}, 0.3f}},  // f = 0.75
    };
    for (const SCase& c : cases) {
        effects.ClearPools();
        SFlameParticle p = {FlamePoint, {1, 1, 0.3f, 1}, {1, 0, 0, 0}, 1.2f, c.age, 2.0f, 0.3f};
        effects.Flames.Add(p);
        ExpectSeen(Seen(Feedback([&] { effects.DrawFlames(); })), c.want, "flame aged " + std::to_string(c.age));
    }
}

// Vapour: a = 1 - age / life is its alpha and takes the colour from the end colour
// back towards the start colour; it grows by 0.4 step and rises by its speed.
TEST_F(EffectValuesTest, VapourFadesGrowsAndRises) {
    CGLEffects& effects = drawer->effects;
    drawer->frame.AnimStep = 0.5;
    CExactVapour frame;  // straight into the frame
    struct SCase {
        float age, halfSize;
        SParticleSeen want;
    };
    // end (0.2, 0.6, 0.4), start (1, 1, 1), life 8, rise 0.8.
    const SCase cases[] = {
        {1.5f, 0.1f, {0.8f, 0.9f, 0.85f, 0.75f, {0.5f, -0.5f, 0.4f}, 0.3f}},     // a = 0.75
        {5.5f, 1.0f, {0.4f, 0.7f, 0.55f, 0.25f, {0.5f, -0.5f, 0.4f}, 1.2f}},     // a = 0.25
    };
    for (const SCase& c : cases) {
        effects.ClearPools();
        SVapourPuff p = {{0.5f, -0.5f, 0}, {0.2f, 0.6f, 0.4f}, {1, 1, 1}, 0.8f, c.age, 8.0f, c.halfSize};
        effects.VapourPuffs.Add(p);
        ExpectSeen(Seen(Feedback([&] { effects.DrawVapour(frame); })), c.want, "vapour aged " + std::to_string(c.age));
    }
}

// Skull: black, alpha 0.3 sin(t + 2.6) + 0.3, each corner of the 3.8 square at
// (0, 0, 4.8) breathing by 1 + 0.2 sin(k t + p).
TEST_F(EffectValuesTest, SkullBreathesAtItsCorners) {
    CGLEffects& effects = drawer->effects;
    effects.ClearPools();
    drawer->options.apparition = true;
    const double corners[4][4] = {
        // offset x, y, k, p
        {-1, 1, 3, 0.2}, {1, 1, 3.5, 2.2}, {1, -1, 2.5, 3.4}, {-1, -1, 4, 1.6}};
    for (double t : {0.0, 5.25}) {
        drawer->frame.AnimTime = t;
        std::vector<SFeedbackVertex> sent = Feedback([&] { effects.DrawSkull(); });
        ASSERT_FALSE(sent.empty());
        for (const SFeedbackVertex& v : sent) {
            EXPECT_NEAR(v.r + v.g + v.b, 0.0f, 1e-6);
            EXPECT_NEAR(v.a, 0.3 * std::sin(t + 2.6) + 0.3, 1e-4) << "at " << t;
        }
        for (const auto& c : corners) {
            double scale = 3.8 * (1 + 0.2 * std::sin(c[2] * t + c[3]));
            SExpectedVertex want = {{float(c[0] * scale), float(c[1] * scale), 4.8f}, 0, 0, 0, 0, 0, 0};
            bool found = false;
            for (const SFeedbackVertex& v : sent) {
                SVector3 p = WorldOf(v);
                found |= std::fabs(p.x - want.position.x) < 2e-3 && std::fabs(p.y - want.position.y) < 2e-3 &&
                         std::fabs(p.z - want.position.z) < 2e-3;
            }
            EXPECT_TRUE(found) << "corner " << Describe(want) << " at " << t;
        }
    }
    // Off: the same state and colour, nothing drawn.
    drawer->options.apparition = false;
    EXPECT_TRUE(Feedback([&] { effects.DrawSkull(); }).empty());
}


// Whole lives, from the spawn that makes a particle to the frame that drops it, as the
// passes send them. A seeded spawn gives one record of each kind; the pass of one kind
// is then run frame after frame at a fixed step, and every frame's quad is compared with
// what the drawing rules give for that frame: where it is, how large, in which colour,
// and on which frame it is gone. The rules below are worked from the spawn's own draws.

// The values a spawn draws after RandomSeed(seed), in their order: the puff takes
// 0..5, the sparkle 6..11, the bubble 12..13, the flame or smoke particle 14..17.
struct SSpawnDraws {
    int d[18];
    int Centred(int i) const { return d[i] % 100 - 50; }
    int Percent(int i) const { return d[i] % 100; }
};

SSpawnDraws DrawsAfter(uint32_t seed) {
    SSpawnDraws draws;
    RandomSeed(seed);
    for (int& v : draws.d) v = RandomNext();
    return draws;
}

// The first seed whose spawn draws pass the test.
uint32_t SeedWhere(const std::function<bool(const SSpawnDraws&)>& test) {
    for (uint32_t seed = 1;; ++seed)
        if (test(DrawsAfter(seed))) return seed;
}

// A quad of the pass as seen at one frame.
struct SLifeFrame {
    SVector3 centre;
    float halfSize;
    float r, g, b, a;
};

struct SLifeCase {
    const char* what;
    std::function<bool(const SSpawnDraws&)> draws;  // which spawn
    double step;                                     // the frame's AnimStep
};

class ParticleLifeTest : public EffectValuesTest {
protected:
    // Spawns once from a seed that passes the case's test and returns its draws.
    SSpawnDraws SpawnFor(const SLifeCase& c) {
        const uint32_t seed = SeedWhere(c.draws);
        drawer->effects.ClearPools();
        RandomSeed(seed);
        drawer->effects.Spawn();
        drawer->frame.AnimStep = c.step;
        return DrawsAfter(seed);
    }
    // Runs the pass once per frame of `life`, then once more: each frame must send one
    // quad as `life` says, with the picture's corners where the billboard puts them,
    // and the frame after the last must send nothing.
    void Follow(const std::function<void()>& pass, const std::vector<SLifeFrame>& life, const std::string& what) {
        ASSERT_FALSE(life.empty()) << what;
        for (size_t n = 0; n <= life.size(); ++n) {
            WorldAsWindow();
            std::vector<SFeedbackVertex> sent = Feedback(pass);
            const std::string at = what + ", frame " + std::to_string(n + 1) + " of " + std::to_string(life.size());
            if (n == life.size()) {
                EXPECT_TRUE(sent.empty()) << at << ": still drawn after its life";
                return;
            }
            // One quad: its four corners, as OpenGL hands them back (two triangles).
            ASSERT_TRUE(sent.size() == 4 || sent.size() == 6) << at << ": " << sent.size() << " vertices";
            const SLifeFrame& want = life[n];
            int cornersSeen = 0;
            for (const SFeedbackVertex& v : sent) {
                SVector3 p = WorldOf(v);
                EXPECT_NEAR(v.r, want.r, 1e-4) << at;
                EXPECT_NEAR(v.g, want.g, 1e-4) << at;
                EXPECT_NEAR(v.b, want.b, 1e-4) << at;
                EXPECT_NEAR(v.a, want.a, 1e-4) << at;
                // Corners (+-1, +-1, 0) times the half size; the picture is mirrored
                // left to right: s = 1 on the left, t = 1 at the top.
                const float sx = p.x < want.centre.x ? -1.0f : 1.0f, sy = p.y < want.centre.y ? -1.0f : 1.0f;
                EXPECT_NEAR(p.x, want.centre.x + sx * want.halfSize, 3e-4) << at;
                EXPECT_NEAR(p.y, want.centre.y + sy * want.halfSize, 3e-4) << at;
                EXPECT_NEAR(p.z, want.centre.z, 3e-4) << at;
                EXPECT_EQ(v.s, sx < 0 ? 1.0f : 0.0f) << at;
                EXPECT_EQ(v.t, sy > 0 ? 1.0f : 0.0f) << at;
                cornersSeen |= 1 << ((sx > 0 ? 1 : 0) + (sy > 0 ? 2 : 0));
            }
            EXPECT_EQ(cornersSeen, 15) << at << ": a corner is missing";
            if (HasFailure()) return;  // one broken frame says enough
        }
    }
};

// Ages as the passes keep them: in floats, one step added per frame. A particle is
// drawn while its age has not passed its life.
std::vector<float> AgesWithin(float life, double step) {
    std::vector<float> ages;
    for (float age = float(step); !(life < age); age = float(age + step)) ages.push_back(age);
    return ages;
}

// Vapour: born at ((d - 50) 0.04, (d - 50) 0.04, 0), rising at (d - 50) 0.01 + 1 a
// second, half size 0.1 growing by 0.4 a second, 8 s of life; its alpha a = 1 - age /
// life, its colour from white at birth to (d 0.01, d 0.01, d 0.01) at the end.
TEST_F(ParticleLifeTest, VapourPuffFromSpawnToEnd) {
    const SLifeCase cases[] = {
        {"puff low and dark",
         [](const SSpawnDraws& s) { return s.Centred(0) < -40 && s.Centred(2) < -40 && s.Percent(3) < 20; },
         0.25},
        {"puff high and bright",
         [](const SSpawnDraws& s) { return s.Centred(1) > 40 && s.Centred(2) > 40 && s.Percent(5) > 80; },
         1.0 / 30},
    };
    CExactVapour target;
    for (const SLifeCase& c : cases) {
        const SSpawnDraws s = SpawnFor(c);
        const SVector3 birth = {float(s.Centred(0) * 0.04), float(s.Centred(1) * 0.04), 0};
        const double rise = s.Centred(2) * 0.01 + 1.0;
        const double end[3] = {s.Percent(3) * 0.01, s.Percent(4) * 0.01, s.Percent(5) * 0.01};
        std::vector<SLifeFrame> life;
        for (float age : AgesWithin(8.0f, c.step)) {
            const double a = 1 - age / 8.0, n = life.size() + 1;
            life.push_back({{birth.x, birth.y, float(rise * c.step * n)}, float(0.1 + 0.4 * c.step * n),
                            float(end[0] + (1 - end[0]) * a), float(end[1] + (1 - end[1]) * a),
                            float(end[2] + (1 - end[2]) * a), float(a)});
        }
        Follow([&] { drawer->effects.DrawVapour(target); }, life, c.what);
    }
}

// Sparkle: angle a = (d mod 1000) 0.001 x 2 x 3.1419; born at (2 cos a, 2 sin a,
// (d mod 1000) 0.001 + 0.2), moving along the unit vector of (cos a, sin a, d 0.005 +
// 0.5) at half a unit a second, falling by 0.3 a second each second; 3 s of life; its
// colour c (1 - f), f = age / life, c from (d 0.01, d 0.01, d 0.01) to white; half size 0.1.
TEST_F(ParticleLifeTest, SparkleFromSpawnToEnd) {
    const SLifeCase cases[] = {
        {"sparkle near a full turn, low and steep",
         [](const SSpawnDraws& s) { return s.d[6] % 1000 > 950 && s.d[8] % 1000 < 100 && s.Percent(7) > 80; },
         0.25},
        {"sparkle a quarter round, high and flat",
         [](const SSpawnDraws& s) { return s.d[6] % 1000 / 50 == 5 && s.d[8] % 1000 > 900 && s.Percent(7) < 20; },
         0.05},
    };
    for (const SLifeCase& c : cases) {
        const SSpawnDraws s = SpawnFor(c);
        const float angle = float(s.d[6] % 1000 * 0.001 * 2 * 3.1419);
        const double cs = std::cos(angle), sn = std::sin(angle);
        double v[3] = {cs, sn, s.Percent(7) * 0.005 + 0.5};
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (double& x : v) x /= length;
        double p[3] = {2 * cs, 2 * sn, s.d[8] % 1000 * 0.001 + 0.2};
        const double start[3] = {s.Percent(9) * 0.01, s.Percent(10) * 0.01, s.Percent(11) * 0.01};
        std::vector<SLifeFrame> life;
        for (float age : AgesWithin(3.0f, c.step)) {
            v[2] -= 0.3 * c.step;
            for (int i = 0; i < 3; ++i) p[i] += v[i] * 0.5 * c.step;
            const double f = age / 3.0;
            float rgb[3];
            for (int i = 0; i < 3; ++i) rgb[i] = float((start[i] + (1 - start[i]) * f) * (1 - f));
            life.push_back({{float(p[0]), float(p[1]), float(p[2])}, 0.1f, rgb[0], rgb[1], rgb[2], 1.0f});
        }
        Follow([&] { drawer->effects.DrawSparkles(); }, life, c.what);
    }
}

// Bubble: born at ((d - 50) 0.041, (d - 50) 0.041, -2.3) and still; each frame its
// upward speed grows by 0.1 step and it moves by that speed (per frame, not per
// second); white, half size 0.15; gone on the frame it passes z = 0.
TEST_F(ParticleLifeTest, BubbleFromSpawnToSurface) {
    const SLifeCase cases[] = {
        {"bubble at one edge, long frames",
         [](const SSpawnDraws& s) { return s.Centred(12) < -45 && s.Centred(13) > 45; },
         0.1},
        {"bubble at the other, short frames",
         [](const SSpawnDraws& s) { return s.Centred(12) > 45 && s.Centred(13) < -45; },
         1.0 / 30},
    };
    for (const SLifeCase& c : cases) {
        const SSpawnDraws s = SpawnFor(c);
        const float x = float(s.Centred(12) * 0.041), y = float(s.Centred(13) * 0.041);
        std::vector<SLifeFrame> life;
        double z = -2.3, speed = 0;
        for (;;) {
            speed += 0.1 * c.step;
            z += speed;
            if (z > 0) break;
            life.push_back({{x, y, float(z)}, 0.15f, 1, 1, 1, 1});
        }
        Follow([&] { drawer->effects.DrawBubbles(); }, life, c.what);
    }
}

// The surface is z = 0: a bubble that reaches it exactly is still drawn, one past it
// by any amount is gone (a step of 0 leaves the speed as it is; the sums are exact).
TEST_F(EffectValuesTest, BubbleLeavesOnlyOncePastTheSurface) {
    struct SCase {
        float speed;  // per frame, from z = -0.5
        bool drawn;
    };
    const SCase cases[] = {{0.4921875f, true}, {0.5f, true}, {0.5078125f, false}};
    CGLEffects& effects = drawer->effects;
    drawer->frame.AnimStep = 0;
    for (const SCase& c : cases) {
        effects.ClearPools();
        effects.Bubbles.Add({{1, 2, -0.5f}, {0, 0, c.speed}});
        EXPECT_EQ(!Feedback([&] { effects.DrawBubbles(); }).empty(), c.drawn) << "speed " << c.speed;
        EXPECT_EQ(effects.Bubbles.GetCount(), c.drawn ? 1 : 0) << "speed " << c.speed;
    }
}

// The flame point's particles, k = d mod 100 choosing the kind: 0 to 70 flame, 71 to
// 99 smoke. Both are born within (d - 50) 0.002 of the flame point across, rise at a
// speed of their own and blend start colour x g + end colour x f, f = age / life, g = 1 - f.
TEST_F(ParticleLifeTest, FlameAndSmokeFromSpawnToEnd) {
    struct SKind {
        SLifeCase spawn;
        double riseUnit;          // of (d - 50)
        float zOffset;            // above the flame point at birth
        float halfSize, life;
        float start[4], end[4];
    };
    const SKind kinds[] = {
        {{"flame, slow, at the low corner",
         [](const SSpawnDraws& s) { return s.Percent(14) <= 70 && s.Centred(15) < -40 && s.Centred(16) < -40 && s.Centred(17) < -40; },
         0.25},
         0.005, 0.0f, 0.3f, 2.0f, {1, 1, 0.3f, 1}, {1, 0, 0, 0}},
        {{"flame, fast, at the high corner",
         [](const SSpawnDraws& s) { return s.Percent(14) == 70 && s.Centred(15) > 40 && s.Centred(16) > 30 && s.Centred(17) > 30; },
         1.0 / 30},
         0.005, 0.0f, 0.3f, 2.0f, {1, 1, 0.3f, 1}, {1, 0, 0, 0}},
        {{"smoke, slow",
         [](const SSpawnDraws& s) { return s.Percent(14) == 71 && s.Centred(15) < -40 && s.Centred(16) > 40; },
         0.25},
         0.01, 0.2f, 0.6f, 4.0f, {0.3f, 0.3f, 0.3f, 0.5f}, {0.5f, 0.5f, 0.5f, 0}},
        {{"smoke, fast",
         [](const SSpawnDraws& s) { return s.Percent(14) > 90 && s.Centred(15) > 40 && s.Centred(17) < -40; },
         0.05},
         0.01, 0.2f, 0.6f, 4.0f, {0.3f, 0.3f, 0.3f, 0.5f}, {0.5f, 0.5f, 0.5f, 0}},
    };
    for (const SKind& k : kinds) {
        const SSpawnDraws s = SpawnFor(k.spawn);
        const double rise = s.Centred(15) * k.riseUnit + 1.0;
        const float x = float(FlamePoint.x + s.Centred(16) * 0.002), y = float(FlamePoint.y + s.Centred(17) * 0.002);
        const double z0 = FlamePoint.z + k.zOffset;
        std::vector<SLifeFrame> life;
        for (float age : AgesWithin(k.life, k.spawn.step)) {
            const double f = age / k.life, g = 1 - f, n = life.size() + 1;
            float c[4];
            for (int i = 0; i < 4; ++i) c[i] = float(k.start[i] * g + k.end[i] * f);
            life.push_back({{x, y, float(z0 + rise * k.spawn.step * n)}, k.halfSize, c[0], c[1], c[2], c[3]});
        }
        Follow([&] { drawer->effects.DrawFlames(); }, life, k.spawn.what);
    }
}

// The glow: a square of half the viewport's width / 10 whole pixels around the flame
// point's window position, at depth -1.5 of a 0.5 to 60 orthographic box, grey 0.3,
// the flare picture the right way round.
TEST_F(EffectValuesTest, GlowSquareOverTheFlamePoint) {
    struct SCase {
        int width, height;
        float half;  // whole pixels
    };
    const SCase cases[] = {{640, 480, 64}, {645, 300, 64}, {200, 150, 20}};
    for (const SCase& c : cases) {
        drawer->frame.width = c.width;
        drawer->frame.height = c.height;
        // World units as pixels around the middle of the viewport.
        glViewport(0, 0, c.width, c.height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-c.width / 2.0, c.width / 2.0, -c.height / 2.0, c.height / 2.0, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float wx = FlamePoint.x + c.width / 2.0f, wy = FlamePoint.y + c.height / 2.0f;
        std::vector<SFeedbackVertex> sent = Feedback([&] { drawer->effects.DrawGlow(); });
        ASSERT_TRUE(sent.size() == 4 || sent.size() == 6) << c.width << ": " << sent.size() << " vertices";
        // z of -1.5 in the box: window depth (1 - (2 x 1.5 - 60.5) / 59.5) / 2 inverted.
        const float depth = float((1 + (2 * 1.5 - 60.5) / 59.5) / 2);
        const struct {
            float x, y, s, t;
        } corners[] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
        for (const auto& k : corners) {
            bool found = false;
            for (const SFeedbackVertex& v : sent) {
                if (std::fabs(v.x - (wx + k.x * c.half)) > 1e-3f || std::fabs(v.y - (wy + k.y * c.half)) > 1e-3f) continue;
                found = true;
                EXPECT_EQ(v.s, k.s) << c.width;
                EXPECT_EQ(v.t, k.t) << c.width;
                EXPECT_NEAR(v.z, depth, 1e-5) << c.width;
                EXPECT_NEAR(v.r, 0.3f, 1e-4);
                EXPECT_NEAR(v.g, 0.3f, 1e-4);
                EXPECT_NEAR(v.b, 0.3f, 1e-4);
                EXPECT_NEAR(v.a, 1.0f, 1e-4);
            }
            EXPECT_TRUE(found) << "corner " << k.x << ", " << k.y << " at width " << c.width;
        }
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW) << "the glow leaves the modelview matrix selected";
    }
}

}  // namespace

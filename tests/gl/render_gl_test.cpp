#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/random.h"
#include "base/settings.h"
#include "platform/gl.h"
#include "render/gl_drawer.h"
#include "render/liquid_surface.h"
#include "render/render_shortcuts.h"
#include "resources/pack.h"
#include "tests/gl/harness/drawer_fixture.h"
#include "tests/unit/file_fixtures.h"
#include "tools/offscreen.h"

namespace {

const int W = 640;
const int H = 480;

void AddEntry(const char* name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(GetGlobalPack().AddRecord(name, bytes.data(), static_cast<uint32_t>(bytes.size())));
}

bool UseShippedPack() { return LoadPackFromFile(ZENTHOR_TEST_PACK_FILE) && GetGlobalPack().FindRecord("out.3db") >= 0; }

#define REQUIRE_SHIPPED_PACK()                                               \
    if (!UseShippedPack()) {                                                 \
        GTEST_SKIP() << "the built pack has no scene yet: " ZENTHOR_TEST_PACK_FILE; \
    }

int Luma(const uint8_t* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

struct SBox {
    int x0, y0, x1, y1;  // inclusive, y from the bottom
    bool Contains(int x, int y, int margin = 0) const {
        return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin;
    }
};

class RenderTest : public COffscreenDrawerTest<W, H> {
protected:
    // A run at the context's size up to the given animation time, all else default.
    static SRenderOptions FrameAt(double animTime) {
        SRenderOptions options;
        options.width = W;
        options.height = H;
        options.animTime = animTime;
        return options;
    }

    // Init of a new drawer for a context of the given size, with the frame it presents kept.
    std::unique_ptr<CGLDrawer> NewDrawer(SImage* loading = nullptr, int width = W, int height = H) {
        std::unique_ptr<CGLDrawer> drawer(new CGLDrawer);
        drawer->Reshape(width, height);
        drawer->InitWithPresenter([&] {
            if (loading) *loading = ReadFrame();
        });
        return drawer;
    }
};

TEST_F(RenderTest, LoadingTextIsWhiteInTheBottomLeftBeforeTheSceneLoads) {
    REQUIRE_SHIPPED_PACK();
    SImage loading;
    size_t objectsWhenPresented = 99;
    CGLDrawer drawer;
    drawer.Reshape(W, H);
    drawer.InitWithPresenter([&] {
        objectsWhenPresented = drawer.scene.objects.size();
        loading = ReadFrame();
    });
    EXPECT_EQ(objectsWhenPresented, 0u);
    EXPECT_GT(drawer.scene.objects.size(), 0u);

    // "LOADING..." : 10 cells of 0.02 x 0.02 from x = 0.02, 0.02 to 0.04 above the bottom.
    const SBox text = {int(0.02 * W), int(0.02 * H), int(0.22 * W), int(0.04 * H)};
    int cellsLit[10] = {}, bright = 0, strayLit = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t* p = loading.At(x, y);
            bool lit = p[0] | p[1] | p[2];
            if (text.Contains(x, y, 1)) {
                if (!lit) continue;
                EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "text not white at " << x << "," << y;
                if (p[0] > 200) ++bright;
                int cell = static_cast<int>((x - 0.02 * W) / (0.02 * W));
                if (cell >= 0 && cell < 10) ++cellsLit[cell];
            } else if (lit) {
                ++strayLit;
            }
        }
    // Every cell but the dots carries a sizeable glyph.
    for (int cell = 0; cell < 7; ++cell) EXPECT_GT(cellsLit[cell], 5) << "cell " << cell;
    EXPECT_GT(bright, 10);
    EXPECT_EQ(strayLit, 0);
}

TEST_F(RenderTest, FrameRateTextOnlyInTheTopLeftAndOnlyWhenOn) {
    REQUIRE_SHIPPED_PACK();
    SRenderOptions options = FrameAt(2.0);
    options.settings.Set(&SSettings::fps, 0);
    SImage off = RenderScene(options).last;
    options.settings.Set(&SSettings::fps, 1);
    SImage on = RenderScene(options).last;
    // "30.00 fps" in 0.02 cells from x = 0.02, from 0.98 down to 0.96 of the height.
    const SBox text = {int(0.02 * W), int(0.96 * H), int(0.22 * W), int(0.98 * H)};
    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool differs = std::memcmp(on.At(x, y), off.At(x, y), 3) != 0;
            if (!differs) continue;
            if (text.Contains(x, y, 1)) ++inside;
            else ++outside;
        }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, SameSeedAndTimeRenderTheSameFrame) {
    REQUIRE_SHIPPED_PACK();
    SRenderOptions options = FrameAt(3.0);
    SImage a = RenderScene(options).last;
    SImage b = RenderScene(options).last;
    EXPECT_TRUE(a.rgba == b.rgba);
    options.seed = 2;
    SImage c = RenderScene(options).last;
    EXPECT_FALSE(a.rgba == c.rgba);
}

// The cheaper submission paths must not move a single pixel: the first frame (which
// records the scene list), and runs of frames that replay it.
TEST_F(RenderTest, ShortcutsLeaveEveryFramePixelIdentical) {
    REQUIRE_SHIPPED_PACK();
    for (double time : {0.0, 3.0, 10.0}) {
        std::vector<SImage> frames[2];
        for (int on = 0; on < 2; ++on) {
            SRenderOptions options = FrameAt(time);
            options.shortcuts.sceneList = on;
            options.shortcuts.alphaTest = on;
            RenderScene(options, 3, [&](int, const SImage& frame) {
                frames[on].push_back(frame);
                return true;
            });
        }
        ASSERT_EQ(frames[0].size(), 4u);
        ASSERT_EQ(frames[1].size(), 4u);
        for (size_t i = 0; i < frames[0].size(); ++i) {
            size_t differing = 0;
            for (size_t b = 0; b < frames[0][i].rgba.size(); ++b) differing += frames[0][i].rgba[b] != frames[1][i].rgba[b];
            EXPECT_EQ(differing, 0u) << "at " << time << " s, frame " << i;
        }
    }
}

// Texture names alive in the context, up to the next name it would hand out.
int LiveTextures() {
    GLuint next = 0;
    glGenTextures(1, &next);
    glDeleteTextures(1, &next);
    int live = 0;
    for (GLuint name = 1; name < next; ++name) live += glIsTexture(name) == GL_TRUE;
    return live;
}

// The drawer leaves nothing in the context: a later drawer in a new context cannot
// have its names deleted by an older one.
TEST_F(RenderTest, ReleaseDeletesEveryObjectTheDrawerMade) {
    REQUIRE_SHIPPED_PACK();
    const int before = LiveTextures();
    auto drawer = NewDrawer();
    clock.Advance(0.05);
    drawer->Draw();  // records the scene list
    const GLuint list = drawer->sceneList;
    ASSERT_NE(list, 0u);
    // Backdrop, font, effects, the liquid surface and the scene's materials.
    EXPECT_GT(LiveTextures(), before + 10);
    drawer->Release();
    EXPECT_EQ(LiveTextures(), before);
    EXPECT_EQ(glIsList(list), GL_FALSE);
    drawer->Release();  // again: nothing left to delete
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

double Psnr(const SImage& a, const SImage& b) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        if (i % 4 == 3) continue;
        double d = double(a.rgba[i]) - double(b.rgba[i]);
        sum += d * d;
        ++n;
    }
    return sum == 0 ? 1e9 : 10 * std::log10(255.0 * 255.0 * n / sum);
}

// The savings that change pixels stay close to the exact drawing, and the one switch
// brings the exact drawing back.
TEST_F(RenderTest, ApproximationsStayCloseToTheExactDrawing) {
    REQUIRE_SHIPPED_PACK();
    struct SCase {
        double time;
        uint32_t seed;
    };
    for (const SCase& c : {SCase{3.0, 1}, SCase{12.0, 5}}) {
        SRenderOptions options = FrameAt(c.time);
        options.seed = c.seed;
        SImage approximate = RenderScene(options).last;
        options.shortcuts.ExactDrawing();
        SImage exact = RenderScene(options).last;
        EXPECT_FALSE(approximate.rgba == exact.rgba) << "no saving was used at " << c.time << " s";
        EXPECT_GE(Psnr(approximate, exact), 40.0) << "at " << c.time << " s";
    }
}

TEST_F(RenderTest, SkyRimColoursCycleAroundTheHorizon) {
    // No images: the sky shows its vertex colours untextured.
    auto drawer = NewDrawer();
    struct SCase {
        const char* direction;
        double heading;  // the direction looked along
        int channel;     // the one that dominates
    };
    const SCase cases[] = {{"+x", 0.0, 2}, {"+y", M_PI / 2, 0}, {"-y", -M_PI / 2, 1}};
    for (const SCase& c : cases) {
        // Eye on the far side of the origin, looking up over it by 0.3 rad.
        float azimuth = static_cast<float>(c.heading + M_PI), elevation = -0.3f;
        drawer->SetupCamera(azimuth, elevation, 20);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawer->DrawBackdrop(CameraEye(azimuth, elevation, 20));
        SImage frame = ReadFrame();
        const uint8_t* p = frame.At(W / 2, H / 2);
        for (int other = 0; other < 3; ++other) {
            if (other == c.channel) continue;
            EXPECT_GT(p[c.channel], p[other] + 40) << c.direction << " rgb " << int(p[0]) << " " << int(p[1])
                                                   << " " << int(p[2]);
        }
    }
}

TEST_F(RenderTest, BackdropStaysPutWhenTheEyeMovesWithoutTurning) {
    auto drawer = NewDrawer();
    SImage frames[2];
    const float distances[2] = {15, 25};
    for (int i = 0; i < 2; ++i) {
        drawer->SetupCamera(-1.2f, 0.1f, distances[i]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawer->DrawBackdrop(CameraEye(-1.2f, 0.1f, distances[i]));
        frames[i] = ReadFrame();
    }
    int worst = 0;
    for (size_t i = 0; i < frames[0].rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(frames[0].rgba[i]) - int(frames[1].rgba[i])));
    EXPECT_LE(worst, 2);
}

TEST_F(RenderTest, GlowIsCentredOnTheFlamePointAndSizedByTheViewportWidth) {
    AddEntry("flare.jpg", MakeTGA(16, 16, [](int, int) { return 0xffffffffu; }));
    struct SCase {
        int width, height, halfSize;
    };
    const SCase cases[] = {{640, 480, 64}, {1024, 768, 102}};
    for (const SCase& c : cases) {
        ASSERT_TRUE(UseOffscreenContext(c.width, c.height));
        auto drawer = NewDrawer(nullptr, c.width, c.height);
        drawer->SetupCamera(-1.570795f, 0.2f, 20);  // the frozen camera
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLdouble model[16], proj[16], wx, wy, wz;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, viewport);
        gluProject(FlamePoint.x, FlamePoint.y, FlamePoint.z, model, proj, viewport, &wx, &wy, &wz);
        drawer->effects.DrawGlow();
        SImage frame = ReadFrame();
        SBox lit = {c.width, c.height, -1, -1};
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* p = frame.At(x, y);
                if (!p[0]) continue;
                EXPECT_NEAR(p[0], 77, 2);  // 0.3 grey, added once
                lit = {std::min(lit.x0, x), std::min(lit.y0, y), std::max(lit.x1, x), std::max(lit.y1, y)};
            }
        EXPECT_NEAR(lit.x1 - lit.x0 + 1, 2 * c.halfSize, 1) << c.width;
        EXPECT_NEAR(lit.y1 - lit.y0 + 1, 2 * c.halfSize, 1) << c.width;
        EXPECT_NEAR((lit.x0 + lit.x1 + 1) / 2.0, wx, 1.0) << c.width;
        EXPECT_NEAR((lit.y0 + lit.y1 + 1) / 2.0, wy, 1.0) << c.width;
    }
}

TEST_F(RenderTest, DemonSettingDarkensTheSkyAboveTheDesk) {
    REQUIRE_SHIPPED_PACK();
    SRenderOptions options = FrameAt(5.25);  // the silhouette's alpha near its 0.6 peak
    options.settings.Set(&SSettings::demon, 0);
    SImage off = RenderScene(options).last;
    options.settings.Set(&SSettings::demon, 1);
    SImage on = RenderScene(options).last;
    GLdouble model[16], proj[16], wx, wy, wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(0, 0, 4.8, model, proj, viewport, &wx, &wy, &wz);
    ASSERT_GT(wx, 40);
    ASSERT_LT(wx, W - 40);
    ASSERT_GT(wy, 40);
    ASSERT_LT(wy, H - 40);
    long sumOn = 0, sumOff = 0, brighter = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int a = Luma(on.At(x, y)), b = Luma(off.At(x, y));
            if (a > b + 1) ++brighter;
            if (std::abs(x - wx) <= 40 && std::abs(y - wy) <= 40) {
                sumOn += a;
                sumOff += b;
            }
        }
    EXPECT_EQ(brighter, 0);  // black over the frame: it only ever darkens
    EXPECT_LT(sumOn, sumOff * 8 / 10);
}

// Depth of the last frame, bottom-up.
std::vector<uint32_t> ReadDepth() {
    std::vector<uint32_t> depth(static_cast<size_t>(W) * H);
    glReadPixels(0, 0, W, H, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
    return depth;
}

// Window-space box of the liquid disc, whose ripples change its depth.
SBox LiquidBox() {
    GLdouble model[16], proj[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, viewport);
    SBox box = {W, H, -1, -1};
    for (int i = 0; i < 8; ++i) {
        GLdouble wx, wy, wz;
        gluProject(i & 1 ? 3.3 : -3.3, i & 2 ? 3.3 : -3.3, i & 4 ? 0.3 : 0.0, model, proj, viewport, &wx, &wy, &wz);
        box = {std::min(box.x0, int(wx) - 2), std::min(box.y0, int(wy) - 2), std::max(box.x1, int(wx) + 2),
               std::max(box.y1, int(wy) + 2)};
    }
    return box;
}

TEST_F(RenderTest, CameraTimeZeroFreezesTheCameraWhileTheRestAnimates) {
    REQUIRE_SHIPPED_PACK();
    struct SCase {
        int cameraTime;
        bool frozen;
    };
    for (const SCase& c : {SCase{0, true}, SCase{100, false}}) {
        SRenderOptions options = FrameAt(2.0);
        options.settings.Set(&SSettings::cameraTime, c.cameraTime);
        SImage colourA = RenderScene(options).last;
        std::vector<uint32_t> a = ReadDepth();
        options.animTime = 4.0;
        SImage colourB = RenderScene(options).last;
        std::vector<uint32_t> b = ReadDepth();
        SBox liquid = LiquidBox();
        int depthMoved = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (!liquid.Contains(x, y) && a[y * W + x] != b[y * W + x]) ++depthMoved;
        if (c.frozen) {
            // The desk stays in place; sky, light and effects still change the picture.
            EXPECT_EQ(depthMoved, 0);
            EXPECT_FALSE(colourA.rgba == colourB.rgba);
        } else {
            EXPECT_GT(depthMoved, W * H / 10);
        }
    }
}

TEST_F(RenderTest, StallAdvancesTheAnimationByOneTenthAtMost) {
    CGLDrawer drawer;
    drawer.Reshape(W, H);
    clock.Advance(5.0);  // a long load: the first step is measured from the end of Init
    drawer.InitWithPresenter([] {});
    clock.Advance(0.02);
    drawer.Draw();
    EXPECT_NEAR(drawer.frameStep, 0.02, 1e-9);
    EXPECT_NEAR(drawer.smoothStep, 0.002, 1e-9);
    for (int i = 0; i < 60; ++i) {
        clock.Advance(0.02);
        drawer.Draw();
    }
    double before = drawer.animTime;
    clock.Advance(2.0);
    drawer.Draw();
    EXPECT_DOUBLE_EQ(drawer.smoothStep, 0.1);
    EXPECT_NEAR(drawer.animTime - before, 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(drawer.frame.AnimStep, 0.1);
    EXPECT_DOUBLE_EQ(drawer.frame.AnimTime, drawer.animTime);
    for (const CStepTicker* t : {&drawer.rippleTicker, &drawer.spawnTicker, &drawer.flickerTicker}) {
        EXPECT_GE(t->ticks, 1);
        EXPECT_LE(t->ticks, 2);
        EXPECT_EQ(t->interval, 0.05);
    }
}

// Empties `pool`, then adds copies of `record` at each of the ages given and last a new
// one (age 0) that `mark` makes recognisable: the record a pass moves into a freed slot.
template <class Pool, class Record, class Mark>
void Refill(Pool& pool, Record record, std::initializer_list<float> ages, Mark mark) {
    pool.Clear();
    for (float age : ages) {
        record.age = age;
        pool.Add(record);
    }
    record.age = 0.0f;
    mark(record);
    pool.Add(record);
}

// Pool passes: a record moved into a freed slot is updated again in the same pass
// by the flame and vapour passes, only on the next frame by the bubble and sparkle passes.
TEST_F(RenderTest, ParticlePassesRemoveExpiredRecordsInTheirOwnOrder) {
    auto drawer = NewDrawer();
    drawer->SetupCamera(-1.570795f, 0.2f, 20);
    CGLEffects& effects = drawer->effects;
    drawer->frame.AnimStep = 0.5;
    const float marker = 0.77f;

    // Flames: slot 0 expires (1.9 + 0.5 > 2), slot 1 reaches age == life exactly and stays.
    SFlameParticle f = {};
    f.life = 2.0f;
    f.halfSize = 0.3f;
    Refill(effects.Flames, f, {1.9f, 1.5f}, [&](SFlameParticle& moved) { moved.halfSize = marker; });
    drawer->effects.DrawFlames();
    ASSERT_EQ(effects.Flames.GetCount(), 2);
    EXPECT_EQ(effects.Flames.GetAt(0).halfSize, marker);
    EXPECT_EQ(effects.Flames.GetAt(0).age, 0.5f);  // handled again in this pass
    EXPECT_EQ(effects.Flames.GetAt(1).age, 2.0f);  // equal to its life: kept

    // Vapour behaves like the flames.
    SVapourPuff v = {};
    v.life = 8.0f;
    Refill(effects.VapourPuffs, v, {7.9f}, [&](SVapourPuff& moved) { moved.riseSpeed = marker; });
    CExactVapour frame;
    drawer->effects.DrawVapour(frame);
    ASSERT_EQ(effects.VapourPuffs.GetCount(), 1);
    EXPECT_EQ(effects.VapourPuffs.GetAt(0).riseSpeed, marker);
    EXPECT_EQ(effects.VapourPuffs.GetAt(0).age, 0.5f);

    // Sparkles: the moved record waits for the next frame.
    SSparkle s = {};
    s.life = 3.0f;
    Refill(effects.Sparkles, s, {2.9f, 2.5f}, [&](SSparkle& moved) { moved.startColour.x = marker; });
    drawer->effects.DrawSparkles();
    ASSERT_EQ(effects.Sparkles.GetCount(), 2);
    EXPECT_EQ(effects.Sparkles.GetAt(0).startColour.x, marker);
    EXPECT_EQ(effects.Sparkles.GetAt(0).age, 0.0f);
    EXPECT_EQ(effects.Sparkles.GetAt(1).age, 3.0f);

    // Bubbles: exactly at the surface is drawn, above it is removed; the moved one waits.
    drawer->frame.AnimStep = 0.0;
    effects.Bubbles.Clear();
    effects.Bubbles.Add(SBubble{{0, 0, -0.4f}, {0, 0, 0.5f}});   // to 0.1: removed
    effects.Bubbles.Add(SBubble{{0, 0, -0.5f}, {0, 0, 0.5f}});   // to 0: stays
    effects.Bubbles.Add(SBubble{{marker, 0, -2}, {0, 0, 0.0f}});  // moved into slot 0
    drawer->effects.DrawBubbles();
    ASSERT_EQ(effects.Bubbles.GetCount(), 2);
    EXPECT_EQ(effects.Bubbles.GetAt(0).position.x, marker);
    EXPECT_EQ(effects.Bubbles.GetAt(0).position.z, -2.0f);
    EXPECT_EQ(effects.Bubbles.GetAt(1).position.z, 0.0f);
}

// The bubbles' rise and the sparkles' fall add the double step to the float speed
// and round once; these speeds are ones where rounding the step first comes out a bit off.
TEST_F(RenderTest, ParticleSpeedsRoundOnceAfterAddingTheStep) {
    auto drawer = NewDrawer();
    drawer->SetupCamera(-1.570795f, 0.2f, 20);
    CGLEffects& effects = drawer->effects;

    drawer->frame.AnimStep = 0.05;
    effects.Bubbles.Clear();
    effects.Bubbles.Add(SBubble{{0, 0, -2}, {0, 0, 0.02f}});
    drawer->effects.DrawBubbles();
    ASSERT_EQ(effects.Bubbles.GetCount(), 1);
    const float rise = static_cast<float>(0.02f + 0.05 * 0.1);
    ASSERT_NE(rise, 0.02f + static_cast<float>(0.05 * 0.1)) << "the case no longer tells them apart";
    EXPECT_EQ(effects.Bubbles.GetAt(0).velocity.z, rise);

    drawer->frame.AnimStep = 0.033;
    effects.Sparkles.Clear();
    SSparkle s = {};
    s.life = 3.0f;
    s.velocity.z = 0.1f;
    effects.Sparkles.Add(s);
    drawer->effects.DrawSparkles();
    ASSERT_EQ(effects.Sparkles.GetCount(), 1);
    const float fall = static_cast<float>(0.1f - 0.033 * 0.3);
    ASSERT_NE(fall, 0.1f - static_cast<float>(0.033 * 0.3)) << "the case no longer tells them apart";
    EXPECT_EQ(effects.Sparkles.GetAt(0).velocity.z, fall);
}

TEST_F(RenderTest, FontCellsComeFromTheirGridPlace) {
    // Red everywhere except the bottom-right cell (code 255, green) and the cell of
    // 'A' (code 65: row 4 from the top, column 1, blue). TGA rows run bottom-up.
    AddEntry("texture/font.tga", MakeTGA(256, 256, [](int x, int y) -> uint32_t {
                 int column = x / 16, rowFromTop = 15 - y / 16;
                 if (rowFromTop == 15 && column == 15) return 0x00ff00ffu;
                 if (rowFromTop == 4 && column == 1) return 0x0000ffffu;
                 return 0xff0000ffu;
             }));
    auto drawer = NewDrawer();
    struct SCase {
        const char* text;
        uint8_t r, g, b;
    };
    for (const SCase& c : {SCase{"\xff", 0, 255, 0}, SCase{"A", 0, 0, 255}, SCase{"!", 255, 0, 0}}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 1, 1);
        drawer->font.DrawString(0.25f, 0.25f, 0.5f, 0.5f, c.text);
        SImage frame = ReadFrame();
        const uint8_t* p = frame.At(W / 2, H / 2);
        EXPECT_EQ(p[0], c.r) << c.text;
        EXPECT_EQ(p[1], c.g) << c.text;
        EXPECT_EQ(p[2], c.b) << c.text;
    }
}

}  // namespace

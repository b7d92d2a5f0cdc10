// Textures and scene drawing through the real code in an offscreen OSMesa context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "base/trail.h"
#include "base/vector3.h"
#include "resources/image_decode.h"
#include "resources/texture.h"
#include "scene/scene.h"
#include "scene/scene_normals.h"
#include "tests/gl/harness/gl_harness.h"
#include "tests/unit/file_fixtures.h"

namespace {

// Side in pixels of the square test context. Sample points and Row are computed from it, though
// some expected texel positions assume 64.
const int SIZE = 64;

// Gives each test its own context, identity matrices and an empty global pack. The pack outlives a
// test, so entries left in it would be visible to the next one; that is why it is cleared on both
// sides.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGlobalPack().Clear();
        ASSERT_TRUE(gl.Create(SIZE, SIZE)) << gl.Error();
        // With both matrices at identity, vertices are given directly in -1..1. Tests that call
        // glOrtho multiply onto this identity. Modelview is left as the current mode.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { GetGlobalPack().Clear(); }

    // A screen-filling quad with t = 0 at the bottom edge and t = 1 at the top.
    void DrawTexturedQuad() {
        // The default texture environment multiplies texel by colour, so white without lighting
        // lets the texels through unchanged.
        glDisable(GL_LIGHTING);
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0); glVertex2f(-1, -1);
        glTexCoord2f(1, 0); glVertex2f(1, -1);
        glTexCoord2f(1, 1); glVertex2f(1, 1);
        glTexCoord2f(0, 1); glVertex2f(-1, 1);
        glEnd();
    }

    CGLHarness gl;
};

// The limits leave room for JPEG loss and rounding, yet a pixel can satisfy only one of the three
// predicates.
bool IsRed(const SHarnessPixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool IsBlue(const SHarnessPixel& p) { return p.b > 200 && p.r < 60 && p.g < 60; }
bool IsGreen(const SHarnessPixel& p) { return p.g > 200 && p.r < 60 && p.b < 60; }

// 8 x 8 TGA, stored bottom row first: rows 0..3 red, rows 4..7 blue.
std::vector<uint8_t> RedBottomBlueTopTGA() {
    // Pixels are stored blue, green, red, so {0, 0, 255} is red. The body holds 8 * 8 * 3 = 192
    // bytes.
    std::vector<uint8_t> body;
    for (int row = 0; row < 8; ++row)
        for (int x = 0; x < 8; ++x)
            body.insert(body.end(), row < 4 ? std::initializer_list<uint8_t>{0, 0, 255}
                                            : std::initializer_list<uint8_t>{255, 0, 0});
    return MakeTGA(24, 0, 8, 8, body);
}

// The triangle covers the lower left corner up to x + y of about 32 pixels. Pixel (2, 2) must
// therefore be green and (62, 62) keep the blue clear colour, which also pins Pixel's origin to
// the bottom left.
TEST_F(GLTest, HarnessDrawsThroughOSMesa) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0, 1, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1, -1);
    glVertex2f(0, -1);
    glVertex2f(-1, 0);
    glEnd();
    EXPECT_TRUE(IsGreen(gl.Pixel(2, 2)));
    EXPECT_TRUE(IsBlue(gl.Pixel(SIZE - 2, SIZE - 2)));
    EXPECT_NE(std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))), "");
}

TEST_F(GLTest, TexturesShowUprightFromTgaAndJpeg) {
    AddPackEntry("rb.tga", RedBottomBlueTopTGA());
    // The JPEG is encoded top row first: blue on top, red below.
    AddPackEntry("rb.jpg", EncodeJPEG(16, 16, 3, [](int, int y, uint8_t* o) {
        // The callback fills red, green, blue for one pixel, with y counted from the top: rows
        // 0..7 blue, 8..15 red. On screen this must match the TGA, although its rows come in the
        // opposite order.
        o[0] = y < 8 ? 0 : 255;
        o[1] = 0;
        o[2] = y < 8 ? 255 : 0;
    }));
    for (const char* name : {"rb.tga", "rb.jpg"}) {
        CGLTexture texture;
        ASSERT_TRUE(texture.Load(name)) << name;
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        GLint alignment = 0;
        // An unpack alignment of 1 tells GL that rows follow each other without padding; the
        // default of 4 would misread 24-bit rows whose byte length is not a multiple of 4.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(texture.Bind());
        // Nearest filtering shows one texel per pixel, so red and blue cannot blend. For the TGA,
        // pixel row 4 has t = 4.5 / 64, about 0.07, which is texel row 0; pixel row 60 falls in
        // texel row 7.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        DrawTexturedQuad();
        EXPECT_TRUE(IsRed(gl.Pixel(SIZE / 2, 4))) << name << " bottom";
        EXPECT_TRUE(IsBlue(gl.Pixel(SIZE / 2, SIZE - 4))) << name << " top";
    }
}

TEST_F(GLTest, TextureFiltersWrapAndAlpha) {
    // 32-bit with alpha: the texture keeps the stored alpha.
    std::vector<uint8_t> body;
    // Texel k gets alpha 4 * k, from 0 up to 252 for the last one. The colour bytes differ from
    // each other so that a swapped red and blue would show.
    for (int k = 0; k < 64; ++k) body.insert(body.end(), {10, 20, 30, uint8_t(k * 4)});
    AddPackEntry("alpha.tga", MakeTGA(32, 0, 8, 8, body));
    struct SCase {
        bool smooth;
        GLint wrap, minFilter, magFilter;
    };
    // Smooth loading is expected to give trilinear minification and linear magnification, plain
    // loading nearest for both. The wrap mode must reach both S and T.
    const SCase cases[] = {{true, GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
                           {false, GL_CLAMP, GL_NEAREST, GL_NEAREST}};
    for (const SCase& c : cases) {
        GLuint name = 0;
        ASSERT_TRUE(BindImage("alpha.tga", &name, c.smooth, c.wrap));
        ASSERT_NE(name, 0u);
        GLint bound = 0, value = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), name);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
        EXPECT_EQ(value, c.minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
        EXPECT_EQ(value, c.magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
        EXPECT_EQ(value, c.wrap);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
        EXPECT_EQ(value, c.wrap);
        // The full mipmap chain exists: the 1 x 1 level was built.
        GLint width = 0;
        // Level widths go 8, 4, 2, 1, so level 3 is the last. It is expected in the nearest case
        // too, where the filter never samples it.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 1);
        std::vector<uint8_t> level0(8 * 8 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level0.data());
        // GL returns red first while the file stores blue first, so byte 0 is 30 and byte 2 is 10.
        // Byte 63 * 4 + 3 is the alpha of the last texel.
        EXPECT_EQ(level0[0], 30);
        EXPECT_EQ(level0[2], 10);
        EXPECT_EQ(level0[63 * 4 + 3], 252);
    }
}

TEST_F(GLTest, FailedLoadsLeaveNothing) {
    // Covers both ways to fail: a name that the pack does not hold, and an entry whose bytes are
    // no picture.
    AddPackEntry("junk.bin", std::vector<uint8_t>(100, 0x33));
    for (const char* name : {"absent.jpg", "junk.bin"}) {
        // Starts non-zero so that the 0 expected below proves BindImage writes its output on
        // failure as well.
        GLuint received = 1234;
        EXPECT_FALSE(BindImage(name, &received, true, GL_REPEAT)) << name;
        EXPECT_EQ(received, 0u) << name;
        CGLTexture texture;
        EXPECT_FALSE(texture.Load(name)) << name;
        EXPECT_EQ(texture.loaded, 0);
        EXPECT_FALSE(texture.Bind());
    }
}

TEST_F(GLTest, SecondLoadDeletesTheFirstTexture) {
    AddPackEntry("rb.tga", RedBottomBlueTopTGA());
    CGLTexture texture;
    ASSERT_TRUE(texture.Load("rb.tga"));
    GLuint first = texture.texture;
    EXPECT_TRUE(glIsTexture(first));
    ASSERT_TRUE(texture.Load("rb.tga"));
    GLuint second = texture.texture;
    // GL hands out a name again only once it was deleted, so reuse proves it as well.
    if (second != first) {
        EXPECT_FALSE(glIsTexture(first));
    }
    // A failed load deletes what was held, too.
    EXPECT_FALSE(texture.Load("absent.tga"));
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(texture.loaded, 0);
}

// --- Scene drawing ---------------------------------------------------------------

// A small triangle around (x, y, z) facing +z, counter-clockwise.
void AddMarker(SObject& o, float x, float y, float z, int16_t material) {
    // Corner indices start after the vertices already present, so one object can take several
    // shapes: a second marker gets corners 3, 4, 5.
    uint16_t base = uint16_t(o.vertices.size());
    // The marker is 0.12 units wide. At scale 2 in a view 4 units across 64 pixels that is about 4
    // pixels, small enough to tell where it was drawn.
    const float d = 0.06f;
    o.vertices.push_back({x - d, y - d, z, 0, 0});
    o.vertices.push_back({x + d, y - d, z, 0, 0});
    o.vertices.push_back({x, y + d, z, 0, 0});
    o.faces.push_back({base, uint16_t(base + 1), uint16_t(base + 2), 0, 0, 0, material});
}

// A quad from (x0, y0) to (x1, y1) at height z, facing +z, texture coordinates (0, 0).
void AddQuad(SObject& o, float x0, float y0, float x1, float y1, float z, int16_t material) {
    uint16_t b = uint16_t(o.vertices.size());
    o.vertices.push_back({x0, y0, z, 0, 0});
    o.vertices.push_back({x1, y0, z, 0, 0});
    o.vertices.push_back({x1, y1, z, 0, 0});
    o.vertices.push_back({x0, y1, z, 0, 0});
    // The quad is split along the diagonal from the first corner to the third. Both halves run
    // counter-clockwise, so they face the same way.
    o.faces.push_back({b, uint16_t(b + 1), uint16_t(b + 2), 0, 0, 0, material});
    o.faces.push_back({b, uint16_t(b + 2), uint16_t(b + 3), 0, 0, 0, material});
}

// The object is taken by value, so the normals are built on a copy and the caller's object stays
// without them. They must exist before the heap copy is made, because that copy is the one the
// scene draws.
void AddObject(CScene& scene, SObject o) {
    scene.BuildNormals(o);
    scene.objects.push_back(new SObject(o));
}

// Turns a world coordinate into a pixel index, for x and y alike because views and window are
// square. Row(3, 0, 4) is 3 / 4 * 64 = 48 and Row(-1, -2, 2) is 16. Passing hi itself gives 64,
// one past the last pixel.
int Row(float world, float lo, float hi) { return int((world - lo) / (hi - lo) * SIZE); }

TEST_F(GLTest, DrawPlacesVerticesAtTranslationPlusScaleTimesPosition) {
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 4, 0, 4, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 0);
    CScene scene;
    SObject o;
    AddMarker(o, 1, 1, 1, -1);
    AddObject(scene, o);
    // Only x is translated: 1 + 2 * 1 = 3. Were the translation scaled as well, x would be (1 + 1)
    // * 2 = 4, so the marker's place tells the two orders apart.
    scene.scale[0] = scene.scale[1] = scene.scale[2] = 2;
    scene.translation[0] = 1;
    ASSERT_TRUE(scene.Draw());
    // (1, 1, 1) lands at (3, 2, 2); untransformed it would be at (1, 1).
    SHarnessPixel at = gl.Pixel(Row(3, 0, 4), Row(2, 0, 4));
    EXPECT_TRUE(at.r > 200 && at.g > 200 && at.b < 60) << int(at.r) << "," << int(at.g) << "," << int(at.b);
    SHarnessPixel untransformed = gl.Pixel(Row(1, 0, 4), Row(1, 0, 4));
    // The clear colour is still the default black, so zero red means that nothing was drawn here.
    EXPECT_EQ(untransformed.r, 0);
    // And at z = 2: in the ortho volume from -10 to 10 that is window depth 0.4 (z = 1
    // would be 0.45).
    float depth = 0;
    glReadPixels(Row(3, 0, 4), Row(2, 0, 4), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.4f, 0.002f);
}

// Texture whose corner texel (0, 0) is red and whose middle is green: faces drawn with
// their stored (0, 0) coordinates come out red, sphere-mapped faces facing the viewer
// sample the middle and come out green.
GLuint CornerRedMiddleGreen() {
    std::vector<uint8_t> body;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Texels 4..11 of 16 are green, the range 0.25 to 0.75 in both directions. That is
            // wide enough for sphere coordinates that are not exactly 0.5.
            bool middle = x >= 4 && x < 12 && y >= 4 && y < 12;
            body.insert(body.end(), middle ? std::initializer_list<uint8_t>{0, 255, 0}
                                           : std::initializer_list<uint8_t>{0, 0, 255});
        }
    AddPackEntry("probe.tga", MakeTGA(24, 0, 16, 16, body));
    GLuint name = 0;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one. Nearest filtering keeps the red corner texel unmixed.
    EXPECT_TRUE(BindImage("probe.tga", &name, false, GL_REPEAT));
    return name;
}

// The view of the material tests, x and y from -2 to 2, with that texture made.
GLuint ProbeTextureInSquareView() {
    glMatrixMode(GL_PROJECTION);
    // Multiplies onto the identity left by SetUp, so a second call in the same test would compound
    // the projection. One unit is 16 pixels.
    glOrtho(-2, 2, -2, 2, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    return CornerRedMiddleGreen();
}

TEST_F(GLTest, EnvironmentMaterialIsSphereMappedAndStateIsRestored) {
    GLuint texture = ProbeTextureInSquareView();
    // Texturing starts off, so finding it off after Draw shows that the enable needed for these
    // faces was undone.
    glDisable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);

    CScene scene;
    // Both materials use the same texture and differ only in kind, so a difference in colour can
    // come only from the texture coordinates.
    scene.materials.push_back({'e', texture});
    scene.materials.push_back({'i', texture});
    SObject env, plain;
    AddQuad(env, -1.8f, -0.8f, -0.2f, 0.8f, 0, 0);
    AddQuad(plain, 0.2f, -0.8f, 1.8f, 0.8f, 0, 1);
    AddObject(scene, env);
    AddObject(scene, plain);
    scene.translation[2] = -5;  // in front of the eye, so the sphere map sees the face head on

    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    ASSERT_TRUE(scene.Draw());
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // A byte comparison requires the matrix to come back exactly; undoing the transform with an
    // inverse one could leave rounding differences.
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "enable bits restored";
    GLint mode = 0;
    // The GL default is GL_EYE_LINEAR, so this value must have been set while drawing. Unlike the
    // enable bits, the mode stays set after Draw returns.
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), texture) << "the last bound texture stays bound";

    // At (-1, 0, -5) with a normal along +z the sphere formula gives s of about 0.45 and t of 0.5.
    // That is texel column 7, inside the green middle.
    EXPECT_TRUE(IsGreen(gl.Pixel(Row(-1.0f, -2, 2), SIZE / 2))) << "environment face";
    EXPECT_TRUE(IsRed(gl.Pixel(Row(1.0f, -2, 2), SIZE / 2))) << "ordinary face";
}

TEST_F(GLTest, NegativeMaterialKeepsWhatIsBound) {
    GLuint texture = ProbeTextureInSquareView();
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 0, 1);
    CScene scene;
    scene.materials.push_back({'x', texture});
    SObject o;
    // The order of the faces matters: a face with a negative material takes whatever the faces
    // before it left bound.
    AddQuad(o, -1.8f, -0.8f, -0.2f, 0.8f, 0, -1);  // before any material: texture 0, plain colour
    AddQuad(o, 0.2f, -0.8f, 1.8f, 0.8f, 0, 0);
    AddQuad(o, 0.2f, 1.0f, 1.8f, 1.8f, 0, -1);     // after material 0: still textured with it
    AddObject(scene, o);
    ASSERT_TRUE(scene.Draw());
    // The probe texture was bound when it was made, so plain blue here shows that Draw does not
    // carry the caller's binding into its first face.
    EXPECT_TRUE(IsBlue(gl.Pixel(Row(-1.0f, -2, 2), SIZE / 2)));
    SHarnessPixel textured = gl.Pixel(Row(1.0f, -2, 2), SIZE / 2);
    SHarnessPixel inherited = gl.Pixel(Row(1.0f, -2, 2), Row(1.4f, -2, 2));
    // Blue modulated by the red texel: dark, but the same for both faces.
    EXPECT_EQ(textured.b, inherited.b);
    EXPECT_EQ(textured.r, inherited.r);
    // Equality alone would also hold if both faces were untextured blue; this limit rules that
    // out.
    EXPECT_LT(textured.b, 60);
}

TEST_F(GLTest, MaterialIndexAtTheCountRaisesAndRestoresTheStacks) {
    CScene scene;
    // One material makes index 0 valid and index 1 the first invalid one. The bad face comes
    // second, so a valid face precedes it.
    scene.materials.push_back({'i', 0});
    SObject o;
    AddMarker(o, 0, 0, 0, 0);
    AddMarker(o, 0.5f, 0, 0, 1);
    AddObject(scene, o);
    GLint matrices = 0, attribs = 0, after = 0;
    // Depths are recorded before the call and compared afterwards, so the test does not depend on
    // how deep the stacks already were.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &matrices);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribs);
    EXPECT_THROW(scene.Draw(), CInvalidArgException);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, matrices);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &after);
    EXPECT_EQ(after, attribs);
    // State queries between glBegin and glEnd raise GL_INVALID_OPERATION, so a clean error state
    // also shows that no primitive was left open by the exception.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // A corner index outside the vertices raises the same way.
    scene.materials.push_back({'i', 0});
    scene.objects[0]->faces[1].b = 40;
    EXPECT_THROW(scene.Draw(), CInvalidArgException);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &after);
    EXPECT_EQ(after, attribs);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// --- Scene files with textures ---------------------------------------------------

TEST_F(GLTest, LoaderBindsEachTextureAndStopsAtOneThatWillNotLoad) {
    AddPackEntry("rb.tga", RedBottomBlueTopTGA());
    CSceneWriter w;
    // The third name has no pack entry. The complete object written after the list must not be
    // read, which the empty object list below confirms.
    w.Int(3).Str("rb.tga").Str("metal_e.tga").Str("absent.jpg");
    w.Int(1).SquareObject("sq", 0, 0);
    AddPackEntry("metal_e.tga", RedBottomBlueTopTGA());
    AddPackEntry("out.3db", w.bytes);
    CScene scene;
    EXPECT_FALSE(scene.Load("out.3db"));
    ASSERT_EQ(scene.materials.size(), 2u);
    // The kind is the letter before the extension: 'b' from rb.tga, 'e' from metal_e.tga.
    EXPECT_EQ(scene.materials[0].kind, 'b');
    EXPECT_EQ(scene.materials[1].kind, 'e');
    EXPECT_TRUE(glIsTexture(scene.materials[0].texture));
    // The two entries hold the same picture, yet each gets a texture name of its own.
    EXPECT_NE(scene.materials[0].texture, scene.materials[1].texture);
    EXPECT_TRUE(scene.objects.empty());
}

// A texture list cut short keeps the materials it could bind.
TEST_F(GLTest, TextureCountBeyondTheDataKeepsTheBoundMaterials) {
    AddPackEntry("rb.tga", RedBottomBlueTopTGA());
    CSceneWriter w;
    // The count promises ten names but the data ends after the first, so Load fails with one
    // material kept.
    w.Int(10).Str("rb.tga");
    AddPackEntry("out.3db", w.bytes);
    CScene scene;
    EXPECT_FALSE(scene.Load("out.3db"));
    ASSERT_EQ(scene.materials.size(), 1u);
    EXPECT_TRUE(glIsTexture(scene.materials[0].texture));
}

// --- The shipped scene -----------------------------------------------------------

class ShippedSceneTest : public GLTest {
protected:
    void SetUp() override {
        // The base SetUp empties the pack and makes the context, so it has to run before the
        // shipped pack is loaded.
        GLTest::SetUp();
        ASSERT_TRUE(LoadPackFromFile(ShippedPackPath())) << ShippedPackPath();
        // Asks only whether the entry exists. Skipping here keeps the test body from running.
        if (!GetPackResource("out.3db", nullptr, nullptr)) GTEST_SKIP() << "the pack has no scene yet";
    }
};

TEST_F(ShippedSceneTest, LoadsWholeAndOnlyWhole) {
    CScene scene;
    ASSERT_TRUE(scene.Load("out.3db"));
    // The fifteen material textures; how many objects the desk has is up to the content.
    EXPECT_EQ(scene.materials.size(), 15u);
    EXPECT_GT(scene.objects.size(), 1u);
    size_t faces = 0;
    for (const SObject* o : scene.objects) {
        faces += o->faces.size();
        // One normal per face corner, so corners that share a vertex can still have different
        // normals.
        ASSERT_EQ(o->normals.size(), 3 * o->faces.size());
        // Finished normals are unit length; only a zero-area triangle has none.
        for (const SFace& f : o->faces) {
            const SVertex &a = o->vertices[f.a], &b = o->vertices[f.b], &c = o->vertices[f.c];
            SVector3 e1 = {a.x - b.x, a.y - b.y, a.z - b.z}, e2 = {c.x - b.x, c.y - b.y, c.z - b.z}, n;
            Cross(e2, e1, n);
            // The cross product of two edges is zero for a triangle without area, which has no
            // direction to normalise.
            if (n.x == 0 && n.y == 0 && n.z == 0) continue;
            for (uint16_t k : {f.na, f.nb, f.nc}) {
                const SNormal& m = o->normals[k];
                ASSERT_NEAR(std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z), 1.0f, 1e-5f);
            }
        }
    }
    EXPECT_GT(faces, 0u);
    for (int a = 0; a < 3; ++a) EXPECT_LT(scene.boundsMin[a], scene.boundsMax[a]);

    // Every byte is needed: one byte less and the last object is dropped.
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(GetPackResource("out.3db", &data, &size));
    // A shortened copy goes into the pack under another name, leaving the original entry as it is.
    // The objects before the cut one must survive, hence one fewer than in the whole scene.
    std::vector<uint8_t> cut(data, data + size - 1);
    GetGlobalPack().AddRecord("cut.3db", cut.data(), uint32_t(cut.size()));
    CScene partial;
    EXPECT_FALSE(partial.Load("cut.3db"));
    EXPECT_EQ(partial.objects.size(), scene.objects.size() - 1);
}

TEST_F(ShippedSceneTest, IndexedAndPlainSmoothingAgreeBitForBit) {
    CScene indexed, plain;
    // Must be set before Load, because the normals compared below are ready once Load returns.
    plain.plainSmoothing = true;
    ASSERT_TRUE(indexed.Load("out.3db"));
    ASSERT_TRUE(plain.Load("out.3db"));
    ASSERT_EQ(indexed.objects.size(), plain.objects.size());
    for (size_t i = 0; i < indexed.objects.size(); ++i) {
        const auto& a = indexed.objects[i]->normals;
        const auto& b = plain.objects[i]->normals;
        ASSERT_EQ(a.size(), b.size());
        // Comparing bytes is stricter than comparing floats: a different rounding in the last bit,
        // or -0 against 0, would fail.
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(SNormal)), 0) << "object " << i;
    }
}

// Every picture of the shipped pack through the decoding order the textures use.
TEST_F(ShippedSceneTest, PackPicturesDecodeAsTheirFormatsSay) {
    enum EKind { GREY_JPEG, COLOUR_JPEG, MASK_TGA, ALPHA_TGA };
    struct SPicture {
        const char* name;
        int side;
        EKind kind;
    };
    const SPicture pictures[] = {
        {"sparkle.jpg", 64, GREY_JPEG},    {"scull.tga", 64, MASK_TGA},      {"smoke.tga", 128, MASK_TGA},
        {"texture/font.tga", 256, MASK_TGA}, {"forest.tga", 256, ALPHA_TGA}, {"moon.jpg", 128, COLOUR_JPEG},
        {"black.jpg", 64, COLOUR_JPEG},    {"blue_e.jpg", 128, COLOUR_JPEG}, {"book_i.jpg", 256, COLOUR_JPEG},
        {"book1.jpg", 256, COLOUR_JPEG},   {"book2.jpg", 256, COLOUR_JPEG},  {"brnz.jpg", 128, COLOUR_JPEG},
        {"bubble.jpg", 64, COLOUR_JPEG},   {"calip.jpg", 128, COLOUR_JPEG},  {"candle_e.jpg", 64, COLOUR_JPEG},
        {"copr.jpg", 256, COLOUR_JPEG},    {"flare.jpg", 128, COLOUR_JPEG},  {"gray_e.jpg", 128, COLOUR_JPEG},
        {"oldwood.jpg", 256, COLOUR_JPEG}, {"pero.jpg", 32, COLOUR_JPEG},    {"red_e.jpg", 128, COLOUR_JPEG},
        {"skull.jpg", 128, COLOUR_JPEG},   {"yell_e.jpg", 128, COLOUR_JPEG}, {"fog.jpg", 128, GREY_JPEG},
    };
    for (const SPicture& p : pictures) {
        CSmartPtr<CDIB32> image;
        // TGA is tried first, and its result decides whether the JPEG decoder runs. A JPEG
        // accepted as TGA would never reach the right decoder, so the assertion below catches
        // that.
        bool isTga = TGAResource2DIB32(p.name, image);
        ASSERT_EQ(isTga, p.kind == MASK_TGA || p.kind == ALPHA_TGA) << p.name << ": taken for the wrong format";
        if (!isTga) {
            image.Reset();
            ASSERT_TRUE(JPGResource2DIB32(p.name, image)) << p.name;
        }
        EXPECT_EQ(image->GetWidth(), p.side) << p.name;
        EXPECT_EQ(image->GetHeight(), p.side) << p.name;
        std::set<uint32_t> alphas;
        bool sameRgb = true, whiteRgb = true, opaque = true;
        const uint32_t* bits = image->GetBits();
        for (int k = 0; k < image->GetWidth() * image->GetHeight(); ++k) {
            // Red is in the lowest byte and alpha in the highest.
            uint32_t r = bits[k] & 0xFF, g = (bits[k] >> 8) & 0xFF, b = (bits[k] >> 16) & 0xFF, a = bits[k] >> 24;
            sameRgb = sameRgb && r == g && g == b;
            whiteRgb = whiteRgb && r == 255 && g == 255 && b == 255;
            opaque = opaque && a == 255;
            alphas.insert(a);
        }
        switch (p.kind) {
        case GREY_JPEG: EXPECT_TRUE(sameRgb) << p.name; break;
        case COLOUR_JPEG: EXPECT_TRUE(opaque) << p.name; break;
        // A mask is white throughout and carries its shape in alpha. More than two alpha values
        // means graded edges, not just on and off.
        case MASK_TGA: EXPECT_TRUE(whiteRgb && alphas.size() > 2) << p.name; break;
        case ALPHA_TGA: EXPECT_TRUE(!whiteRgb && alphas.size() > 2) << p.name; break;
        }
    }
}

// The desk seen roughly as the saver's camera sees it; the picture is saved next to
// the test binary for a look.
TEST_F(ShippedSceneTest, DrawsTheDesk) {
    CGLHarness big;
    ASSERT_TRUE(big.Create(640, 480)) << big.Error();
    CScene scene;
    // Loaded after big.Create because textures belong to the context that is current when they are
    // made, and this one does the drawing.
    ASSERT_TRUE(scene.Load("out.3db"));
    const float boxMin[3] = {-15, -15, -6}, boxMax[3] = {15, 15, 0.4f};
    scene.FitToBox(boxMin, boxMax);

    glClearColor(0.02f, 0.02f, 0.08f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 640.0 / 480.0, 0.5, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, -26, 14, 0, 0, -2, 0, 0, 1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // The scene is drawn scaled, which changes the length of the normals; lighting needs them at
    // unit length again.
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat light[4] = {0, -10, 20, 1}, white[4] = {1, 1, 1, 1}, ambient[4] = {0.35f, 0.35f, 0.35f, 1};
    // GL transforms the light position by the modelview matrix of this moment, so the call must
    // follow gluLookAt for the light to stay fixed in the world. The final 1 makes it a point
    // light.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    ASSERT_TRUE(scene.Draw());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    std::vector<uint8_t> pixels = big.ReadPixels();
    // The desk's wood is lit round the bowl and the candle and sinks into the
    // dark towards its edges, so the middle of the picture is what must be lit.
    size_t lit = 0, middle = 0;
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const size_t x = (i / 4) % 640, y = (i / 4) / 640;
        // The clear colour comes to about (5, 5, 20), below each limit, so bare background does
        // not count as lit.
        const bool isLit = pixels[i] > 30 || pixels[i + 1] > 30 || pixels[i + 2] > 40;
        // A region of 320 x 180 = 57600 pixels, of which more than 34560 must be lit.
        if (x >= 160 && x < 480 && y >= 120 && y < 300) {
            ++middle;
            lit += isLit;
        }
        // Keeps the top 4 bits of each channel, so nearly equal shades count as one colour and
        // slight noise cannot reach the required number.
        colours.insert(uint32_t(pixels[i] >> 4) | uint32_t(pixels[i + 1] >> 4) << 4 | uint32_t(pixels[i + 2] >> 4) << 8);
    }
    EXPECT_GT(lit, middle * 3 / 5) << "the desk and what stands on it fill the middle of the picture";
    EXPECT_GT(colours.size(), 50u) << "textured and lit, not flat";
    EXPECT_TRUE(big.SavePNG(std::string(SCENE_GL_OUTPUT_DIR) + "/scene_gl_desk.png"));
}

}  // namespace

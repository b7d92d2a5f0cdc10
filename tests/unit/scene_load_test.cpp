// Scene files without textures (no GL needed), normals and fitting.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "base/trail.h"
#include "scene/scene.h"
#include "scene/scene_normals.h"
#include "scene/scene_stream.h"
#include "tests/unit/file_fixtures.h"

namespace {

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override { GetGlobalPack().Clear(); }
    void TearDown() override { GetGlobalPack().Clear(); }
    bool LoadBytes(CScene& scene, const std::vector<uint8_t>& bytes) {
        GetGlobalPack().Clear();
        AddPackEntry("out.3db", bytes);
        return scene.Load("out.3db");
    }
    // Loads what `write` puts into a fresh writer.
    bool LoadWritten(CScene& scene, const std::function<void(CSceneWriter&)>& write) {
        CSceneWriter w;
        write(w);
        return LoadBytes(scene, w.bytes);
    }
};

TEST(MaterialKind, FromName) {
    const std::pair<const char*, int32_t> cases[] = {
        {"book_i.jpg", 'i'}, {"blue_e.jpg", 'e'}, {"GRAY_E.JPG", 'E'}, {"book2.jpg", '2'},
        {"a.b.c", 'a'},      {"ab.cd.ef", 'b'},   {".jpg", 0},          {"", 0},
        {"noext", 't'},      {"x", 'x'},          {"\xE9.jpg", -23},
    };
    for (const auto& c : cases) EXPECT_EQ(MaterialKindFromName(c.first), c.second) << c.first;
}

TEST(SceneStream, ReadsAcrossBufferBoundariesAndStopsAtTheEnd) {
    std::vector<uint8_t> data(CSceneStream::BUFFER_SIZE * 2 + 5);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 31);
    CSceneStream stream(data.data(), uint32_t(data.size()));
    std::vector<uint8_t> out(data.size());
    stream.Read(out.data(), 3);
    stream.Read(out.data() + 3, CSceneStream::BUFFER_SIZE + 1);  // spans a refill
    size_t done = 3 + CSceneStream::BUFFER_SIZE + 1;
    EXPECT_EQ(stream.Remaining(), data.size() - done);
    uint8_t extra[2];
    EXPECT_THROW(stream.Read(extra, data.size() - done + 1), CArchiveException);
    EXPECT_EQ(stream.Remaining(), data.size() - done) << "a failed read consumes nothing";
    stream.Read(out.data() + done, data.size() - done);
    EXPECT_EQ(out, data);
    EXPECT_THROW(stream.ReadInt32(), CArchiveException);
}

TEST(SceneStream, ArchiveStrings) {
    CSceneWriter w;
    w.Str("abc").Int(-5).Str("").Int(7).Int(0);  // the last string claims more than is left
    CSceneStream stream(w.bytes.data(), uint32_t(w.bytes.size()));
    std::string text = "old";
    ReadArchiveString(stream, text);
    EXPECT_EQ(text, "abc");
    ReadArchiveString(stream, text);
    EXPECT_EQ(text, "") << "negative length";
    ReadArchiveString(stream, text);
    EXPECT_EQ(text, "");
    EXPECT_THROW(ReadArchiveString(stream, text), CArchiveException);
}

TEST_F(SceneLoadTest, ObjectsGroupsAndMaterials) {
    CSceneWriter w;
    w.NoTextures().Int(3);
    // Object 0: two groups, materials 1 and 2, in that order.
    w.Str("two groups").Int(4).Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(1, 1, 0).Vertex(0, 1, 0);
    w.Int(3).Int(1).Int(1).Tri(0, 1, 2).Int(2).Int(2).Tri(0, 2, 3).Tri(1, 2, 3);
    // Object 1: no faces and so no group; object 2 follows its vertices directly.
    w.Str("no faces").Int(1).Vertex(5, -3, 9).Int(0);
    // Object 2: material 65535 (low 16 bits of the index) reads as -1; 0x12345 as 0x2345.
    w.Str("odd materials").Int(3).Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(0, 1, 0);
    w.Int(2).Int(65535).Int(1).Tri(0, 1, 2).Int(0x12345).Int(1).Tri(0, 1, 2);
    CScene scene;
    ASSERT_TRUE(LoadBytes(scene, w.bytes));
    ASSERT_EQ(scene.objects.size(), 3u);
    EXPECT_TRUE(scene.materials.empty());

    const SObject& o0 = *scene.objects[0];
    ASSERT_EQ(o0.faces.size(), 3u);
    EXPECT_EQ(o0.faces[0].material, 1);
    EXPECT_EQ(o0.faces[1].material, 2);
    EXPECT_EQ(o0.faces[2].material, 2);
    EXPECT_EQ(o0.faces[2].a, 1);
    EXPECT_EQ(o0.faces[2].c, 3);
    EXPECT_EQ(o0.normals.size(), 9u);
    EXPECT_EQ(o0.faces[2].na, 6);
    EXPECT_EQ(o0.faces[2].nc, 8);

    const SObject& o1 = *scene.objects[1];
    EXPECT_EQ(o1.vertices.size(), 1u);
    EXPECT_TRUE(o1.faces.empty());
    EXPECT_TRUE(o1.normals.empty());

    const SObject& o2 = *scene.objects[2];
    ASSERT_EQ(o2.faces.size(), 2u);
    EXPECT_EQ(o2.faces[0].material, -1);
    EXPECT_EQ(o2.faces[1].material, 0x2345);

    const float wantMin[3] = {0, -3, 0}, wantMax[3] = {5, 1, 9};
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(scene.boundsMin[a], wantMin[a]);
        EXPECT_EQ(scene.boundsMax[a], wantMax[a]);
    }
}

TEST_F(SceneLoadTest, BoundsStartAtTheFirstVertexActuallyRead) {
    CSceneWriter w;
    w.NoTextures().Int(2);
    w.Str("empty").Int(0).Int(0);
    w.Str("square").Int(2).Vertex(10, 20, 30).Vertex(11, 19, 31).Int(0);
    CScene scene;
    ASSERT_TRUE(LoadBytes(scene, w.bytes));
    EXPECT_EQ(scene.boundsMin[0], 10);
    EXPECT_EQ(scene.boundsMin[1], 19);
    EXPECT_EQ(scene.boundsMin[2], 30);
    EXPECT_EQ(scene.boundsMax[0], 11);
    EXPECT_EQ(scene.boundsMax[1], 20);
    EXPECT_EQ(scene.boundsMax[2], 31);
}

// Every cut of a three-object file: the objects complete before the cut stay, the one
// in progress is dropped, and the load says false.
TEST_F(SceneLoadTest, TruncationKeepsCompletedObjectsOnly) {
    CSceneWriter w;
    w.NoTextures().Int(3);
    std::vector<size_t> objectEnds;
    for (int i = 0; i < 3; ++i) {
        w.SquareObject("sq" + std::to_string(i), float(i), -1);
        objectEnds.push_back(w.bytes.size());
    }
    const std::vector<uint8_t> full = w.bytes;
    for (size_t cut = 0; cut < full.size(); ++cut) {
        CScene scene;
        EXPECT_FALSE(LoadBytes(scene, std::vector<uint8_t>(full.begin(), full.begin() + long(cut))));
        size_t complete = 0;
        while (complete < 3 && objectEnds[complete] <= cut) ++complete;
        ASSERT_EQ(scene.objects.size(), complete) << "cut at " << cut;
    }
    CScene scene;
    EXPECT_TRUE(LoadBytes(scene, full));
    EXPECT_EQ(scene.objects.size(), 3u);
}

// Vertices read before the data runs out still widen the bounding box, even when the
// object they belong to is dropped.
TEST_F(SceneLoadTest, VerticesReadBeforeTheCutStillCountForTheBounds) {
    CSceneWriter w;
    w.NoTextures().Int(1).Str("cut").Int(5).Vertex(-7, 2, 3).Vertex(4, -6, 9);
    CScene scene;
    EXPECT_FALSE(LoadBytes(scene, w.bytes));
    EXPECT_TRUE(scene.objects.empty());
    const float wantMin[3] = {-7, -6, 3}, wantMax[3] = {4, 2, 9};
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(scene.boundsMin[a], wantMin[a]) << a;
        EXPECT_EQ(scene.boundsMax[a], wantMax[a]) << a;
    }
}

// A file cut short long before its object count is reached still keeps the objects
// that are whole.
TEST_F(SceneLoadTest, ObjectCountBeyondTheDataKeepsTheWholeObjects) {
    CSceneWriter w;
    w.NoTextures().Int(20);
    w.SquareObject("a", 0, -1);
    CScene scene;
    EXPECT_FALSE(LoadBytes(scene, w.bytes));
    EXPECT_EQ(scene.objects.size(), 1u);
}

TEST_F(SceneLoadTest, CountsBeyondTheDataStopTheLoadWithoutGreatAllocations) {
    struct SCase {
        const char* what;
        std::function<void(CSceneWriter&)> write;
    };
    const SCase cases[] = {
        {"texture count beyond the data", [](CSceneWriter& w) { w.Int(0x7FFFFFFF).Int(0); }},
        {"object count beyond the data", [](CSceneWriter& w) { w.Int(0).Int(1000000); }},
        {"vertex count beyond the data",
         [](CSceneWriter& w) { w.Int(0).Int(1).Str("o").Int(0x10000000).Vertex(0, 0, 0).Int(0); }},
        {"face count beyond the data",
         [](CSceneWriter& w) { w.Int(0).Int(1).Str("o").Int(0).Int(0x40000000).Int(0).Int(0); }},
        {"group count beyond the data",
         [](CSceneWriter& w) { w.Int(0).Int(1).Str("o").Int(0).Int(1).Int(0).Int(0x40000000).Tri(0, 0, 0); }},
        {"string longer than the data", [](CSceneWriter& w) { w.Int(1).Int(0x7FFFFFF0).Int(0); }},
    };
    for (const SCase& c : cases) {
        CScene scene;
        EXPECT_FALSE(LoadWritten(scene, c.write)) << c.what;
        EXPECT_TRUE(scene.objects.empty()) << c.what;
    }
}

// A count with its top bit set reads as negative: nothing follows for it, and the
// load goes on with the next field.
TEST_F(SceneLoadTest, NegativeCountsReadAsNothingAndTheLoadGoesOn) {
    struct SCase {
        const char* what;
        std::function<void(CSceneWriter&)> write;
        size_t objects, vertices, faces;  // of the last object
    };
    const SCase cases[] = {
        {"texture count", [](CSceneWriter& w) { w.Int(-1).Int(1).SquareObject("a", 0, -1); }, 1, 4, 2},
        {"object count", [](CSceneWriter& w) { w.Int(0).Int(int32_t(0x80000000u)); }, 0, 0, 0},
        {"vertex count",
         [](CSceneWriter& w) { w.Int(0).Int(2).Str("o").Int(-1).Int(0).SquareObject("b", 0, -1); }, 2, 4, 2},
        {"face count",
         [](CSceneWriter& w) { w.Int(0).Int(2).Str("o").Int(1).Vertex(1, 2, 3).Int(-5).SquareObject("b", 0, -1); },
         2, 4, 2},
        // The empty group counts no triangle; the next group brings the promised one.
        {"group count",
         [](CSceneWriter& w) {
             w.Int(0).Int(1).Str("o").Int(3).Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(0, 1, 0);
             w.Int(1).Int(0).Int(-7).Int(0).Int(1).Tri(0, 1, 2);
         },
         1, 3, 1},
        {"string length", [](CSceneWriter& w) { w.Int(0).Int(1).Int(-3).Int(0).Int(0); }, 1, 0, 0},
    };
    for (const SCase& c : cases) {
        CScene scene;
        EXPECT_TRUE(LoadWritten(scene, c.write)) << c.what;
        EXPECT_TRUE(scene.materials.empty()) << c.what;
        ASSERT_EQ(scene.objects.size(), c.objects) << c.what;
        if (c.objects == 0) continue;
        EXPECT_EQ(scene.objects.back()->vertices.size(), c.vertices) << c.what;
        EXPECT_EQ(scene.objects.back()->faces.size(), c.faces) << c.what;
    }
}

// Corner normals are indexed in 16 bits: past 21845 triangles they would wrap and
// merge unrelated triangles, so such an object is refused like any broken one.
TEST_F(SceneLoadTest, ObjectWithMoreTrianglesThanItsNormalIndicesCanHoldIsRefused) {
    for (int32_t triangles : {21845, 21846}) {
        CSceneWriter w;
        w.NoTextures().Int(3);
        w.SquareObject("before", 0, -1);
        // A strip of triangles along x, each with vertices of its own.
        w.Str("big").Int(3 * triangles);
        for (int32_t t = 0; t < triangles; ++t) w.Vertex(float(t), 0, 0).Vertex(float(t) + 1, 0, 0).Vertex(float(t), 1, 0);
        w.Int(triangles).Int(0).Int(triangles);
        for (int32_t t = 0; t < triangles; ++t) {
            uint16_t base = uint16_t(3 * t);  // wraps for the larger case: any index will do there
            w.Tri(base, uint16_t(base + 1), uint16_t(base + 2));
        }
        w.SquareObject("after", 1, -1);
        CScene scene;
        bool loaded = LoadBytes(scene, w.bytes);
        if (triangles == 21845) {
            EXPECT_TRUE(loaded);
            ASSERT_EQ(scene.objects.size(), 3u);
            const SObject& big = *scene.objects[1];
            EXPECT_EQ(big.faces.back().nc, 65534);
            EXPECT_EQ(big.normals.size(), 65535u);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(scene.objects.size(), 1u) << "what came before stays, the big object is dropped";
        }
    }
}

TEST_F(SceneLoadTest, FaceIndexOutsideTheVerticesDropsTheObject) {
    CSceneWriter w;
    w.NoTextures().Int(2);
    w.SquareObject("fine", 0, -1);
    w.Str("bad").Int(3).Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(0, 1, 0).Int(1).Int(0).Int(1).Tri(0, 1, 3);
    CScene scene;
    EXPECT_FALSE(LoadBytes(scene, w.bytes));
    EXPECT_EQ(scene.objects.size(), 1u);
}

TEST_F(SceneLoadTest, AbsentEntryIsFalse) {
    CScene scene;
    EXPECT_FALSE(scene.Load("out.3db"));
    EXPECT_TRUE(scene.objects.empty());
}

// --- Normals ---------------------------------------------------------------------

SObject MakeObject(const std::vector<SVertex>& vertices, const std::vector<std::array<uint16_t, 3>>& tris) {
    SObject o;
    o.vertices = vertices;
    for (const auto& t : tris) o.faces.push_back(SFace{t[0], t[1], t[2], 0, 0, 0, -1});
    return o;
}

void ExpectNormal(const SNormal& n, float x, float y, float z, const char* what) {
    EXPECT_FLOAT_EQ(n.x, x) << what;
    EXPECT_FLOAT_EQ(n.y, y) << what;
    EXPECT_FLOAT_EQ(n.z, z) << what;
}

TEST(SceneNormals, FlatSquareMergesTheSharedDiagonal) {
    // A(0,0) B(1,0) C(1,1) D(0,1), triangles (A,B,C) and (A,C,D), counter-clockwise from +z.
    SObject o = MakeObject({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}},
                           {{0, 1, 2}, {0, 2, 3}});
    ComputeFlatNormals(o);
    for (const SNormal& n : o.normals) ExpectNormal(n, 0, 0, 1, "flat");
    for (auto smooth : {SmoothNormalsPlain, SmoothNormalsIndexed}) {
        SObject s = o;
        smooth(s);
        // Both passes (j, k) and (k, j) merge A and C: 1+1 = 2, then 2+2 = 4.
        ExpectNormal(s.normals[s.faces[0].na], 0, 0, 4, "A in first");
        ExpectNormal(s.normals[s.faces[0].nc], 0, 0, 4, "C in first");
        ExpectNormal(s.normals[s.faces[1].na], 0, 0, 4, "A in second");
        ExpectNormal(s.normals[s.faces[1].nb], 0, 0, 4, "C in second");
        ExpectNormal(s.normals[s.faces[0].nb], 0, 0, 1, "B");
        ExpectNormal(s.normals[s.faces[1].nc], 0, 0, 1, "D");
    }
    CScene scene;
    scene.BuildNormals(o);
    for (const SNormal& n : o.normals) ExpectNormal(n, 0, 0, 1, "finished normals are unit length");
}

TEST(SceneNormals, SharpEdgesKeepFlatNormals) {
    // Right angle: floor (z = 0) and wall (x = 0) sharing the edge along y.
    SObject corner = MakeObject({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}},
                                {{0, 1, 2}, {0, 2, 3}});
    // Octahedron: neighbouring faces meet with a dot product of 1/3.
    std::vector<SVertex> ov = {{1, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}, {0, 1, 0, 0, 0},
                               {0, -1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, -1, 0, 0}};
    SObject octa = MakeObject(ov, {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                   {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}});
    for (SObject* o : {&corner, &octa}) {
        ComputeFlatNormals(*o);
        std::vector<SNormal> flat = o->normals;
        SmoothNormalsIndexed(*o);
        ASSERT_EQ(std::memcmp(flat.data(), o->normals.data(), flat.size() * sizeof(SNormal)), 0);
    }
    // Octahedron normals point outwards (counter-clockwise front faces).
    const SNormal& n = octa.normals[0];
    float s = 1.0f / std::sqrt(3.0f);
    ExpectNormal(n, s, s, s, "octahedron face 0");
}

TEST(SceneNormals, SeamVerticesMergeOnPositionAlone) {
    // The square again, but C is stored twice with different texture coordinates.
    SObject o = MakeObject({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}, {1, 1, 0, 0.5f, 0.5f}},
                           {{0, 1, 2}, {0, 4, 3}});
    ComputeFlatNormals(o);
    SmoothNormalsIndexed(o);
    ExpectNormal(o.normals[o.faces[0].nc], 0, 0, 4, "C across the seam");
    ExpectNormal(o.normals[o.faces[1].nb], 0, 0, 4, "C' across the seam");
}

TEST(SceneNormals, NearlyTouchingTrianglesDoNotMerge) {
    SObject o = MakeObject({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 1e-6f, 0, 0},
                            {0, 1, 0, 0, 0}},
                           {{0, 1, 2}, {3, 4, 5}});
    o.vertices[3].x = std::nextafter(0.0f, 1.0f);
    ComputeFlatNormals(o);
    std::vector<SNormal> flat = o.normals;
    SmoothNormalsPlain(o);
    EXPECT_EQ(std::memcmp(flat.data(), o.normals.data(), flat.size() * sizeof(SNormal)), 0);
}

TEST(SceneNormals, EmptyObjectAndBadIndices) {
    SObject empty;
    CScene scene;
    scene.BuildNormals(empty);
    EXPECT_TRUE(empty.normals.empty());

    SObject bad = MakeObject({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, {{0, 1, 2}, {2, 1, 3}});
    EXPECT_THROW(scene.BuildNormals(bad), CInvalidArgException);
    SObject badNormal = MakeObject({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, {{0, 1, 2}});
    ComputeFlatNormals(badNormal);
    badNormal.faces[0].nc = 3;
    EXPECT_THROW(SmoothNormalsPlain(badNormal), CInvalidArgException);
    EXPECT_THROW(SmoothNormalsIndexed(badNormal), CInvalidArgException);
}

// A zero-area triangle has no direction; its corners must not reach OpenGL as
// not-a-number. Where another triangle's corner shares the position they take its
// finished normal, elsewhere (0, 0, 1).
TEST(SceneNormals, ZeroAreaTrianglesTakeANeighboursNormalOrUp) {
    // A square standing in the plane y = 0, facing +y: A(0,0,0) B(1,0,0) C(1,0,1) D(0,0,1).
    // Then a sliver (A, P, Q) with P and Q on the line through A, and a lone dot (R, R, R).
    std::vector<SVertex> v = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 1, 0, 0}, {0, 0, 1, 0, 0},
                              {-1, 0, 0, 0, 0}, {-2, 0, 0, 0, 0}, {5, 5, 5, 0, 0}};
    for (bool plain : {false, true}) {
        SObject o = MakeObject(v, {{0, 2, 1}, {0, 3, 2}, {0, 4, 5}, {6, 6, 6}});
        CScene scene;
        scene.plainSmoothing = plain;
        scene.BuildNormals(o);
        for (const SNormal& n : o.normals) {
            ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << "plain " << plain;
        }
        ExpectNormal(o.normals[o.faces[0].na], 0, 1, 0, "the square's corner at A");
        ExpectNormal(o.normals[o.faces[2].na], 0, 1, 0, "the sliver's corner at A");
        ExpectNormal(o.normals[o.faces[2].nb], 0, 0, 1, "the sliver's lone corner P");
        ExpectNormal(o.normals[o.faces[2].nc], 0, 0, 1, "the sliver's lone corner Q");
        for (uint16_t n : {o.faces[3].na, o.faces[3].nb, o.faces[3].nc}) ExpectNormal(o.normals[n], 0, 0, 1, "dot");
    }
}

// A flat fan of many triangles around one centre: the centre's merged normals double
// again and again until single precision overflows. The finished normals still point
// along +z, unit length.
TEST(SceneNormals, OverflowingMergesStillFinishAsUnitNormals) {
    SObject fan;
    const int spokes = 300;
    fan.vertices.push_back({0, 0, 0, 0, 0});
    for (int i = 0; i < spokes; ++i) {
        float angle = float(i) * 6.2831853f / spokes;
        fan.vertices.push_back({std::cos(angle), std::sin(angle), 0, 0, 0});
    }
    for (int i = 0; i < spokes; ++i)
        fan.faces.push_back({0, uint16_t(1 + i), uint16_t(1 + (i + 1) % spokes), 0, 0, 0, 0});
    SObject raw = fan;
    ComputeFlatNormals(raw);
    SmoothNormalsIndexed(raw);
    ASSERT_TRUE(std::isinf(raw.normals[0].z)) << "the fixture must overflow";
    CScene scene;
    scene.BuildNormals(fan);
    for (const SNormal& n : fan.normals) {
        EXPECT_FLOAT_EQ(n.z, 1.0f);
        EXPECT_FLOAT_EQ(n.x, 0.0f);
    }
}

TEST(SceneNormals, RescaleKeepsDirections) {
    const float inf = INFINITY, nan = NAN;
    const float h = float(1 / std::sqrt(2.0));
    struct SCase {
        SNormal in, flat, out;
    };
    const SCase cases[] = {
        {{0, 0, 4}, {9, 9, 9}, {0, 0, 1}},
        {{1.8e38f, 2.4e38f, 0}, {9, 9, 9}, {0.6f, 0.8f, 0}},
        {{inf, 5, 0}, {9, 9, 9}, {1, 0, 0}},
        {{inf, -inf, 3}, {9, 9, 9}, {h, -h, 0}},
        {{nan, 1, 1}, {0, 1, 0}, {0, 1, 0}},
    };
    SObject o;
    std::vector<SNormal> flat;
    for (const SCase& c : cases) {
        o.normals.push_back(c.in);
        flat.push_back(c.flat);
    }
    RescaleNormals(o, flat);
    for (size_t i = 0; i < o.normals.size(); ++i) {
        EXPECT_FLOAT_EQ(o.normals[i].x, cases[i].out.x) << i;
        EXPECT_FLOAT_EQ(o.normals[i].y, cases[i].out.y) << i;
        EXPECT_FLOAT_EQ(o.normals[i].z, cases[i].out.z) << i;
    }
}

// A bumpy grid with seams, duplicated positions, -0/+0, degenerate and NaN triangles:
// the indexed pass must match the plain one bit for bit.
TEST(SceneNormals, IndexedSmoothingMatchesPlainBitForBit) {
    SObject o;
    const int n = 14;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            float h = float(((x * 7 + y * 13) % 5)) * 0.15f;
            o.vertices.push_back({float(x) * 0.5f, float(y) * 0.5f, h, 0, 0});
        }
    }
    const uint16_t row = n + 1;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            uint16_t p = uint16_t(y * row + x);
            o.faces.push_back({p, uint16_t(p + 1), uint16_t(p + row + 1), 0, 0, 0, 0});
            o.faces.push_back({p, uint16_t(p + row + 1), uint16_t(p + row), 0, 0, 0, 0});
        }
    }
    // A seam copy of a row, -0 where the original has +0, a degenerate and a NaN triangle.
    uint16_t base = uint16_t(o.vertices.size());
    for (int x = 0; x <= n; ++x) {
        SVertex v = o.vertices[size_t(5 * row + x)];
        v.u = 0.25f;
        if (v.z == 0.0f) v.z = -0.0f;
        o.vertices.push_back(v);
    }
    for (int x = 0; x < n; ++x)
        o.faces.push_back({uint16_t(base + x), uint16_t(base + x + 1), uint16_t(4 * row + x + 1), 0, 0, 0, 0});
    o.faces.push_back({0, 0, 1, 0, 0, 0, 0});
    o.vertices.push_back({std::nanf(""), 0, 0, 0, 0});
    o.faces.push_back({uint16_t(o.vertices.size() - 1), 1, 2, 0, 0, 0, 0});

    ComputeFlatNormals(o);
    SObject plain = o, indexed = o;
    SmoothNormalsPlain(plain);
    SmoothNormalsIndexed(indexed);
    ASSERT_EQ(plain.normals.size(), indexed.normals.size());
    EXPECT_EQ(std::memcmp(plain.normals.data(), indexed.normals.data(), plain.normals.size() * sizeof(SNormal)), 0);
    int merged = 0;
    for (size_t i = 0; i < plain.normals.size(); ++i)
        if (std::memcmp(&plain.normals[i], &o.normals[i], sizeof(SNormal)) != 0) ++merged;
    EXPECT_GT(merged, 100) << "the fixture must exercise merging";
}

// --- Fitting ---------------------------------------------------------------------

TEST(SceneFit, MapsTheBoundsOntoTheBox) {
    struct SCase {
        const char* what;
        float bmin[3], bmax[3], boxMin[3], boxMax[3];
        float scale[3], translation[3];
    };
    const SCase cases[] = {
        {"box equals bounds", {-2, 3, 0}, {4, 5, 1}, {-2, 3, 0}, {4, 5, 1}, {1, 1, 1}, {0, 0, 0}},
        {"stretch and shift", {0, 0, 0}, {10, 20, 4}, {-15, -15, -6}, {15, 15, 0.4f},
         {3, 1.5f, 1.6f}, {-15, -15, -6}},
        {"flat z axis keeps scale 1", {0, 0, 2}, {2, 2, 2}, {0, 0, -1}, {4, 4, 1}, {2, 2, 1}, {0, 0, -3}},
    };
    for (const SCase& c : cases) {
        CScene scene;
        std::memcpy(scene.boundsMin, c.bmin, sizeof c.bmin);
        std::memcpy(scene.boundsMax, c.bmax, sizeof c.bmax);
        EXPECT_TRUE(scene.FitToBox(c.boxMin, c.boxMax));
        for (int a = 0; a < 3; ++a) {
            EXPECT_FLOAT_EQ(scene.scale[a], c.scale[a]) << c.what << " axis " << a;
            EXPECT_FLOAT_EQ(scene.translation[a], c.translation[a]) << c.what << " axis " << a;
            // Drawn as translation + scale * p, the bounds land on the box.
            EXPECT_NEAR(scene.translation[a] + scene.scale[a] * c.bmin[a], c.boxMin[a], 1e-5) << c.what;
            if (c.bmax[a] != c.bmin[a]) {
                EXPECT_NEAR(scene.translation[a] + scene.scale[a] * c.bmax[a], c.boxMax[a], 1e-5) << c.what;
            }
        }
    }
}

}  // namespace

// The shipped "out.3db" walked with the program's own scene stream: it must
// parse to its last byte, fill exactly the world box, index only what exists
// and carry the shapes the effects are placed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/scene_facts.h"
#include "base/trail.h"
#include "render/camera_path.h"
#include "tests/unit/assets_shipped.h"
#include "resources/image_decode.h"
#include "resources/pack.h"
#include "scene/scene.h"
#include "scene/scene_normals.h"
#include "scene/scene_stream.h"

namespace {

struct SNamedObject {
    std::string name;
    int32_t material = -1;
    int groups = 0;
    SObject object;
};

struct SShippedScene {
    std::vector<std::string> textures;
    std::vector<SNamedObject> objects;
    uint64_t leftOver = 0;
};

// Walks the file as the loader does (texture names, objects, face groups).
SShippedScene ReadScene(const uint8_t* data, uint32_t size) {
    SShippedScene scene;
    CSceneStream s(data, size);
    int32_t textures = s.ReadInt32();
    for (int32_t i = 0; i < textures; ++i) {
        std::string name;
        ReadArchiveString(s, name);
        scene.textures.push_back(name);
    }
    int32_t objects = s.ReadInt32();
    for (int32_t o = 0; o < objects; ++o) {
        SNamedObject obj;
        ReadArchiveString(s, obj.name);
        int32_t nv = s.ReadInt32();
        for (int32_t v = 0; v < nv; ++v) {
            SVertex vx;
            vx.x = s.ReadFloat();
            vx.y = s.ReadFloat();
            vx.z = s.ReadFloat();
            vx.u = s.ReadFloat();
            vx.v = s.ReadFloat();
            obj.object.vertices.push_back(vx);
        }
        int32_t nf = s.ReadInt32(), read = 0;
        while (read < nf) {
            int32_t material = s.ReadInt32();
            int32_t g = s.ReadInt32();
            if (g <= 0) throw std::runtime_error(obj.name + ": empty face group");
            obj.material = material;
            ++obj.groups;
            for (int32_t t = 0; t < g; ++t) {
                SFace f{};
                f.a = s.ReadUInt16();
                f.b = s.ReadUInt16();
                f.c = s.ReadUInt16();
                f.material = static_cast<int16_t>(material);
                obj.object.faces.push_back(f);
            }
            read += g;
        }
        scene.objects.push_back(std::move(obj));
    }
    scene.leftOver = s.Remaining();
    return scene;
}

class ShippedScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::vector<uint8_t>& bytes = ShippedPackBytes();
        ASSERT_TRUE(GetGlobalPack().LoadImage(bytes.data(), static_cast<uint32_t>(bytes.size())));
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(GetPackResource("out.3db", &data, &size));
        scene = new SShippedScene(ReadScene(data, size));
    }
    static void TearDownTestSuite() {
        delete scene;
        scene = nullptr;
        GetGlobalPack().Clear();
    }
    static const SNamedObject& Object(const std::string& name) {
        for (const SNamedObject& o : scene->objects)
            if (o.name == name) return o;
        throw std::runtime_error("no object " + name);
    }
    static SShippedScene* scene;
};
SShippedScene* ShippedScene::scene = nullptr;

TEST_F(ShippedScene, ParsesToItsLastByteWithPackTexturesAndOneGroupPerObject) {
    EXPECT_EQ(scene->leftOver, 0u);
    ASSERT_FALSE(scene->textures.empty());
    for (const std::string& t : scene->textures) EXPECT_GE(GetGlobalPack().FindRecord(t.c_str()), 0) << t;
    for (const SNamedObject& o : scene->objects) {
        EXPECT_EQ(o.groups, 1) << o.name;
        EXPECT_GE(o.material, 0) << o.name;
        EXPECT_LT(o.material, int32_t(scene->textures.size())) << o.name;
    }
}

TEST_F(ShippedScene, BoundsAreExactlyTheWorldBoxAndTheBowlRimIsTheHighestPoint) {
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    std::string highest;
    for (const SNamedObject& o : scene->objects)
        for (const SVertex& v : o.object.vertices) {
            const float p[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]);
            for (int k = 0; k < 3; ++k) hi[k] = std::max(hi[k], p[k]);
            if (v.z >= 0.4f) highest = o.name;
        }
    EXPECT_EQ(lo[0], -15.0f);
    EXPECT_EQ(lo[1], -15.0f);
    EXPECT_EQ(lo[2], -6.0f);
    EXPECT_EQ(hi[0], 15.0f);
    EXPECT_EQ(hi[1], 15.0f);
    EXPECT_EQ(hi[2], 0.4f);
    EXPECT_EQ(highest, "Bowl");
    // Fitting into the world box is then the identity.
    CScene fit;
    for (int k = 0; k < 3; ++k) fit.boundsMin[k] = lo[k], fit.boundsMax[k] = hi[k];
    const float boxMin[3] = {-15, -15, -6}, boxMax[3] = {15, 15, 0.4f};
    fit.FitToBox(boxMin, boxMax);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(fit.scale[k], 1.0f);
        EXPECT_NEAR(fit.translation[k], 0.0f, 1e-6f);
    }
}

TEST_F(ShippedScene, EveryTriangleHasAreaAndIndicesInRangeWithinTheObjectLimits) {
    size_t triangles = 0;
    for (const SNamedObject& o : scene->objects) {
        SCOPED_TRACE(o.name);
        SObject obj = o.object;
        ASSERT_LE(obj.faces.size(), 21845u);
        ASSERT_LE(obj.vertices.size(), 65536u);
        for (const SFace& f : obj.faces) {
            ASSERT_LT(f.a, obj.vertices.size());
            ASSERT_LT(f.b, obj.vertices.size());
            ASSERT_LT(f.c, obj.vertices.size());
        }
        // The program's own flat normals: a triangle without area gives no direction.
        ComputeFlatNormals(obj);
        ASSERT_EQ(obj.normals.size(), obj.faces.size() * 3);
        for (const SNormal& n : obj.normals) {
            ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
            ASSERT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-3f);
        }
        triangles += obj.faces.size();
    }
    EXPECT_GE(triangles, 5000u);
    EXPECT_LE(triangles, 10000u);
}

using SPosKey = std::tuple<float, float, float>;
SPosKey Key(const SVertex& v) { return {v.x, v.y, v.z}; }

// Signed volume by the divergence theorem; positive when a closed surface's
// counter-clockwise faces look outwards. Also reports whether every edge (by
// position) is used once in each direction, which is what closed means here.
double SignedVolume(const SObject& o, bool& closed) {
    std::map<std::pair<SPosKey, SPosKey>, int> edges;
    double vol = 0;
    for (const SFace& f : o.faces) {
        const SVertex* c[3] = {&o.vertices[f.a], &o.vertices[f.b], &o.vertices[f.c]};
        vol += (double(c[0]->x) * (double(c[1]->y) * c[2]->z - double(c[1]->z) * c[2]->y) -
                double(c[0]->y) * (double(c[1]->x) * c[2]->z - double(c[1]->z) * c[2]->x) +
                double(c[0]->z) * (double(c[1]->x) * c[2]->y - double(c[1]->y) * c[2]->x)) /
               6.0;
        for (int k = 0; k < 3; ++k) ++edges[{Key(*c[k]), Key(*c[(k + 1) % 3])}];
    }
    closed = true;
    for (const auto& e : edges) {
        auto back = edges.find({e.first.second, e.first.first});
        if (back == edges.end() || back->second != e.second) closed = false;
    }
    return vol;
}

TEST_F(ShippedScene, SolidObjectsAreClosedWithTheirFrontFacesOutwards) {
    const char* solids[] = {"Desk", "Bowl", "BowlFoot", "CandleHolder", "Candle", "Wick",
                            "BookPages1", "Skull", "CaliperPivot", "InkPot", "Candlestick", "TallCandle", "FlaskBlue"};
    for (const char* name : solids) {
        bool closed = false;
        double vol = SignedVolume(Object(name).object, closed);
        EXPECT_TRUE(closed) << name << " has holes";
        EXPECT_GT(vol, 0.0) << name << " is turned inside out";
    }
    // The gems' facets stand a hair apart, so that none is smoothed into its
    // neighbours: not closed by position, but still facing outwards.
    for (const char* name : {"GemBlue", "GemRed", "GemClear"}) {
        bool closed = false;
        EXPECT_GT(SignedVolume(Object(name).object, closed), 0.0) << name << " is turned inside out";
    }
}

// The liquid the drawer lays into the bowl (render/liquid_surface.cpp): a 64 x 64
// grid of points 0.1 apart, point (row j, column k) at ((k - 32) / 10, (j - 32) / 10),
// each row joined to the next by one strip over the columns whose point lies
// within 31 grid steps of point (32, 32). Its edge is a staircase, so what the
// bowl must hide lies between the largest circle the strips cover whole and the
// farthest point they reach. Heights lift the grid by 0.2 a unit: a drop is one
// unit, and the waves were seen to pile up to about 1.65 units (z = 0.33).
struct SLiquidDisc {
    double covered = 1e9;  // every point nearer the axis than this is drawn
    double reach = 0;      // no drawn point is farther than this
};
SLiquidDisc LiquidDisc() {
    const int n = 64, c = 32;
    SLiquidDisc disc;
    for (int j = 0; j + 1 < n; ++j) {
        int first = n, end = 0;
        for (int k = 0; k < n; ++k) {
            float d = static_cast<float>(std::sqrt(double((k - c) * (k - c) + (j - c) * (j - c))));
            if (d <= 31.0f) {
                first = std::min(first, k);
                end = k + 1;
            }
        }
        double y0 = (j - c) / 10.0, y1 = (j + 1 - c) / 10.0;
        double nearY = (y0 <= 0 && y1 >= 0) ? 0.0 : std::min(std::fabs(y0), std::fabs(y1));
        if (end - first < 2) {  // a strip of one column draws nothing
            disc.covered = std::min(disc.covered, nearY);
            continue;
        }
        double x0 = (first - c) / 10.0, x1 = (end - 1 - c) / 10.0;
        disc.covered = std::min(disc.covered, std::hypot(std::min(-x0, x1), nearY));
        for (double x : {x0, x1})
            for (double y : {y0, y1}) disc.reach = std::max(disc.reach, std::hypot(x, y));
    }
    // Beyond the last row drawn nothing is covered.
    disc.covered = std::min(disc.covered, 31 / 10.0);
    return disc;
}
const double LIQUID_TOP = 0.33;

// Distances from the axis at which a level ray (height z, direction a) crosses the object.
std::vector<double> LevelRayHits(const SObject& o, double z, double a) {
    const double d[3] = {std::cos(a), std::sin(a), 0};
    std::vector<double> hits;
    for (const SFace& f : o.faces) {
        const SVertex* v[3] = {&o.vertices[f.a], &o.vertices[f.b], &o.vertices[f.c]};
        double e1[3] = {v[1]->x - double(v[0]->x), v[1]->y - double(v[0]->y), v[1]->z - double(v[0]->z)};
        double e2[3] = {v[2]->x - double(v[0]->x), v[2]->y - double(v[0]->y), v[2]->z - double(v[0]->z)};
        double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
        double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        if (std::fabs(det) < 1e-12) continue;
        double s[3] = {-double(v[0]->x), -double(v[0]->y), z - double(v[0]->z)};
        double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
        if (u < 0 || u > 1) continue;
        double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
        double w = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
        if (w < 0 || u + w > 1) continue;
        double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        if (t > 0) hits.push_back(t);
    }
    std::sort(hits.begin(), hits.end());
    return hits;
}

TEST(LiquidDisc, TheStripsCoverAtLeastRadiusTwoNineAndReachNoFartherThanThreeTwo) {
    SLiquidDisc disc = LiquidDisc();
    EXPECT_GT(disc.covered, 2.9);
    EXPECT_LT(disc.covered, 3.0);
    EXPECT_GT(disc.reach, 3.1);
    EXPECT_LT(disc.reach, 3.2);
}

// Level rays out from the axis at the liquid's heights, still to the highest
// waves: the first crossing of the bowl (into its wall) must come before the
// liquid's staircase edge can show, and the next (out of the wall's outside)
// beyond the farthest drawn point, so the edge always lies inside the metal.
TEST_F(ShippedScene, BowlWallHidesTheLiquidsEdgeAtEveryWaveHeight) {
    const SLiquidDisc disc = LiquidDisc();
    const SObject& bowl = Object("Bowl").object;
    const double PI = 3.14159265358979323846;
    for (double z = 0; z <= LIQUID_TOP + 1e-9; z += LIQUID_TOP / 6)
        for (int i = 0; i < 90; ++i) {
            double a = 2 * PI * (i + 0.37) / 90;
            SCOPED_TRACE(::testing::Message() << "z " << z << ", direction " << a);
            std::vector<double> hits = LevelRayHits(bowl, z, a);
            ASSERT_GE(hits.size(), 2u);
            EXPECT_LT(hits[0], disc.covered - 0.02) << "a gap between the liquid and the wall";
            EXPECT_GT(hits[1], disc.reach + 0.2) << "the liquid pokes through the wall";
        }
}

TEST_F(ShippedScene, BowlHoldsTheBubblesAndTheWickMeetsTheFlame) {
    // Bubbles start at z = -2.3 within 2.05 of the axis: inside the bowl, above its floor.
    float floor = 1e9f;
    for (const SVertex& v : Object("Bowl").object.vertices)
        if (std::hypot(v.x, v.y) < 0.5f) floor = std::min(floor, v.z);
    float innerFloor = -1e9f;
    for (const SVertex& v : Object("Bowl").object.vertices)
        if (std::hypot(v.x, v.y) < 0.5f && v.z > floor + 0.1f) innerFloor = std::max(innerFloor, v.z);
    EXPECT_LT(innerFloor, -2.4f);
    // Wick tip just under the flame point.
    const float fx = float(CANDLE_X), fy = float(CANDLE_Y), fz = float(CANDLE_FLAME_Z);
    const SVertex* tip = nullptr;
    for (const SVertex& v : Object("Wick").object.vertices)
        if (!tip || v.z > tip->z) tip = &v;
    ASSERT_NE(tip, nullptr);
    EXPECT_LT(tip->z, fz);
    EXPECT_GT(tip->z, fz - 0.2f);
    EXPECT_NEAR(tip->x, fx, 0.15f);
    EXPECT_NEAR(tip->y, fy, 0.15f);
    // Nothing else reaches into the flame.
    for (const SNamedObject& o : scene->objects) {
        if (o.name == "Wick") continue;
        for (const SVertex& v : o.object.vertices) {
            float d = std::sqrt((v.x - fx) * (v.x - fx) + (v.y - fy) * (v.y - fy) + (v.z - fz) * (v.z - fz));
            ASSERT_GT(d, 0.25f) << o.name << " is in the flame";
        }
    }
}

TEST_F(ShippedScene, EnvironmentMaterialsAreOnlyTheUnderscoreENames) {
    // Drawing switches to sphere mapping for kind "e": the wax, the copper bowl, the
    // dividers' steel legs and the gems; the brass hinge head is lit, not mirrored.
    std::map<std::string, bool> expectEnv = {{"Candle", true}, {"Calipers", true}, {"CaliperPivot", false},
                                             {"GemBlue", true}, {"Bowl", true},    {"Skull", false},
                                             {"Desk", false}};
    for (const auto& [name, env] : expectEnv) {
        const std::string& tex = scene->textures[size_t(Object(name).material)];
        EXPECT_EQ(MaterialKindFromName(tex) == 'e', env) << name << " uses " << tex;
    }
}


// The wood picture covers the desk top once: x = 30 u - 15, y = 15 - 30 v, v
// from the picture's top row. Brightness (the sum of R, G, B) of the texel at
// a world point.
int WoodAt(const CSmartPtr<CDIB32>& wood, double x, double y) {
    int n = wood->GetWidth();
    int col = std::min(n - 1, std::max(0, int((x + 15) / 30 * n)));
    int fromTop = std::min(n - 1, std::max(0, int((15 - y) / 30 * n)));
    const uint8_t* p = reinterpret_cast<const uint8_t*>(wood->GetBits()) + ((n - 1 - fromTop) * n + col) * 4;
    return p[0] + p[1] + p[2];
}

// The fixed light casts no shadow, so the wood carries them: right round the
// foot of everything that stands on the desk it is clearly darker than a few
// units further out. The footprints come from the scene itself (the points of
// each object on the desk), so an object moved without its shadow fails here.
TEST_F(ShippedScene, WoodIsDarkRightRoundWhatStandsOnTheDesk) {
    CSmartPtr<CDIB32> wood;
    ASSERT_TRUE(JPGResource2DIB32("oldwood.jpg", wood));
    const float deskTop = -5.5f;
    // (Not the props along the back: a few units past their feet is the desk's edge.)
    for (const char* name : {"BowlFoot", "CandleHolder", "InkPot", "Skull", "BookCover1"}) {
        SCOPED_TRACE(name);
        const std::vector<SVertex>& vs = Object(name).object.vertices;
        double cx = 0, cy = 0;
        int feet = 0;
        for (const SVertex& v : vs)
            if (v.z < deskTop + 0.15f) {
                cx += v.x;
                cy += v.y;
                ++feet;
            }
        ASSERT_GT(feet, 2) << "stands on the desk";
        cx /= feet;
        cy /= feet;
        // Out from the centre through each foot point: just past the foot, and
        // three units past it, on the desk and away from its edge.
        double nearSum = 0, farSum = 0;
        int samples = 0;
        for (const SVertex& v : vs) {
            if (v.z >= deskTop + 0.15f) continue;
            double dx = v.x - cx, dy = v.y - cy, len = std::sqrt(dx * dx + dy * dy);
            if (len < 0.2) continue;
            dx /= len;
            dy /= len;
            double fx = v.x + dx * 3.4, fy = v.y + dy * 3.4;
            if (std::fabs(fx) > 13 || std::fabs(fy) > 13) continue;
            nearSum += WoodAt(wood, v.x + dx * 0.3, v.y + dy * 0.3);
            farSum += WoodAt(wood, fx, fy);
            ++samples;
        }
        ASSERT_GT(samples, 2);
        EXPECT_LT(nearSum, 0.7 * farSum) << "next to the foot " << nearSum / samples << ", further out "
                                         << farSum / samples;
    }
}

// Whatever stands on the desk stands clear of everything else there: the
// boxes round each object's points on the wood are apart by a finger's width,
// so a moved object never lands in another's foot, a book or a gem.
TEST_F(ShippedScene, WhatStandsOnTheDeskStandsApart) {
    const float deskTop = -5.5f, gap = 0.2f, low = 0.5f;  // a gem's widest ring is that high
    struct SFoot {
        const char* name;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    };
    std::vector<SFoot> feet;
    for (const char* name : {"BowlFoot", "CandleHolder", "InkPot", "Skull", "BookCover1", "OpenBookCover", "GemBlue",
                             "GemRed", "GemRed2", "GemClear", "Candlestick", "BallBooksCovers1", "FlaskBlue", "BottleRed"}) {
        SFoot f;
        f.name = name;
        for (const SVertex& v : Object(name).object.vertices)
            if (v.z < deskTop + low) {
                f.x0 = std::min(f.x0, v.x);
                f.y0 = std::min(f.y0, v.y);
                f.x1 = std::max(f.x1, v.x);
                f.y1 = std::max(f.y1, v.y);
            }
        ASSERT_LT(f.x0, f.x1) << name << " stands on the desk";
        feet.push_back(f);
    }
    for (size_t i = 0; i < feet.size(); ++i)
        for (size_t j = i + 1; j < feet.size(); ++j) {
            const SFoot &a = feet[i], &b = feet[j];
            bool apart = a.x1 + gap <= b.x0 || b.x1 + gap <= a.x0 || a.y1 + gap <= b.y0 || b.y1 + gap <= a.y0;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " touch on the desk";
        }
}

// The height of a mesh's upward-facing surface under (x, y): the highest of
// its triangles that (x, y) falls in seen from above, or false off the mesh.
bool SurfaceUnder(const SObject& o, double x, double y, double& z) {
    bool found = false;
    for (const SFace& f : o.faces) {
        const SVertex &a = o.vertices[f.a], &b = o.vertices[f.b], &c = o.vertices[f.c];
        double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::fabs(d) < 1e-9) continue;  // an upright face
        double l1 = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
        double l2 = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
        double l3 = 1 - l1 - l2;
        if (l1 < -1e-6 || l2 < -1e-6 || l3 < -1e-6) continue;
        double h = l1 * a.z + l2 * b.z + l3 * c.z;
        if (!found || h > z) z = h;
        found = true;
    }
    return found;
}

// The dividers lie on the open book's pages: every point of them is over the
// paper, nothing of them is sunk into it, and they rest on it at places well
// apart (the hinge end and the legs), neither floating over it nor balanced
// on a single point.
TEST_F(ShippedScene, TheDividersRestOnTheOpenPages) {
    const SObject& pages = Object("OpenBookPages").object;
    const double tolerance = 0.02;
    std::vector<std::pair<double, double>> contacts;
    double lowest = 1e9;
    for (const char* name : {"Calipers", "CaliperPivot"}) {
        SCOPED_TRACE(name);
        for (const SVertex& v : Object(name).object.vertices) {
            double paper = 0;
            ASSERT_TRUE(SurfaceUnder(pages, v.x, v.y, paper)) << "off the pages at " << v.x << ", " << v.y;
            double clearance = v.z - paper;
            EXPECT_GT(clearance, -tolerance) << "sunk into the paper at " << v.x << ", " << v.y;
            lowest = std::min(lowest, clearance);
            if (clearance < tolerance) contacts.push_back({v.x, v.y});
        }
    }
    EXPECT_LT(lowest, tolerance) << "floats over the paper";
    double spread = 0;
    for (const auto& a : contacts)
        for (const auto& b : contacts) spread = std::max(spread, std::hypot(a.first - b.first, a.second - b.second));
    EXPECT_GT(spread, 1.0) << "rests on one place only";
}

// The crystal ball's stand stands on the books under it: its whole foot on
// the top book's upper board, neither sunk into it nor floating over it.
TEST_F(ShippedScene, TheCrystalBallStandsOnItsBooks) {
    const SObject& books = Object("BallBooksCovers2").object;
    const std::vector<SVertex>& stand = Object("CrystalStand").object.vertices;
    float foot = 1e9f;
    for (const SVertex& v : stand) foot = std::min(foot, v.z);
    int onBoard = 0;
    for (const SVertex& v : stand) {
        if (v.z > foot + 0.01f) continue;
        double board = 0;
        ASSERT_TRUE(SurfaceUnder(books, v.x, v.y, board)) << "off the books at " << v.x << ", " << v.y;
        EXPECT_NEAR(v.z, board, 0.02) << "at " << v.x << ", " << v.y;
        ++onBoard;
    }
    EXPECT_GT(onBoard, 3);
}

// An outline in the frame: convex, counter-clockwise, in units of the
// frame's half height.
using SOutline = std::vector<std::array<double, 2>>;

double Turn(const std::array<double, 2>& o, const std::array<double, 2>& a, const std::array<double, 2>& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

SOutline Hull(SOutline p) {
    std::sort(p.begin(), p.end());
    if (p.size() < 3) return p;
    SOutline h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Turn(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

// The part of `subject` inside the convex `by`.
SOutline ClipTo(SOutline subject, const SOutline& by) {
    for (size_t i = 0; i < by.size() && !subject.empty(); ++i) {
        const auto &a = by[i], &b = by[(i + 1) % by.size()];
        SOutline kept;
        for (size_t j = 0; j < subject.size(); ++j) {
            const auto &p = subject[j], &q = subject[(j + 1) % subject.size()];
            double tp = Turn(a, b, p), tq = Turn(a, b, q);
            if (tp >= 0) kept.push_back(p);
            if ((tp >= 0) != (tq >= 0)) {
                double f = tp / (tp - tq);
                kept.push_back({p[0] + (q[0] - p[0]) * f, p[1] + (q[1] - p[1]) * f});
            }
        }
        subject = kept;
    }
    return subject;
}

double AreaOf(const SOutline& h) {
    double a = 0;
    for (size_t i = 0; i < h.size(); ++i) a += h[i][0] * h[(i + 1) % h.size()][1] - h[(i + 1) % h.size()][0] * h[i][1];
    return std::fabs(a) / 2;
}

// Some objects seen from the camera at one moment of its path: each one's
// outline and its mean distance along the view.
struct SSeen {
    SOutline outline;
    double depth = 0;
};
SSeen SeenFrom(double t, const std::vector<const SObject*>& parts) {
    const SCameraPose pose = CameraPoseAt(t);
    const SVector3 eye = CameraEye(pose.azimuth, pose.elevation, pose.distance);
    const double e[3] = {eye.x, eye.y, eye.z}, len = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    const double f[3] = {-e[0] / len, -e[1] / len, -e[2] / len};
    const double sl = std::hypot(f[0], f[1]), s[3] = {f[1] / sl, -f[0] / sl, 0};
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    const double tanHalf = std::tan(CAMERA_FOV_Y_DEGREES / 2 * 3.14159265358979323846 / 180.0);
    SSeen seen;
    SOutline points;
    int n = 0;
    for (const SObject* o : parts)
        for (const SVertex& v : o->vertices) {
            const double d[3] = {v.x - e[0], v.y - e[1], v.z - e[2]};
            double z = d[0] * f[0] + d[1] * f[1] + d[2] * f[2];
            seen.depth += z;
            ++n;
            if (z < CAMERA_NEAR) continue;
            points.push_back({(d[0] * s[0] + d[1] * s[1] + d[2] * s[2]) / (z * tanHalf),
                              (d[0] * u[0] + d[1] * u[1] + d[2] * u[2]) / (z * tanHalf)});
        }
    seen.depth /= std::max(1, n);
    seen.outline = Hull(points);
    return seen;
}

// The cauldron is what the picture is about: over the camera's whole sway,
// in a 4:3 and a 16:9 frame, the skull never stands in front of it (their
// outlines never share a point in the frame while the skull is the nearer),
// and the quill rising from the ink bottle never crosses the skull, from in
// front or behind, where it would seem to pierce it.
TEST_F(ShippedScene, TheSkullNeverStandsBeforeTheCauldronAndTheQuillNeverCrossesIt) {
    const std::vector<const SObject*> skull = {&Object("Skull").object};
    const std::vector<const SObject*> cauldron = {&Object("Bowl").object, &Object("BowlFoot").object};
    const std::vector<const SObject*> quill = {&Object("Quill").object};
    for (double aspect : {4.0 / 3.0, 16.0 / 9.0}) {
        const SOutline frame = {{-aspect, -1}, {aspect, -1}, {aspect, 1}, {-aspect, 1}};
        for (double t = 0; t < CAMERA_CYCLE; t += 0.25) {
            SCOPED_TRACE(testing::Message() << "t " << t << ", aspect " << aspect);
            const SSeen s = SeenFrom(t, skull), c = SeenFrom(t, cauldron), q = SeenFrom(t, quill);
            const SOutline inFrame = ClipTo(s.outline, frame);
            if (inFrame.size() < 3) continue;
            if (s.depth < c.depth) {
                ASSERT_LT(AreaOf(ClipTo(inFrame, c.outline)), 1e-9) << "in front of the cauldron";
            }
            ASSERT_LT(AreaOf(ClipTo(inFrame, q.outline)), 1e-9) << "the quill crosses it";
        }
    }
}

// The skull's picture keeps the teeth's white in its top right corner
// (u over 0.88, within 0.07 of the top row) and the bone everywhere else:
// only the teeth's own points are placed there, so no patch of bone turns
// white.
TEST_F(ShippedScene, OnlyTheSkullsTeethTakeTheirWhite) {
    int teeth = 0;
    for (const SVertex& v : Object("Skull").object.vertices) {
        bool white = v.u > 0.88f && 1 - v.v < 0.07f;
        bool tooth = std::fabs(v.u - 0.95f) < 1e-4f && std::fabs(v.v - 0.97f) < 1e-4f;
        EXPECT_EQ(white, tooth) << "at " << v.x << ", " << v.y << ", " << v.z << ": u " << v.u << ", v " << v.v;
        teeth += tooth;
    }
    EXPECT_GT(teeth, 0) << "the skull has teeth";
}

}  // namespace

#include "scene/scene_normals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/trail.h"
#include "base/vector3.h"

namespace {

// Stored normals are tested as they are at that moment: after a merge they are longer
// than 1, so the raw single-precision dot product is compared, not a cosine.
const double SMOOTH_THRESHOLD = 0.7;

void CheckFace(const SObject& object, const SFace& face) {
    const size_t vertices = object.vertices.size();
    const size_t normals = object.normals.size();
    if (face.a >= vertices || face.b >= vertices || face.c >= vertices) throw CInvalidArgException();
    if (face.na >= normals || face.nb >= normals || face.nc >= normals) throw CInvalidArgException();
}

inline bool SamePosition(const SVertex& p, const SVertex& q) {
    return p.x == q.x && p.y == q.y && p.z == q.z;
}

// Corner X of one triangle against the first corner Y of another at the same position.
inline void MergeCorner(SNormal& nx, SNormal& ny) {
    float d = nx.x * ny.x + nx.y * ny.y + nx.z * ny.z;
    if (double(d) > SMOOTH_THRESHOLD) {
        SNormal sum = {nx.x + ny.x, nx.y + ny.y, nx.z + ny.z};
        nx = sum;
        ny = sum;
    }
}

// One ordered pair (j, k): the corners of j in the order a, b, c, each against the
// first matching corner of k.
template <class Match>
void SmoothPair(SObject& object, const SFace& fj, const SFace& fk, Match samePlace) {
    const uint16_t vj[3] = {fj.a, fj.b, fj.c};
    const uint16_t nj[3] = {fj.na, fj.nb, fj.nc};
    const uint16_t vk[3] = {fk.a, fk.b, fk.c};
    const uint16_t nk[3] = {fk.na, fk.nb, fk.nc};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (samePlace(vj[x], vk[y])) {
                MergeCorner(object.normals[nj[x]], object.normals[nk[y]]);
                break;
            }
        }
    }
}

uint32_t PositionKey(float value) {
    if (value == 0.0f) value = 0.0f;  // -0 and +0 compare equal, so they share a key
    uint32_t key;
    std::memcpy(&key, &value, sizeof(key));
    return key;
}

// Groups vertices whose positions compare equal as floats (NaN matches nothing, so a
// vertex with a NaN coordinate gets no group). Returns one group id per vertex, -1
// for none, and the number of groups.
std::vector<int32_t> PositionGroups(const SObject& object, int32_t* groupCount) {
    const size_t count = object.vertices.size();
    struct SKeyed {
        uint32_t key[3];
        uint32_t vertex;
    };
    std::vector<SKeyed> keyed;
    keyed.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const SVertex& v = object.vertices[i];
        if (std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) continue;
        keyed.push_back({{PositionKey(v.x), PositionKey(v.y), PositionKey(v.z)}, uint32_t(i)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const SKeyed& p, const SKeyed& q) {
        return std::lexicographical_compare(p.key, p.key + 3, q.key, q.key + 3);
    });
    std::vector<int32_t> group(count, -1);
    int32_t groups = 0;
    for (size_t i = 0; i < keyed.size(); ++i) {
        if (i > 0 && !std::equal(keyed[i].key, keyed[i].key + 3, keyed[i - 1].key)) ++groups;
        group[keyed[i].vertex] = groups;
    }
    *groupCount = keyed.empty() ? 0 : groups + 1;
    return group;
}

}  // namespace

void ComputeFlatNormals(SObject& object) {
    const size_t vertices = object.vertices.size();
    if (object.faces.size() > MAX_OBJECT_TRIANGLES) throw CInvalidArgException();
    object.normals.clear();
    object.normals.reserve(object.faces.size() * 3);
    for (size_t i = 0; i < object.faces.size(); ++i) {
        SFace& face = object.faces[i];
        if (face.a >= vertices || face.b >= vertices || face.c >= vertices) throw CInvalidArgException();
        const SVertex& a = object.vertices[face.a];
        const SVertex& b = object.vertices[face.b];
        const SVertex& c = object.vertices[face.c];
        SVector3 e1 = {a.x - b.x, a.y - b.y, a.z - b.z};
        SVector3 e2 = {c.x - b.x, c.y - b.y, c.z - b.z};
        SVector3 n;
        Cross(e2, e1, n);
        float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A zero-area triangle divides by zero: its normal is not a number and never
        // merges (SettleUndefinedNormals gives it one at the end).
        SNormal flat = {n.x / length, n.y / length, n.z / length};
        object.normals.push_back(flat);
        object.normals.push_back(flat);
        object.normals.push_back(flat);
        face.na = static_cast<uint16_t>(3 * i);
        face.nb = static_cast<uint16_t>(3 * i + 1);
        face.nc = static_cast<uint16_t>(3 * i + 2);
    }
}

void SmoothNormalsPlain(SObject& object) {
    const size_t count = object.faces.size();
    auto samePlace = [&](uint16_t p, uint16_t q) {
        return SamePosition(object.vertices[p], object.vertices[q]);
    };
    for (size_t j = 0; j < count; ++j) {
        CheckFace(object, object.faces[j]);
        for (size_t k = 0; k < count; ++k) {
            if (k == j) continue;
            CheckFace(object, object.faces[k]);
            SmoothPair(object, object.faces[j], object.faces[k], samePlace);
        }
    }
}

void SmoothNormalsIndexed(SObject& object) {
    const size_t count = object.faces.size();
    // Every index is checked up front: the plain pass checks them all too, before any
    // pair that could use a bad one.
    for (size_t j = 0; j < count; ++j) CheckFace(object, object.faces[j]);

    int32_t groupCount = 0;
    std::vector<int32_t> group = PositionGroups(object, &groupCount);

    // Triangles per position group, ascending and without repeats (CSR layout).
    std::vector<uint32_t> start(size_t(groupCount) + 1, 0);
    // Calls visit(group, t) once for each distinct position group triangle t touches.
    auto forEachGroupOf = [&](size_t t, auto&& visit) {
        const SFace& f = object.faces[t];
        const int32_t g[3] = {group[f.a], group[f.b], group[f.c]};
        for (int c = 0; c < 3; ++c) {
            if (g[c] < 0) continue;
            if ((c > 0 && g[c] == g[0]) || (c > 1 && g[c] == g[1])) continue;
            visit(size_t(g[c]), t);
        }
    };
    for (size_t t = 0; t < count; ++t) forEachGroupOf(t, [&](size_t g, size_t) { ++start[g + 1]; });
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<uint32_t> triangles(start.back());
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t t = 0; t < count; ++t)
        forEachGroupOf(t, [&](size_t g, size_t tri) { triangles[fill[g]++] = uint32_t(tri); });

    auto samePlace = [&](uint16_t p, uint16_t q) { return group[p] >= 0 && group[p] == group[q]; };
    std::vector<uint32_t> partners;
    for (size_t j = 0; j < count; ++j) {
        const SFace& fj = object.faces[j];
        partners.clear();
        forEachGroupOf(j, [&](size_t g, size_t) {
            partners.insert(partners.end(), triangles.begin() + start[g], triangles.begin() + start[g + 1]);
        });
        std::sort(partners.begin(), partners.end());
        partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
        for (uint32_t k : partners) {
            if (k == j) continue;
            SmoothPair(object, fj, object.faces[k], samePlace);
        }
    }
}

void RescaleNormals(SObject& object, const std::vector<SNormal>& flat) {
    for (size_t i = 0; i < object.normals.size(); ++i) {
        SNormal& n = object.normals[i];
        double x = n.x, y = n.y, z = n.z;
        if (std::isnan(x) || std::isnan(y) || std::isnan(z)) {
            // Overflowed sums that cancelled: nothing of the direction is left.
            if (i < flat.size()) n = flat[i];
            continue;
        }
        if (std::isinf(x) || std::isinf(y) || std::isinf(z)) {
            // Only the components that overflowed still count: they dwarf the others.
            x = std::isinf(x) ? (x > 0 ? 1.0 : -1.0) : 0.0;
            y = std::isinf(y) ? (y > 0 ? 1.0 : -1.0) : 0.0;
            z = std::isinf(z) ? (z > 0 ? 1.0 : -1.0) : 0.0;
        }
        double length = std::sqrt(x * x + y * y + z * z);
        if (!(length > 0.0)) continue;
        n.x = float(x / length);
        n.y = float(y / length);
        n.z = float(z / length);
    }
}

void SettleUndefinedNormals(SObject& object) {
    auto defined = [](const SNormal& n) {
        return std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z);
    };
    int32_t groupCount = 0;
    std::vector<int32_t> group = PositionGroups(object, &groupCount);
    // Per position, the first defined corner normal in triangle and corner order.
    std::vector<int32_t> source(size_t(groupCount), -1);
    for (const SFace& f : object.faces) {
        const uint16_t v[3] = {f.a, f.b, f.c};
        const uint16_t n[3] = {f.na, f.nb, f.nc};
        for (int c = 0; c < 3; ++c) {
            int32_t g = v[c] < group.size() ? group[v[c]] : -1;
            if (g >= 0 && source[size_t(g)] < 0 && n[c] < object.normals.size() && defined(object.normals[n[c]]))
                source[size_t(g)] = n[c];
        }
    }
    const std::vector<SNormal> finished = object.normals;
    const SNormal up = {0.0f, 0.0f, 1.0f};
    for (const SFace& f : object.faces) {
        const uint16_t v[3] = {f.a, f.b, f.c};
        const uint16_t n[3] = {f.na, f.nb, f.nc};
        for (int c = 0; c < 3; ++c) {
            if (n[c] >= object.normals.size() || defined(finished[n[c]])) continue;
            int32_t g = v[c] < group.size() ? group[v[c]] : -1;
            object.normals[n[c]] = g >= 0 && source[size_t(g)] >= 0 ? finished[size_t(source[size_t(g)])] : up;
        }
    }
}

void CScene::BuildNormals(SObject& object) {
    ComputeFlatNormals(object);
    std::vector<SNormal> flat = object.normals;
    if (plainSmoothing)
        SmoothNormalsPlain(object);
    else
        SmoothNormalsIndexed(object);
    RescaleNormals(object, flat);
    SettleUndefinedNormals(object);
}

/*
 * Builds indexed triangle meshes from boxes, prisms, lathed profiles, parametric grids and the
 * zero level of a scalar field. A builder stores its points through AddVertex, keeps the returned
 * indices and names them to AddQuad or AddTriangle, so vertices must exist before their faces.
 * AddQuad splits into two AddTriangle calls, and AddTriangle alone extends the triangle list, so
 * its area test covers all geometry. Builders add to whatever the mesh already holds, so several
 * can be chained on one mesh until the 16-bit index range is used up.
 */
#include "assets/gen/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

SP3 operator+(SP3 a, SP3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
SP3 operator-(SP3 a, SP3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
SP3 operator*(SP3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(SP3 a, SP3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
SP3 CrossP(SP3 a, SP3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(SP3 a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back unchanged instead of being divided by its zero length.
SP3 Unit(SP3 a) {
    double l = Length(a);
    return l > 0 ? a * (1 / l) : a;
}

namespace {
const double TWO_PI = 6.28318530717958647692;

SP3 Pos(const SMeshVertex& v) { return {v.x, v.y, v.z}; }
}  // namespace

int SMesh::AddVertex(SP3 p, double u, double v) {
    // Triangles store indices as uint16_t, so 65535 is the last usable index; one more vertex
    // would wrap round to 0 in AddTriangle's casts.
    if (vertices.size() >= 65536) throw std::length_error(name + ": too many vertices");
    vertices.push_back({float(p.x), float(p.y), float(p.z), float(u), float(v)});
    return static_cast<int>(vertices.size() - 1);
}

void SMesh::AddTriangle(int a, int b, int c) {
    // Area is judged on the stored single-precision positions, as the loader sees them.
    SP3 pa = Pos(vertices[a]), pb = Pos(vertices[b]), pc = Pos(vertices[c]);
    // Cross product of the edges c - b and a - b; its length is twice the triangle's area.
    float nx = float((pc.y - pb.y) * (pa.z - pb.z) - (pc.z - pb.z) * (pa.y - pb.y));
    float ny = float((pc.z - pb.z) * (pa.x - pb.x) - (pc.x - pb.x) * (pa.z - pb.z));
    float nz = float((pc.x - pb.x) * (pa.y - pb.y) - (pc.y - pb.y) * (pa.x - pb.x));
    // The squared length is compared, so triangles with an area below about 5e-8 are dropped. Legs
    // of 0.001 give 1e-12 and stay; legs of 0.0001 give 1e-16 and go. The vertices remain in the
    // list, so indices already handed out stay valid.
    if (nx * nx + ny * ny + nz * nz < 1e-14f) return;
    triangles.push_back({uint16_t(a), uint16_t(b), uint16_t(c)});
}

void SMesh::AddQuad(int a, int b, int c, int d) {
    // Split along the shorter diagonal for the smoother shading.
    double ac = Length(Pos(vertices[a]) - Pos(vertices[c])), bd = Length(Pos(vertices[b]) - Pos(vertices[d]));
    // Both splits keep the counter-clockwise order of a, b, c, d. If two neighbouring corners
    // coincide, one half has no area and AddTriangle drops it, leaving a single triangle.
    if (ac <= bd) {
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    } else {
        AddTriangle(a, b, d);
        AddTriangle(b, c, d);
    }
}

void SMesh::Append(const SMesh& other) {
    // Taken before the copy, because the other mesh's indices shift by the old vertex count: with
    // 10 vertices here, its vertex 3 becomes 13.
    int base = static_cast<int>(vertices.size());
    for (const SMeshVertex& v : other.vertices) AddVertex(Pos(v), v.u, v.v);
    for (const auto& t : other.triangles) AddTriangle(base + t[0], base + t[1], base + t[2]);
}

void SMesh::Place(double angle, SP3 offset) {
    double c = std::cos(angle), s = std::sin(angle);
    for (SMeshVertex& v : vertices) {
        // Both coordinates are computed from the old x and y before either is stored. The turn is
        // about the origin's z axis, and a quarter turn takes (1, 0) to (0, 1).
        double x = v.x * c - v.y * s, y = v.x * s + v.y * c;
        v.x = float(x + offset.x);
        v.y = float(y + offset.y);
        v.z = float(v.z + offset.z);
    }
}

// Samples a lattice of (na + 1) by (nb + 1) points, then joins neighbours into na by nb quads; na
// = 2 and nb = 1 give 6 vertices and 2 quads. Both counts must be at least 1, since the parameters
// are divided by them.
void AddSurface(SMesh& m, int na, int nb, const std::function<SSurfacePoint(double a, double b)>& f) {
    std::vector<int> idx(size_t(na + 1) * (nb + 1));
    for (int j = 0; j <= nb; ++j)
        for (int i = 0; i <= na; ++i) {
            SSurfacePoint s = f(double(i) / na, double(j) / nb);
            idx[size_t(j) * (na + 1) + i] = m.AddVertex(s.p, s.u, s.v);
        }
    for (int j = 0; j < nb; ++j)
        for (int i = 0; i < na; ++i) {
            // The corners run along a first and then along b, which puts the front where dP/da x
            // dP/db points.
            int a = idx[size_t(j) * (na + 1) + i], b = idx[size_t(j) * (na + 1) + i + 1];
            int c = idx[size_t(j + 1) * (na + 1) + i + 1], d = idx[size_t(j + 1) * (na + 1) + i];
            m.AddQuad(a, b, c, d);
        }
}

void AddLathe(SMesh& m, const std::vector<SProfilePoint>& profile, int segments, SP3 centre, double uRepeat,
              double vScale) {
    // Distance walked along the profile up to each point, so v follows the real surface length and
    // the texture does not stretch on slanted parts.
    std::vector<double> arc(profile.size(), 0.0);
    for (size_t k = 1; k < profile.size(); ++k)
        arc[k] = arc[k - 1] + std::hypot(profile[k].r - profile[k - 1].r, profile[k].z - profile[k - 1].z);
    std::vector<double> cs(segments + 1), sn(segments + 1);
    for (int i = 0; i < segments; ++i) {
        cs[i] = std::cos(TWO_PI * i / segments);
        sn[i] = std::sin(TWO_PI * i / segments);
    }
    // Copied rather than computed, because the sine of a rounded full turn is not exactly 0 and
    // the seam would not meet.
    cs[segments] = cs[0];
    sn[segments] = sn[0];
    std::vector<int> idx((segments + 1) * profile.size());
    for (size_t k = 0; k < profile.size(); ++k)
        for (int i = 0; i <= segments; ++i) {
            SP3 p{centre.x + profile[k].r * cs[i], centre.y + profile[k].r * sn[i], centre.z + profile[k].z};
            // The seam column is stored twice at the same position, once with u = 0 and once with
            // u = uRepeat; a shared vertex would squeeze the whole texture backwards into the last
            // segment.
            idx[k * (segments + 1) + i] = m.AddVertex(p, uRepeat * i / segments, arc[k] * vScale);
        }
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (int i = 0; i < segments; ++i) {
            // Where the profile touches radius 0 a whole ring falls on one point, and each quad
            // there shrinks to one triangle.
            int a = idx[k * (segments + 1) + i], b = idx[k * (segments + 1) + i + 1];
            int c = idx[(k + 1) * (segments + 1) + i + 1], d = idx[(k + 1) * (segments + 1) + i];
            m.AddQuad(a, b, c, d);
        }
}

// Lays out each face as its own AddSurface grid, so faces share no vertices and each keeps its own
// texture coordinates. It expects lo to be below hi on each axis; only the top is subdivided.
void AddBox(SMesh& m, SP3 lo, SP3 hi, double s, int subdivTop) {
    auto face = [&](SP3 o, SP3 du, SP3 dv, int n, double u0, double v0) {
        // o + a du + b dv, front where du x dv points
        AddSurface(m, n, n, [&](double a, double b) {
            // Starting at u0 and adding the distance walked makes u the world coordinate along the
            // face. On the back face, which runs from hi.x down to lo.x, u0 is -hi.x, so u equals
            // -x times s.
            SP3 p = o + du * a + dv * b;
            return SSurfacePoint{p, (u0 + Length(du) * a) * s, (v0 + Length(dv) * b) * s};
        });
    };
    SP3 dx{hi.x - lo.x, 0, 0}, dy{0, hi.y - lo.y, 0}, dz{0, 0, hi.z - lo.z};
    face({lo.x, lo.y, hi.z}, dx, dy, subdivTop, lo.x, lo.y);                   // top (+z)
    face({lo.x, hi.y, lo.z}, dx, dy * -1, 1, lo.x, -hi.y);                     // bottom (-z)
    face({lo.x, lo.y, lo.z}, dx, dz, 1, lo.x, lo.z);                           // front (-y)
    face({hi.x, hi.y, lo.z}, dx * -1, dz, 1, -hi.x, lo.z);                     // back (+y)
    face({hi.x, lo.y, lo.z}, dy, dz, 1, lo.y, lo.z);                           // right (+x)
    face({lo.x, hi.y, lo.z}, dy * -1, dz, 1, -hi.y, lo.z);                     // left (-x)
}

void AddPrism(SMesh& m, const std::vector<std::array<double, 2>>& poly, double z0, double z1, double s) {
    const size_t n = poly.size();
    std::vector<int> top(n), bottom(n);
    for (size_t i = 0; i < n; ++i) {
        top[i] = m.AddVertex({poly[i][0], poly[i][1], z1}, poly[i][0] * s, poly[i][1] * s);
        bottom[i] = m.AddVertex({poly[i][0], poly[i][1], z0}, poly[i][0] * s, -poly[i][1] * s);
    }
    // Fans out from corner 0, which covers the polygon only if it is convex: four corners give (0,
    // 1, 2) and (0, 2, 3). The bottom swaps the last two corners to face downwards.
    for (size_t i = 1; i + 1 < n; ++i) {
        m.AddTriangle(top[0], top[i], top[i + 1]);
        m.AddTriangle(bottom[0], bottom[i + 1], bottom[i]);
    }
    // Perimeter walked so far, so the texture runs on from side to side. On a unit square the
    // sides start at 0, 1, 2 and 3, and the last one ends at 4 instead of returning to 0.
    double run = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        double len = std::hypot(poly[j][0] - poly[i][0], poly[j][1] - poly[i][1]);
        int a = m.AddVertex({poly[i][0], poly[i][1], z0}, run * s, z0 * s);
        int b = m.AddVertex({poly[j][0], poly[j][1], z0}, (run + len) * s, z0 * s);
        int c = m.AddVertex({poly[j][0], poly[j][1], z1}, (run + len) * s, z1 * s);
        int d = m.AddVertex({poly[i][0], poly[i][1], z1}, run * s, z1 * s);
        m.AddQuad(a, b, c, d);
        run += len;
    }
}

namespace {

// A few Newton steps from p along the field's numerical gradient towards the
// zero level, kept inside the cell lo .. hi: the mean of a cell's crossings
// lies off a curved surface, and on coarse cells that reads as facets and lumps.
SP3 OntoSurface(const std::function<double(SP3)>& field, SP3 p, SP3 lo, SP3 hi) {
    // The probe distance follows the smallest side of the cell, which must not be zero because the
    // gradient is divided by 2 h.
    const double h = 0.05 * std::min(hi.x - lo.x, std::min(hi.y - lo.y, hi.z - lo.z));
    for (int step = 0; step < 4; ++step) {
        double f = field(p);
        SP3 g = FieldDifferences(field, p, h) * (1 / (2 * h));
        double gg = Dot(g, g);
        // A flat field gives no direction to move in, and dividing by gg would throw the point far
        // away.
        if (gg < 1e-12) break;
        // Moves to where the linearised field is zero: f = 0.2 with gradient (2, 0, 0) moves x by
        // -0.1, which cancels 2 * 0.1.
        p = p - g * (f / gg);
        p = {std::min(hi.x, std::max(lo.x, p.x)), std::min(hi.y, std::max(lo.y, p.y)),
             std::min(hi.z, std::max(lo.z, p.z))};
        // This f was measured before the step, so the last small correction is still applied.
        if (std::fabs(f) < 1e-6) break;
    }
    return p;
}

}  // namespace

SP3 FieldDifferences(const std::function<double(SP3)>& field, SP3 p, double h) {
    return {field({p.x + h, p.y, p.z}) - field({p.x - h, p.y, p.z}), field({p.x, p.y + h, p.z}) - field({p.x, p.y - h, p.z}),
            field({p.x, p.y, p.z + h}) - field({p.x, p.y, p.z - h})};
}

// The last position may lie beyond hi: from 0 to 1 in steps of 0.4 the axis is 0, 0.4, 0.8, 1.2.
// The spacing must be positive, or the loop does not end.
std::vector<double> GradedAxis(double lo, double hi, const std::function<double(double)>& spacing) {
    std::vector<double> out{lo};
    while (out.back() < hi) out.push_back(out.back() + spacing(out.back()));
    return out;
}

void AddImplicitGrid(SMesh& m, const std::function<double(SP3)>& field, const std::vector<double>& xs,
                     const std::vector<double>& ys, const std::vector<double>& zs,
                     const std::function<std::array<double, 2>(SP3)>& uv, const std::function<SP3(SP3)>& warp) {
    const int nx = int(xs.size()), ny = int(ys.size()), nz = int(zs.size());
    // x runs fastest, then y, then z. All the grid arrays share this layout, including cellVertex,
    // where a cell goes by its lowest corner.
    auto at = [&](int i, int j, int k) { return (size_t(k) * ny + j) * nx + i; };
    std::vector<SP3> points(size_t(nx) * ny * nz);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                SP3 p{xs[i], ys[j], zs[k]};
                points[at(i, j, k)] = warp ? warp(p) : p;
            }
    auto pos = [&](int i, int j, int k) { return points[at(i, j, k)]; };
    std::vector<double> f(size_t(nx) * ny * nz);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                double v = field(pos(i, j, k));
                f[at(i, j, k)] = v == 0 ? 1e-9 : v;  // keep every sample strictly on one side
            }
    // One vertex per cell that the surface crosses: the mean of its edge
    // crossings, then pulled onto the zero level inside the cell.
    std::vector<int> cellVertex(size_t(nx) * ny * nz, -1);
    // Bit 0 of a corner's number is its x offset, bit 1 its y and bit 2 its z. The edge table
    // below relies on this numbering and lists four edges along x, four along y and four along z.
    static const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    static const int edge[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int k = 0; k + 1 < nz; ++k)
        for (int j = 0; j + 1 < ny; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                double v[8];
                for (int c = 0; c < 8; ++c) v[c] = f[at(i + corner[c][0], j + corner[c][1], k + corner[c][2])];
                SP3 sum{0, 0, 0};
                int count = 0;
                for (const auto& e : edge) {
                    double a = v[e[0]], b = v[e[1]];
                    if ((a < 0) == (b < 0)) continue;
                    // Linear crossing point: a = -1 and b = 3 give t = 0.25. The signs differ and
                    // neither value is zero, so a - b cannot vanish.
                    double t = a / (a - b);
                    SP3 pa = pos(i + corner[e[0]][0], j + corner[e[0]][1], k + corner[e[0]][2]);
                    SP3 pb = pos(i + corner[e[1]][0], j + corner[e[1]][1], k + corner[e[1]][2]);
                    sum = sum + pa + (pb - pa) * t;
                    ++count;
                }
                // Such a cell keeps -1 in cellVertex.
                if (!count) continue;
                // Bounds of all eight corners, since a warped cell need not be a box.
                SP3 lo = pos(i, j, k), hi = lo;
                for (const auto& c : corner) {
                    SP3 q = pos(i + c[0], j + c[1], k + c[2]);
                    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
                    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
                }
                SP3 p = OntoSurface(field, sum * (1.0 / count), lo, hi);
                auto t = uv(p);
                cellVertex[at(i, j, k)] = m.AddVertex(p, t[0], t[1]);
            }
    auto cv = [&](int i, int j, int k) { return cellVertex[at(i, j, k)]; };
    // Each crossed grid edge becomes one quad joining the four cells around it. Those cells
    // contain the crossing too, so their vertices exist. Edges starting at the first or last index
    // of an axis get no quad, so a surface crossing there is left open.
    for (int k = 1; k + 1 < nz; ++k)
        for (int j = 1; j + 1 < ny; ++j)
            for (int i = 1; i + 1 < nx; ++i) {
                double here = f[at(i, j, k)];
                bool in = here < 0;
                // x edge from (i, j, k) to (i + 1, j, k)
                if (i + 1 < nx && in != (f[at(i + 1, j, k)] < 0)) {
                    // The four cells are listed counter-clockwise as seen from the edge's far end.
                    // That is the front if this end is inside; otherwise the order is reversed.
                    int q[4] = {cv(i, j - 1, k - 1), cv(i, j, k - 1), cv(i, j, k), cv(i, j - 1, k)};
                    if (in) m.AddQuad(q[0], q[1], q[2], q[3]);
                    else m.AddQuad(q[3], q[2], q[1], q[0]);
                }
                if (j + 1 < ny && in != (f[at(i, j + 1, k)] < 0)) {
                    int q[4] = {cv(i - 1, j, k - 1), cv(i - 1, j, k), cv(i, j, k), cv(i, j, k - 1)};
                    if (in) m.AddQuad(q[0], q[1], q[2], q[3]);
                    else m.AddQuad(q[3], q[2], q[1], q[0]);
                }
                if (k + 1 < nz && in != (f[at(i, j, k + 1)] < 0)) {
                    int q[4] = {cv(i - 1, j - 1, k), cv(i, j - 1, k), cv(i, j, k), cv(i - 1, j, k)};
                    if (in) m.AddQuad(q[0], q[1], q[2], q[3]);
                    else m.AddQuad(q[3], q[2], q[1], q[0]);
                }
            }
}

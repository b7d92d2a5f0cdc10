// Triangle meshes in world units and the builders the desk scene is made of.
// Every builder emits counter-clockwise front faces and shares positions along
// smooth seams, so the loader's normal smoothing joins them.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SP3 {
    double x, y, z;
};
SP3 operator+(SP3 a, SP3 b);
SP3 operator-(SP3 a, SP3 b);
SP3 operator*(SP3 a, double s);
double Dot(SP3 a, SP3 b);
SP3 CrossP(SP3 a, SP3 b);
double Length(SP3 a);
SP3 Unit(SP3 a);

struct SMeshVertex {
    float x, y, z, u, v;
};

struct SMesh {
    std::string name;
    std::string texture;  // pack entry name of the material
    std::vector<SMeshVertex> vertices;
    std::vector<std::array<uint16_t, 3>> triangles;

    int AddVertex(SP3 p, double u, double v);
    // Drops triangles without area: they have no normal to light them with.
    void AddTriangle(int a, int b, int c);
    void AddQuad(int a, int b, int c, int d);  // a, b, c, d counter-clockwise
    // Appends another mesh's geometry (same material).
    void Append(const SMesh& other);
    // Rotates about z by `angle`, then moves by `offset`.
    void Place(double angle, SP3 offset);
};

// A grid surface: f(a, b) gives the position and texture coordinates of the
// parameter point (a / na, b / nb); the front side is where dP/da x dP/db points.
struct SSurfacePoint {
    SP3 p;
    double u, v;
};
void AddSurface(SMesh& m, int na, int nb, const std::function<SSurfacePoint(double a, double b)>& f);

// Surface of revolution about the z axis through `centre`: the profile (r, z)
// runs upwards on the outside, so the outside is the front. The seam reuses the
// first column's positions exactly.
struct SProfilePoint {
    double r, z;
};
void AddLathe(SMesh& m, const std::vector<SProfilePoint>& profile, int segments, SP3 centre, double uRepeat,
              double vScale);

// Axis-aligned box, each face textured by planar world coordinates times uvScale.
void AddBox(SMesh& m, SP3 lo, SP3 hi, double uvScale, int subdivTop = 1);

// A convex polygon (counter-clockwise seen from +z) extruded from z0 up to z1.
void AddPrism(SMesh& m, const std::vector<std::array<double, 2>>& polygon, double z0, double z1, double uvScale);

// The field's central differences at p, h either side along each axis: its
// gradient times 2 h.
SP3 FieldDifferences(const std::function<double(SP3)>& field, SP3 p, double h);
// Grid axes from lo to at least hi, each step given by spacing(position).
std::vector<double> GradedAxis(double lo, double hi, const std::function<double(double)>& spacing);
// Polygonises the zero level of `field` (negative inside) with surface nets on
// the rectilinear grid of the given sample positions along each axis; texture
// coordinates from `uv`. `warp`, when given, moves every grid point and must
// keep the cells in order (one to one, no cell turned inside out): coarser
// cells where the shape is plain, finer where it has detail.
void AddImplicitGrid(SMesh& m, const std::function<double(SP3)>& field, const std::vector<double>& xs,
                     const std::vector<double>& ys, const std::vector<double>& zs,
                     const std::function<std::array<double, 2>(SP3)>& uv,
                     const std::function<SP3(SP3)>& warp = nullptr);

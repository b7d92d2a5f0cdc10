#include "assets/gen/scene_gen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "assets/gen/noise.h"
#include "assets/gen/rng.h"
#include "assets/gen/skull_chart.h"
#include "base/scene_facts.h"

namespace {

const double PI = 3.14159265358979323846;
const double DESK_TOP = -5.5;

SMesh Named(const char* name, const char* texture) {
    SMesh m;
    m.name = name;
    m.texture = texture;
    return m;
}

// Tube along a polyline-defined path with a varying radius; closed at both ends.
void AddTube(SMesh& m, const std::function<SP3(double)>& path, const std::function<double(double)>& radius,
             int around, int along, double uRepeat, double vRepeat) {
    auto frame = [&](double s, SP3& t, SP3& n, SP3& b) {
        double e = 1e-3;
        t = Unit(path(std::min(1.0, s + e)) - path(std::max(0.0, s - e)));
        SP3 ref = std::fabs(t.z) < 0.9 ? SP3{0, 0, 1} : SP3{1, 0, 0};
        n = Unit(CrossP(ref, t));
        b = CrossP(t, n);
    };
    AddSurface(m, around, along, [&](double a, double s) {
        SP3 t, n, b;
        frame(s, t, n, b);
        double ang = (a < 1 ? a : 0) * 2 * PI;
        double r = radius(s);
        SP3 p = path(s) + n * (r * std::cos(ang)) + b * (r * std::sin(ang));
        return SSurfacePoint{p, a * uRepeat, s * vRepeat};
    });
    for (int end = 0; end < 2; ++end) {
        double s = end;
        SP3 t, n, b;
        frame(s, t, n, b);
        int c = m.AddVertex(path(s), 0.5, s * vRepeat);
        std::vector<int> ring;
        for (int i = 0; i <= around; ++i) {
            double ang = (i < around ? double(i) / around : 0) * 2 * PI;
            double r = radius(s);
            ring.push_back(m.AddVertex(path(s) + n * (r * std::cos(ang)) + b * (r * std::sin(ang)), 0.5 + 0.5 * std::cos(ang),
                                       0.5 + 0.5 * std::sin(ang)));
        }
        for (int i = 0; i < around; ++i) {
            if (end == 1) m.AddTriangle(c, ring[i], ring[i + 1]);
            else m.AddTriangle(c, ring[i + 1], ring[i]);
        }
    }
}

// ---- desk ----------------------------------------------------------------

SMesh Desk() {
    SMesh m = Named("Desk", PACK_OLD_WOOD);
    // The top is a fine grid so the point light leaves a pool on it; the sides
    // share its edge points (no T-junctions to crack), the unseen underside is a fan.
    // The wood picture covers the top exactly once, so the planks and the warm
    // patch it has round the candle stay where they are painted.
    const int n = 16;
    const double lo = -15, hi = 15, top = DESK_TOP, bottom = -6, uv = 1.0 / (hi - lo);
    AddSurface(m, n, n, [&](double a, double b) {
        SP3 p{lo + (hi - lo) * a, lo + (hi - lo) * b, top};
        return SSurfacePoint{p, (p.x - lo) * uv, (p.y - lo) * uv};
    });
    // Rim points counter-clockwise seen from above, starting at the front-left corner.
    auto rim = [&](int k) {
        int side = k / n, i = k % n;
        double t = lo + (hi - lo) * double(i) / n;
        switch (side) {
            case 0: return SP3{t, lo, 0};
            case 1: return SP3{hi, t, 0};
            case 2: return SP3{-t, hi, 0};
            default: return SP3{lo, -t, 0};
        }
    };
    // Each side shows the narrow band of the picture just inside its own edge,
    // drawn down the board's thickness from the top's edge texels: the long
    // grain of the outer plank at the front and back, the plank ends with the
    // seams between them at the two ends, lit or dark as the top's edge is.
    const double band = 0.6 * uv;
    const double inward[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (int k = 0; k < 4 * n; ++k) {
        SP3 p0 = rim(k), p1 = rim((k + 1) % (4 * n));
        const double* in = inward[k / n];
        auto add = [&](SP3 p, double z, double depth) {
            return m.AddVertex({p.x, p.y, z}, (p.x - lo) * uv + in[0] * depth, (p.y - lo) * uv + in[1] * depth);
        };
        int a = add(p0, bottom, band), b = add(p1, bottom, band), c = add(p1, top, 0), d = add(p0, top, 0);
        m.AddQuad(a, b, c, d);
    }
    int centre = m.AddVertex({0, 0, bottom}, 0.5, 0.5);
    for (int k = 0; k < 4 * n; ++k) {
        SP3 p0 = rim(k), p1 = rim((k + 1) % (4 * n));
        int a = m.AddVertex({p0.x, p0.y, bottom}, (p0.x - lo) * uv, (p0.y - lo) * uv);
        int b = m.AddVertex({p1.x, p1.y, bottom}, (p1.x - lo) * uv, (p1.y - lo) * uv);
        m.AddTriangle(centre, b, a);
    }
    return m;
}

// ---- bowl ----------------------------------------------------------------

SMesh Bowl() {
    // A cast cauldron: a round belly widest at its middle, its shoulder
    // curving in to a short upright neck under a heavy rolled lip whose top
    // at 0.4 is the highest point of the desk. The light hangs over the
    // mouth, inside the rim, so only a shoulder that turns well up to it
    // takes its light: the long round shoulder catches it on the light's
    // side and the belly below falls into shadow, and the pot reads round.
    // Sphere-mapped metal, so it mirrors the room.
    // The lip curls in over the liquid: the drawn liquid is a staircase of
    // grid cells that covers every point up to 2.97 from the axis and reaches
    // out to 3.18, and its waves rise to about 0.33, so the mouth stays within
    // 2.9 from below the liquid up to 0.36 and the lip's outside stands well
    // beyond the staircase's reach. The staircase ends inside the metal.
    // Under the liquid the inside is a plain round hollow, since nothing shows it.
    SMesh m = Named("Bowl", PACK_CAULDRON_IRON);
    std::vector<SProfilePoint> p = {
        {0.0, -4.8},  {1.67, -4.61}, {2.89, -4.16}, {3.78, -3.51}, {4.21, -2.86}, {4.32, -2.3}, {4.19, -1.55},
        {3.85, -0.95}, {3.47, -0.57}, {3.42, -0.3},  {3.5, -0.04}, {3.64, 0.06}, {3.72, 0.2},   {3.62, 0.34},
        {3.36, 0.4},  {3.02, 0.4},   {2.88, 0.34},  {2.83, 0.16}, {2.87, -0.12}, {3.6, -1.5},  {3.0, -3.25},
        {0.0, -3.9}};
    AddLathe(m, p, 28, {0, 0, 0}, 1.0, 0.25);
    return m;
}

// The cauldron's iron fittings: three cast legs from under the belly out to
// splayed feet on the desk, and a loop handle each side under the lip, which
// make its outline a cauldron's from every side. They take the matt iron and
// not the belly's sphere map: on thin turned shapes nearly every normal lies in
// that map's pale rim, and the legs read as bright silver boots.
const double CAULDRON_FOOT = 3.3;  // from the axis to the middle of each foot on the desk
const double CAULDRON_LEG_TURN = PI / 2;  // one leg at the back, two towards the camera

SMesh BowlFoot() {
    SMesh m = Named("BowlFoot", PACK_BLACK_GLASS);
    // Each leg is cast: thick where it grows out of the belly, tapering
    // steadily down to a small flat pad on the desk, with a collar where it
    // meets the pot. No ankle and no ball: a leg narrow in the middle over a
    // round foot reads as a boot. Its axis bows outwards as it comes down, so
    // the legs read as the splayed cast feet of a pot and not as posts under it.
    const double top = -3.9, legTop = 2.6;
    const std::vector<SProfilePoint> leg = {{0.0, DESK_TOP}, {0.34, DESK_TOP}, {0.36, -5.44}, {0.27, -5.38},
                                            {0.29, -5.0},    {0.34, -4.62},    {0.4, -4.3},   {0.52, -4.16},
                                            {0.5, top},      {0.0, top}};
    for (int k = 0; k < 3; ++k) {
        double a = CAULDRON_LEG_TURN + k * 2 * PI / 3;
        double c = std::cos(a), s = std::sin(a);
        SMesh one;
        AddLathe(one, leg, 8, {0, 0, 0}, 1, 0.5);
        float length = 0;
        for (const SMeshVertex& v : one.vertices) length = std::max(length, v.v);
        for (SMeshVertex& v : one.vertices) {
            v.v = 0.48f * v.v / length;  // the iron's half of the picture, the wicks' is the other
            double t = (top - v.z) / (top - DESK_TOP);
            double out = v.x, across = v.y;
            double r = legTop + (CAULDRON_FOOT - legTop) * t * (0.6 + 0.4 * t) + out;
            v.x = float(r * c - across * s);
            v.y = float(r * s + across * c);
        }
        m.Append(one);
    }
    for (int side = 0; side < 2; ++side) {
        double sx = side ? 1 : -1;
        // A half ring standing out from the shoulder, in the plane through the axis.
        AddTube(
            m,
            [=](double t) {
                double ang = PI * (0.04 + 0.92 * t);
                return SP3{sx * (3.6 + 0.8 * std::sin(ang)), 0, -0.5 - 0.62 * std::cos(ang)};
            },
            [](double) { return 0.13; }, 6, 8, 1, 0.5);
    }
    for (SMeshVertex& v : m.vertices) v.v = std::min(v.v, 0.48f);  // the handles' end caps, inside the belly
    return m;
}

// ---- candle --------------------------------------------------------------

const SP3 CANDLE_AXIS{CANDLE_X, CANDLE_Y, 0};
const double CANDLE_DISH = 1.25;    // the holder's rim radius
const double CANDLE_SOCKET = -2.9;  // the top of the candlestick's drip pan, where the candle stands

SMesh CandleHolder() {
    SMesh m = Named("CandleHolder", PACK_COPPER);
    // A short candlestick: a small dish on the desk, not much wider than the
    // candle, so it stays in the picture when the camera comes closest on the
    // candle's side; a turned stem with a knop up to a drip pan and the socket
    // the candle stands in. The flame burns at a fixed height, so the stem
    // carries a candle of a believable length up to it.
    const double pan = CANDLE_SOCKET;
    std::vector<SProfilePoint> p = {{0.0, DESK_TOP},         {CANDLE_DISH - 0.12, DESK_TOP}, {CANDLE_DISH, -5.38},
                                    {CANDLE_DISH - 0.03, -5.24}, {CANDLE_DISH - 0.14, -5.22}, {0.7, -5.26},
                                    {0.5, -5.12},          {0.24, -4.8},             {0.2, -4.3},
                                    {0.36, -4.1},          {0.2, -3.88},             {0.18, pan - 0.45},
                                    {0.78, pan - 0.22},    {0.8, pan - 0.1},          {0.66, pan - 0.08},
                                    {0.56, pan - 0.12},    {0.56, pan + 0.2},         {0.5, pan + 0.22},
                                    {0.0, pan + 0.22}};
    AddLathe(m, p, 12, CANDLE_AXIS, 2.0, 0.5);
    return m;
}

// Wax column with drips running down from the melted top.
SMesh Candle() {
    SMesh m = Named("Candle", PACK_WAX);
    const double bottom = CANDLE_SOCKET, rim = -0.5, radius = 0.44;
    struct SDrip {
        double angle, length, width;
    };
    CGenRandom rng(401);
    std::vector<SDrip> drips;
    for (int i = 0; i < 7; ++i) drips.push_back({rng.Range(0, 2 * PI), rng.Range(0.4, 1.9), rng.Range(0.14, 0.26)});
    auto dripAt = [&](double a, double z) {
        double bump = 0;
        for (const SDrip& d : drips) {
            double da = std::remainder(a - d.angle, 2 * PI) / d.width;
            double end = rim - d.length;
            if (z < end - 0.15) continue;
            double along = z > end ? 1.0 : std::sqrt(std::max(0.0, 1 - std::pow((end - z) / 0.15, 2)));
            double tipSwell = 1 + 0.6 * std::exp(-std::pow((z - end) / 0.18, 2));
            bump = std::max(bump, 0.075 * tipSwell * along * std::exp(-da * da));
        }
        return bump;
    };
    const int seg = 16, rows = 8;
    auto sideRadius = [&](double ang, double z) { return radius + dripAt(ang, z) + 0.015 * std::sin(z * 3.0); };
    // Side, bottom to rim: a = angle, b = height.
    AddSurface(m, seg, rows, [&](double a, double b) {
        double ang = (a < 1 ? a : 0) * 2 * PI;
        double z = bottom + (rim - bottom) * b;
        double r = sideRadius(ang, z);
        return SSurfacePoint{{CANDLE_AXIS.x + r * std::cos(ang), CANDLE_AXIS.y + r * std::sin(ang), z}, a, b};
    });
    // Melted top: a rounded lip falling into a shallow pool round the wick. Its
    // outer ring is the side's top ring, position for position.
    const std::vector<SProfilePoint> top = {{1.0, 0.0}, {0.9, 0.04}, {0.7, 0.0}, {0.36, -0.1}, {0.0, -0.1}};
    AddSurface(m, seg, int(top.size()) - 1, [&](double a, double b) {
        double ang = (a < 1 ? a : 0) * 2 * PI;
        size_t k = static_cast<size_t>(std::lround(b * (top.size() - 1)));
        double r = sideRadius(ang, rim) * top[k].r;
        double z = rim + top[k].z;
        return SSurfacePoint{{CANDLE_AXIS.x + r * std::cos(ang), CANDLE_AXIS.y + r * std::sin(ang), z}, a, 1 + b * 0.3};
    });
    // Flat base, closing on the side's bottom ring.
    AddSurface(m, seg, 1, [&](double a, double b) {
        double ang = (a < 1 ? a : 0) * 2 * PI;
        double r = sideRadius(ang, bottom) * b;
        return SSurfacePoint{{CANDLE_AXIS.x + r * std::cos(ang), CANDLE_AXIS.y + r * std::sin(ang), bottom}, a, b};
    });
    return m;
}

SMesh Wick() {
    SMesh m = Named("Wick", PACK_BLACK_GLASS);
    // Standing out of the wax pool with its tip, bent over a little as a
    // burnt wick is, just under the flame point (CANDLE_FLAME_Z on the axis),
    // so the flame burns on it and not over the wax.
    AddTube(
        m, [](double s) { return SP3{CANDLE_X + 0.06 * s * s, CANDLE_Y - 0.02 * s, -0.66 + 0.43 * s}; },
        [](double s) { return 0.05 * (1 - 0.4 * s); }, 6, 4, 1, 1);
    // the wicks' half of the iron picture, its glowing end at the tip
    for (SMeshVertex& v : m.vertices) v.v = 0.5f + 0.5f * v.v;
    return m;
}

// ---- books ---------------------------------------------------------------

struct SBookSize {
    double width, depth, thickness;
};

// A closed book in local coordinates: spine along y at x = 0, boards on top and
// bottom, the page block showing on the three other sides.
void AddBook(SMesh& cover, SMesh& pages, SBookSize s) {
    // Boards thick enough, and standing far enough past the pages, to frame them.
    const double board = 0.13, inset = 0.2;
    const double w = s.width, d = s.depth, t = s.thickness;
    const double cu = 0.125;  // the left eighth of the cover picture is the spine
    auto boardBox = [&](double z0, double z1) {
        SMesh b;
        AddBox(b, {0.0, -d / 2, z0}, {w, d / 2, z1}, 1.0, 1);
        // Boards show the cover picture across their whole face.
        for (SMeshVertex& v : b.vertices) {
            v.u = float(cu + (1 - cu) * (v.x / w));
            v.v = float((v.y + d / 2) / d);
        }
        cover.Append(b);
    };
    boardBox(0, board);
    boardBox(t - board, t);
    // Rounded spine: half a tube along y bulging out to -x.
    const double rz = t / 2, bulge = 0.22;
    AddSurface(cover, 10, 2, [&](double a, double b) {
        double ang = PI * (1 - a);  // from the top board round to the bottom one
        double y = -d / 2 + d * b;
        SP3 p{0.02 - bulge * std::sin(ang), y, rz + rz * std::cos(ang)};
        return SSurfacePoint{p, cu * a, b};
    });
    // Spine ends: half discs.
    for (int end = 0; end < 2; ++end) {
        double y = end ? d / 2 : -d / 2;
        int c = cover.AddVertex({0.02, y, rz}, cu * 0.5, end);
        std::vector<int> ring;
        for (int i = 0; i <= 10; ++i) {
            double ang = PI * (1 - i / 10.0);
            ring.push_back(cover.AddVertex({0.02 - bulge * std::sin(ang), y, rz + rz * std::cos(ang)}, cu * i / 10.0, end));
        }
        for (int i = 0; i < 10; ++i) {
            if (end) cover.AddTriangle(c, ring[i + 1], ring[i]);
            else cover.AddTriangle(c, ring[i], ring[i + 1]);
        }
    }
    // Page block: the page-edge half of the page picture on its sides.
    SMesh p;
    AddBox(p, {0.02, -d / 2 + inset, board}, {w - inset, d / 2 - inset, t - board}, 1.0, 1);
    for (SMeshVertex& v : p.vertices) {
        double along = (std::fabs(v.y) > d / 2 - inset - 1e-4) ? v.x / w : (v.y + d / 2) / d;
        v.u = float(along);
        v.v = float(0.5 * (v.z - board) / (t - 2 * board));
    }
    pages.Append(p);
}

// The open book: two page stacks that rise from the gutter and fall to the fore
// edges, on an open cover. A small volume, so it can lie near the front of the
// desk and stay in the picture when the camera comes close.
const double OPEN_BOOK_PAGE = 2.45, OPEN_BOOK_DEPTH = 3.25;  // one page's width, the pages' height

const double OPEN_BOOK_BOARD = 0.08;

// The height of the open pages over the desk, at `s` page widths from the gutter.
double OpenBookPageTop(double s) {
    return OPEN_BOOK_BOARD + 0.05 +
           0.2 * std::sin(PI * std::min(1.0, s * 1.6 + 0.08)) * (1 - 0.35 * s) * (s < 0.03 ? s / 0.03 : 1.0);
}

void AddOpenBook(SMesh& cover, SMesh& pages) {
    const double w = OPEN_BOOK_PAGE, d = OPEN_BOOK_DEPTH;
    const double board = OPEN_BOOK_BOARD;
    const auto pageTop = OpenBookPageTop;
    for (int side = 0; side < 2; ++side) {
        double sign = side ? 1 : -1;
        SMesh b;
        AddBox(b, {side ? 0.0 : -w - 0.12, -d / 2 - 0.12, 0}, {side ? w + 0.12 : 0.0, d / 2 + 0.12, board}, 1.0, 1);
        for (SMeshVertex& v : b.vertices) {
            v.u = float(0.125 + 0.875 * std::fabs(v.x) / (w + 0.12));
            v.v = float((v.y + d / 2) / d);
        }
        cover.Append(b);
        // Top of the pages: text picture, left page on the left half.
        const int na = 12, nb = 6;
        AddSurface(pages, na, nb, [&](double a, double bb) {
            double s = side ? a : 1 - a;  // keep a running towards +x
            double x = sign * s * w;
            double y = -d / 2 + d * bb;
            return SSurfacePoint{{x, y, pageTop(s)}, 0.5 + 0.5 * x / w, 0.5 + 0.5 * bb};
        });
        // Fore-edge and the two page-edge sides.
        SMesh edge;
        AddSurface(edge, na, 1, [&](double a, double bb) {  // front (-y) side
            double s = side ? a : 1 - a;
            double x = sign * s * w;
            double z = board + (pageTop(s) - board) * bb;
            return SSurfacePoint{{x, -d / 2, z}, a, 0.5 * bb};
        });
        AddSurface(edge, na, 1, [&](double a, double bb) {  // back (+y) side
            double s = side ? 1 - a : a;
            double x = sign * s * w;
            double z = board + (pageTop(s) - board) * bb;
            return SSurfacePoint{{x, d / 2, z}, a, 0.5 * bb};
        });
        AddSurface(edge, 1, nb, [&](double a, double bb) {  // fore edge
            double x = sign * w;
            double y = side ? d / 2 - d * bb : -d / 2 + d * bb;
            double z = board + (pageTop(1) - board) * a;
            return SSurfacePoint{{x, y, z}, bb, 0.5 * a};
        });
        pages.Append(edge);
    }
}

// ---- skull ---------------------------------------------------------------

double Ellipsoid(SP3 p, SP3 c, SP3 r) {
    SP3 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y, (p.z - c.z) / r.z};
    return (Length(q) - 1) * std::min(r.x, std::min(r.y, r.z));
}
double Capsule(SP3 p, SP3 a, SP3 b, double r) {
    SP3 pa = p - a, ba = b - a;
    double h = std::max(0.0, std::min(1.0, Dot(pa, ba) / Dot(ba, ba)));
    return Length(pa - ba * h) - r;
}
double SMin(double a, double b, double k) {
    double h = std::max(0.0, std::min(1.0, 0.5 + 0.5 * (b - a) / k));
    return b + (a - b) * h - k * h * (1 - h);
}
double SMax(double a, double b, double k) { return -SMin(-a, -b, k); }

// The skull faces -y, z up, its lowest point at z = 0, in world units. It
// rests on the lower edge of its jaw and on the back of its base, cut flat
// where it meets the desk. The sockets, the nose and the slot between the
// rows of teeth are carved into the bone; their walls take the dark end of
// the bone picture, deeper ones darker. The teeth are separate small shells
// set into the slot, with gaps between them.

// Eye sockets, nasal opening and the slot behind the teeth: negative inside.
double SkullCavities(SP3 q) {
    // Sockets: rounded, a little wider than high, tipped outwards and down at
    // the outer corner, running deep back into the head.
    SP3 s{q.x - 0.43, q.y + 0.9, q.z - 1.5};
    SP3 t{0.96 * s.x + 0.28 * s.z, s.y, -0.28 * s.x + 0.96 * s.z};
    double sockets = Ellipsoid({t.x, t.y, t.z}, {0, -0.2, 0}, {0.25, 0.6, 0.235});
    // Nasal opening: an upturned pear, broad at the bottom and pointed at the top.
    double nose = Ellipsoid(q, {0, -1.0, 1.03}, {0.155, 0.42, 0.15});
    nose = SMin(nose, Capsule(q, {0, -1.05, 1.08}, {0, -1.05, 1.22}, 0.045), 0.08);
    // Between the jaws, behind the teeth.
    double mouth = Ellipsoid(q, {0, -0.74, 0.56}, {0.44, 0.36, 0.13});
    return std::min(sockets, std::min(nose, mouth));
}

// The bone before the cavities are carved into it.
double SkullBone(SP3 q) {
    // Brain case: long and round, widest behind the ears over the parietal
    // bosses, its top a little flattened; the forehead rises steeply over the
    // brow; the base goes down to the desk at the back.
    double d = Ellipsoid(q, {0, 0.25, 1.86}, {0.95, 1.16, 0.95});
    d = SMin(d, Ellipsoid(q, {0, -0.45, 1.9}, {0.76, 0.62, 0.8}), 0.2);            // forehead
    d = SMin(d, Ellipsoid(q, {0, 0.5, 1.0}, {0.6, 0.8, 1.0}), 0.3);                 // base and the back of the head
    d = SMax(d, q.z - 2.66, 0.3);                                                   // the flatter top
    // Face: the middle of it, brow ridge, cheekbones and their arches back to the ears.
    d = SMin(d, Ellipsoid(q, {0, -0.7, 1.2}, {0.58, 0.42, 0.56}), 0.18);
    d = SMin(d, Capsule(q, {0.1, -1.05, 1.8}, {0.62, -0.96, 1.78}, 0.14), 0.1);    // brow ridge
    d = SMin(d, Ellipsoid(q, {0.62, -0.8, 1.22}, {0.22, 0.21, 0.17}), 0.08);       // cheekbones
    d = SMin(d, Capsule(q, {0.66, -0.74, 1.2}, {0.86, -0.1, 1.16}, 0.095), 0.14);  // arches, standing out from the temples
    d = SMin(d, Ellipsoid(q, {0.5, -0.5, 0.8}, {0.2, 0.32, 0.34}), 0.14);          // the upper jaw's back, behind the cheeks
    d = SMin(d, Ellipsoid(q, {0, -0.84, 0.86}, {0.42, 0.24, 0.17}), 0.1);          // upper jaw over the teeth
    // Lower jaw: a plate from the chin round to the angles, its lower edge
    // thicker, then the rami up under the arches to the joints.
    double jaw = Capsule(q, {0.0, -0.95, 0.12}, {0.4, -0.77, 0.12}, 0.12);
    jaw = SMin(jaw, Capsule(q, {0.4, -0.77, 0.12}, {0.58, -0.1, 0.12}, 0.11), 0.1);
    double ridge = Capsule(q, {0.0, -0.91, 0.34}, {0.38, -0.73, 0.34}, 0.09);
    ridge = SMin(ridge, Capsule(q, {0.38, -0.73, 0.34}, {0.54, -0.3, 0.36}, 0.1), 0.1);
    jaw = SMin(jaw, ridge, 0.18);
    jaw = SMin(jaw, Ellipsoid(q, {0, -1.0, 0.14}, {0.22, 0.1, 0.14}), 0.06);     // chin
    double ramus = Capsule(q, {0.58, -0.34, 0.25}, {0.68, -0.3, 0.98}, 0.07);    // front edge, up under the arch
    ramus = SMin(ramus, Capsule(q, {0.61, -0.06, 0.1}, {0.72, 0.0, 0.98}, 0.09), 0.1);  // back edge to the joint
    ramus = SMin(ramus, Ellipsoid(q, {0.64, -0.18, 0.52}, {0.09, 0.18, 0.42}), 0.12);
    jaw = SMin(jaw, ramus, 0.12);
    d = SMin(d, jaw, 0.05);
    return SMax(d, -Ellipsoid(q, {1.2, -0.32, 1.42}, {0.34, 0.48, 0.42}), 0.2);  // temples
}

// The head lies tipped back a little, its face turned up, as a skull left
// on its jaw and the back of its base does: so the views from above see the
// brow ridge and into the sockets, not only the crown. The shapes above are
// drawn upright; the tilt turns them about a line under the chin.
const double SKULL_TILT = 0.3;
const double SKULL_PIVOT_Y = -1.0;
// From the skull as it lies to its own upright frame, and back.
SP3 SkullUpright(SP3 p) {
    const double c = std::cos(SKULL_TILT), s = std::sin(SKULL_TILT), y = p.y - SKULL_PIVOT_Y;
    return {p.x, SKULL_PIVOT_Y + y * c - p.z * s, y * s + p.z * c};
}
SP3 SkullLying(SP3 q) {
    const double c = std::cos(SKULL_TILT), s = std::sin(SKULL_TILT), y = q.y - SKULL_PIVOT_Y;
    return {q.x, SKULL_PIVOT_Y + y * c + q.z * s, -y * s + q.z * c};
}

double SkullField(SP3 p) {
    SP3 u = SkullUpright(p);
    SP3 q{std::fabs(u.x), u.y, u.z};
    double d = SMax(SkullBone(q), -SkullCavities(q), 0.06);
    return SMax(d, -p.z, 0.03);  // rests flat
}

// Bone picture layout (skull_chart.h): the chart of the brain case on the
// left, plain bone, then darkening to a deep warm brown towards u = 1 for the
// cavity walls; the teeth's white in the top right corner.
const double SKULL_DARK_U = 0.97;
const double SKULL_TOOTH_UV[2] = {0.95, 0.97};

std::array<double, 2> SkullUv(SP3 p) {
    SP3 up = SkullUpright(p);
    SP3 q{std::fabs(up.x), up.y, up.z};
    std::array<double, 2> chart =
        SkullChart(q.x - SKULL_CHART_CENTRE[0], q.y - SKULL_CHART_CENTRE[1], q.z - SKULL_CHART_CENTRE[2]);
    double u = chart[0];
    // Down a cavity's wall the bone darkens from the rim inwards.
    double dark = 0;
    if (SkullCavities(q) < 0.04) {
        double t = std::max(0.0, std::min(1.0, (-SkullBone(q) - 0.004) / 0.05));
        dark = t * (2 - t);
    }
    // Hollows (the temples, under the cheekbones and their arches, behind the
    // jaw, round the sockets' rims) take some grime: a step out from the
    // surface comes closer to other bone there than on the open dome.
    const double e = 0.01, reach = 0.2;
    SP3 n = FieldDifferences(SkullField, p, e);
    if (Length(n) > 1e-9) {
        double hollow = std::max(0.0, std::min(1.0, (reach - SkullField(p + Unit(n) * reach)) / reach));
        dark = std::max(dark, 0.8 * std::max(0.0, std::min(1.0, (hollow - 0.3) / 0.4)));
    }
    u += (SKULL_DARK_U - u) * dark;
    return {u, 1 - chart[1]};  // the mesh's v counts from the picture's bottom row
}

// A tooth: a column of half sizes `half` (x across, y front to back, z up)
// at `at`, turned by `angle` about z, full width just above its biting edge
// and tapering to its root end (`root` = +1 up, -1 down) set into the jaw.
void SkullTooth(SMesh& m, SP3 at, SP3 half, double angle, double root) {
    // Four sides with corners front and back: as small as they are, they read
    // as square teeth with gaps between them.
    const int around = 4;
    // (ring radius, height) from the biting edge to the root.
    const double ring[3][2] = {{0.0, -1.0}, {1.0, -0.72}, {0.0, 1.0}};
    SMesh tooth;
    AddSurface(tooth, around, 2, [&](double a, double b) {
        const double* r = ring[std::lround(b * 2)];
        double ang = ((a < 1 ? a : 0) + 0.125) * 2 * PI;
        double c = std::cos(ang), s = std::sin(ang);
        // Squarer than round, so the front reads flat.
        auto sq = [](double v) { return std::copysign(std::pow(std::fabs(v), 0.6), v) * 1.1; };
        SP3 p{half.x * r[0] * sq(c), half.y * r[0] * sq(s), half.z * r[1] * root};
        return SSurfacePoint{p, 0.3, 0};
    });
    if (root < 0)  // mirrored upside down: keep the front faces outwards
        for (auto& t : tooth.triangles) std::swap(t[1], t[2]);
    tooth.Place(angle, at);
    for (SMeshVertex& v : tooth.vertices) {
        v.u = float(SKULL_TOOTH_UV[0]);
        v.v = float(SKULL_TOOTH_UV[1]);
    }
    m.Append(tooth);
}

SMesh Skull() {
    SMesh m = Named("Skull", PACK_BONE);
    // Fine cells over the face, the sockets and the jaws, fine enough that the
    // brow, the sockets' rims, the cheekbones and the jaw line keep their edges
    // from above and from the side; coarse ones over the smooth back and crown.
    auto xs = GradedAxis(-1.2, 1.2, [](double x) { return std::fabs(x) < 0.9 ? 0.13 : 0.26; });
    auto ys = GradedAxis(-1.4, 1.7, [](double y) { return y < -0.5 ? 0.125 : (y < 0.1 ? 0.27 : 0.44); });
    auto zs = GradedAxis(-0.2, 2.95, [](double z) { return z < 1.95 ? 0.123 : 0.42; });
    // Towards the back the cells widen across and up: the back of the head is plain.
    AddImplicitGrid(m, SkullField, xs, ys, zs, SkullUv, [](SP3 g) {
        double t = std::max(0.0, std::min(1.0, g.y / 1.2));
        double s = 1 + 0.8 * t * t * (3 - 2 * t);
        return SP3{g.x * s, g.y, 1.5 + (g.z - 1.5) * s};
    });
    // Teeth along the arc of the jaws, eight above and eight below, meeting in
    // the middle of the slot with narrow gaps between them.
    const double arcY = -0.46, arcR = 0.5, bite = 0.55, step = 0.22;
    SMesh teeth;
    for (int row = 0; row < 2; ++row) {
        const int half = 4;
        for (int i = -half; i < half; ++i) {
            double a = (i + 0.5) * step;
            double side = std::fabs(i + 0.5);
            double w = row ? 0.04 : 0.045, hh = (row ? 0.1 : 0.125) - 0.01 * side;
            double z = row ? bite - hh - 0.015 : bite + hh + 0.015;
            SP3 c{arcR * std::sin(a), arcY - arcR * std::cos(a), z};
            SkullTooth(teeth, c, {w, 0.05, hh}, a, row ? -1 : 1);
        }
    }
    for (SMeshVertex& v : teeth.vertices) {
        SP3 p = SkullLying({v.x, v.y, v.z});
        v.x = float(p.x);
        v.y = float(p.y);
        v.z = float(p.z);
    }
    m.Append(teeth);
    return m;
}

// ---- calipers, ink pot, quill, gems -----------------------------------------

// Dividers lying open: two round polished steel legs ending in needle points,
// a brass hinge head with a steel pin where they meet, and a slim handle
// beyond it. Where they lie is set with the layout further down.
struct SDividers {
    SP3 foot;    // midway between the points
    SP3 rest;    // the knob's tip, beyond the head
    SP3 across;  // the direction the legs open in
    SP3 Axis() const { return Unit(rest - foot); }
    SP3 Head() const;
};
const double DIVIDER_SPREAD = 0.95;  // from the points' midpoint to each point
const double DIVIDER_REACH = 2.1;    // from the points' midpoint to the hinge
const double DIVIDER_HANDLE = 0.9;   // from the hinge to the knob's tip
const double DIVIDER_PIN = 0.11;     // how far the hinge pin's ends stand out of the legs' plane
// Laid down, the round legs rest on their bellies and the pin: the needle
// points stay this far off the surface.
const double DIVIDER_POINT_LIFT = 0.05;
SP3 SDividers::Head() const { return rest - Axis() * DIVIDER_HANDLE; }

SMesh CaliperLegs(const SDividers& dv) {
    // Dark polished steel: the iron map's near-black body with its crisp pale
    // rim, so each leg shows as a dark rod edged with light on the cream page.
    SMesh m = Named("Calipers", PACK_CAULDRON_IRON);
    const SP3 head = dv.Head();
    const SP3 normal = Unit(CrossP(dv.across, dv.Axis()));
    for (int side = 0; side < 2; ++side) {
        SP3 point = dv.foot + dv.across * (side ? DIVIDER_SPREAD : -DIVIDER_SPREAD);
        // The legs begin inside the hinge head, so no end of them shows on its faces.
        SP3 top = head + dv.across * (side ? 0.1 : -0.1) - dv.Axis() * 0.1;
        SP3 along = Unit(point - top);
        SP3 flat = Unit(CrossP(normal, along));  // across the leg, in the legs' plane
        // Slim round steel legs, a little flattened in the legs' plane, many
        // times longer than they are thick, tapering gently from the head;
        // near the desk each steps down to a slim needle that runs to a sharp
        // point, as a drafting instrument's points do. Closed at both ends.
        static const double rowAt[] = {0.0, 0.05, 0.25, 0.5, 0.72, 0.76, 0.88, 1.0};
        static const double widthAt[] = {0.0, 0.125, 0.115, 0.1, 0.085, 0.045, 0.028, 0.0};
        AddSurface(m, 6, 7, [&](double a, double b) {
            int k = int(std::lround(b * 7));
            double ang = (a < 1 ? a : 0) * 2 * PI;
            double w = widthAt[k];
            SP3 p = top + (point - top) * rowAt[k] + flat * (w * std::cos(ang)) + normal * (0.85 * w * std::sin(ang));
            return SSurfacePoint{p, a, rowAt[k]};
        });
    }
    // the slim handle over the head, turned with fine grip rings and ending in a
    // flat cap: it makes the instrument's outline from any side
    const SP3 axis = dv.Axis();
    AddTube(
        m, [&](double s) { return head + axis * (0.22 + (DIVIDER_HANDLE - 0.22) * s); },
        [](double s) { return s > 0.9 ? 0.075 : 0.055 + 0.012 * std::pow(std::cos(s / 0.9 * 4 * PI), 2); }, 8, 8,
        1, 1);
    // the steel pin through the hinge head, standing a little proud of both faces
    AddTube(
        m, [&](double s) { return head + normal * (DIVIDER_PIN * (2 * s - 1)); }, [](double) { return 0.09; }, 8, 1, 1, 1);
    return m;
}

SMesh CaliperPivot(const SDividers& dv) {
    SMesh m = Named("CaliperPivot", PACK_BRASS);
    // The round hinge head: a thick disc whose faces look out of the legs' plane.
    const SP3 head = dv.Head();
    const SP3 normal = Unit(CrossP(dv.across, dv.Axis()));
    AddTube(
        m, [&](double s) { return head + normal * (-0.085 + 0.17 * s); },
        [](double s) { return 0.38 - 0.05 * std::pow(2 * s - 1, 4); }, 14, 3, 1, 1);
    return m;
}

// Front left of the bowl's foot, nearly level with the skull and well right of it:
// the eye sees the two along a line across the desk from every point of its
// sway, never one behind the other, so from the low views too a strip of
// wood shows between them. Near enough the bowl that the high views keep the
// pot in the picture, far enough out that the quill leaning away from it
// clears the bowl's wall; far from the candle, whose line it never crosses.
const SP3 INK_POT{-3.0, -4.0, 0};
// A small pot, about half the skull's height, under a long quill.
const double INK_SCALE = 0.6;
const double INK_NECK_TOP = DESK_TOP + 3.16 * INK_SCALE;
const double INK_FACE = -PI / 2 + 0.2;  // one face towards the camera's side of the desk
const double INK_HALF = 0.95;            // half the body's width across its faces, before the scale

// Shrinks a piece of the pot about the middle of its foot.
void ScaleInkPot(SMesh& m) {
    for (SMeshVertex& v : m.vertices) {
        v.x = float(INK_POT.x + (v.x - INK_POT.x) * INK_SCALE);
        v.y = float(INK_POT.y + (v.y - INK_POT.y) * INK_SCALE);
        v.z = float(DESK_TOP + (v.z - DESK_TOP) * INK_SCALE);
    }
}

// The body's outline: a square with rounded corners and faces bulging a
// little, so the glass's reflection runs across each face. The distance from
// the axis at an angle from a face's middle, for a body of half-width 1.
double InkBodyRadius(double angle) {
    const double n = 5;
    return 1 / std::pow(std::pow(std::fabs(std::cos(angle)), n) + std::pow(std::fabs(std::sin(angle)), n), 1 / n);
}

SMesh InkPot() {
    // Dark blue glass that mirrors the room: a squarish body and a sloping
    // shoulder, a round neck with a thick lip, open at the top down to the ink.
    SMesh m = Named("InkPot", PACK_BLUE_GEM);
    const double z = DESK_TOP;
    SMesh body;
    // Radii here are fractions of the half-width, stretched to the outline below.
    std::vector<SProfilePoint> p = {{0.0, z},       {0.9, z},         {1.0, z + 0.09},  {1.0, z + 1.78},
                                    {0.86, z + 1.96}, {0.5, z + 2.24}, {0.0, z + 2.24}};
    AddLathe(body, p, 16, {0, 0, 0}, 1.0, 0.5);
    for (SMeshVertex& v : body.vertices) {
        double k = INK_HALF * InkBodyRadius(std::atan2(v.y, v.x));
        v.x = float(v.x * k);
        v.y = float(v.y * k);
    }
    body.Place(INK_FACE, INK_POT);
    m.Append(body);
    std::vector<SProfilePoint> neck = {
        {0.0, z + 2.18},  {0.33, z + 2.18},  {0.3, z + 2.82}, {0.44, z + 2.88}, {0.46, z + 3.06},
        {0.38, z + 3.16}, {0.25, z + 3.16}, {0.24, z + 2.93}, {0.0, z + 2.93}};
    AddLathe(m, neck, 12, INK_POT, 1.0, 0.5);
    ScaleInkPot(m);
    return m;
}

SMesh InkLabel() {
    // A paper label across the body's front face, with a few lines of writing;
    // the glass shows round it.
    SMesh m = Named("InkLabel", PACK_BOOK_PAGES);
    const double z0 = DESK_TOP + 0.6, z1 = DESK_TOP + 1.55, half = 0.55;
    AddSurface(m, 8, 1, [&](double a, double b) {
        double off = half * (2 * a - 1);
        double r = INK_HALF * InkBodyRadius(off) + 0.012;
        SP3 p{INK_POT.x + r * std::cos(INK_FACE + off), INK_POT.y + r * std::sin(INK_FACE + off), z0 + (z1 - z0) * b};
        return SSurfacePoint{p, 0.08 + 0.32 * a, 0.86 + 0.09 * b};
    });
    ScaleInkPot(m);
    return m;
}

SMesh Quill() {
    SMesh m = Named("Quill", PACK_FEATHER);
    // Seated deep in the neck and leaning back and a little to the left, away
    // from the eye: from the high views, which look steeply down, it then lies
    // across the view at its full length with the vane's face turned up to
    // them, and from low down it still rises against the cauldron, clear of
    // its belly and far from the candle; its shaft curves down in the plane of
    // the vane; about two thirds of the candle's height.
    const SP3 base{INK_POT.x + 0.02, INK_POT.y + 0.02, INK_NECK_TOP - 0.35};
    const SP3 dir = Unit({-0.22, 0.3, 1});
    const double len = 3.05;
    // Turned up towards the light above the bowl, and to the front.
    const SP3 toViewer{-0.1, -0.75, 1};
    const SP3 face = Unit(toViewer - dir * Dot(toViewer, dir));
    SP3 side = CrossP(face, dir);
    if (side.z > 0) side = side * -1;  // the side of the vane that hangs down
    auto spine = [&](double s) { return base + dir * (len * s) + side * (0.55 * s * s); };
    SMesh shaft;
    // A stout pale shaft, proud of the vane on both faces, so edge-on the
    // feather still shows as a round quill and not a line.
    AddTube(shaft, spine, [](double s) { return 0.095 * (1 - 0.65 * s); }, 6, 8, 1, 1);
    for (SMeshVertex& v : shaft.vertices) v.u = 0.5f;  // the pale rachis of the picture
    m.Append(shaft);
    // The vane: a broad, gently cupped plume along the upper two thirds, both
    // faces, wider on the lower side; broadest a little above where it starts,
    // then narrowing in a long curve into a rounded tip, as a flight feather does.
    auto width = [](double s) {
        double t = (s - 0.3) / 0.7;
        if (t <= 0) return 0.0;
        return 0.9 * std::min(1.0, std::sqrt(t / 0.14)) * std::pow(1 - std::min(1.0, t), 0.45);
    };
    // The barbs sweep towards the tip, so the vane's edge runs a little ahead
    // of the shaft, its outline is a fine saw of barb ends, and it is split in
    // three places, the little gaps by which a feather reads as a feather and
    // not a leaf or a blade.
    const int rows = 16, cols = 6;
    auto split = [](int row, bool wide) {
        if (wide) return row == 7 || row == 12 ? 0.45 : 1.0;
        return row == 10 ? 0.4 : 1.0;
    };
    // The vane has body: thickest along the shaft, thinning to its edges, and
    // cupped across, so seen edge-on it is a curved blade with the shaft
    // standing out of it, never a flat strip. Its faces ripple along the barbs
    // of the picture, so the light runs across it in fine bright bands.
    for (int f = 0; f < 2; ++f) {
        double sign = f ? 1 : -1;
        AddSurface(m, cols, rows, [&](double a, double b) {
            int row = int(std::lround(b * rows));
            double across = (f ? a : 1 - a) * 2 - 1;  // -1 .. 1, flipped for the back
            double d = std::fabs(across);
            double s = std::min(1.0, 0.3 + 0.7 * b + 0.07 * d);
            double w = width(s) * (across < 0 ? 0.55 : 1.0) * split(row, across > 0) * (row % 2 ? 0.93 : 1.0);
            double off = sign * (0.012 + 0.05 * (1 - d * d) * (1 - 0.6 * s));
            double cup = -0.22 * d * d;
            double barb = 0.03 * d * (1 - d) * 4 * std::cos((b * 3 + d * 1.1) * PI * 2 * 3);
            SP3 p = spine(s) + side * (across * w) + face * (cup + off + barb);
            return SSurfacePoint{p, 0.5 + 0.5 * across, b};
        });
    }
    return m;
}

SMesh Gem(const char* name, const char* texture, SP3 at, double size, double turn) {
    SMesh m = Named(name, texture);
    // A round brilliant standing on its point: eight pavilion facets down to
    // the culet, a narrow girdle, sixteen crown facets between the girdle's
    // corners and the table's, and a flat octagonal table. Every facet has
    // corners of its own, drawn in a hair towards its middle, so no two
    // facets share a position: the loader never smooths across them, each
    // facet keeps its own flat normal and flashes by itself as the eye
    // moves over the sphere map, as a cut stone does.
    const int n = 8;
    const double girdleLow = 0.4 * size, girdleHigh = 0.46 * size, tableZ = 0.64 * size;
    const double girdleR = 0.5 * size, tableR = 0.3 * size;
    auto ring = [&](double r, double z, double offset, int i) {
        double a = (i + offset) * 2 * PI / n;
        return SP3{r * std::cos(a), r * std::sin(a), z};
    };
    auto facet = [&](std::vector<SP3> corners) {
        SP3 mid{0, 0, 0};
        for (const SP3& c : corners) mid = mid + c;
        mid = mid * (1.0 / corners.size());
        std::vector<int> idx;
        for (const SP3& c : corners) {
            SP3 q = c + (mid - c) * 0.002;
            idx.push_back(m.AddVertex(q, 0.5, 0.5));
        }
        for (size_t k = 1; k + 1 < idx.size(); ++k) m.AddTriangle(idx[0], idx[k], idx[k + 1]);
    };
    const SP3 culet{0, 0, 0};
    for (int i = 0; i < n; ++i) {
        SP3 g0 = ring(girdleR, girdleLow, 0, i), g1 = ring(girdleR, girdleLow, 0, i + 1);
        SP3 h0 = ring(girdleR, girdleHigh, 0, i), h1 = ring(girdleR, girdleHigh, 0, i + 1);
        SP3 t0 = ring(tableR, tableZ, 0.5, i - 1), t1 = ring(tableR, tableZ, 0.5, i);
        facet({culet, g1, g0});
        facet({g0, g1, h1, h0});
        facet({h0, h1, t1});  // a crown main facet under each table edge's corner
        facet({h0, t1, t0});  // and a star facet between them
    }
    std::vector<SP3> table;
    for (int i = 0; i < n; ++i) table.push_back(ring(tableR, tableZ, 0.5, i));
    facet(table);
    m.Place(turn, {at.x, at.y, DESK_TOP - 0.04 * size});
    return m;
}

// ---- the desk's far edge ---------------------------------------------------

// The faces of an axis-aligned box by where they look.
enum : unsigned { BOX_TOP = 1, BOX_BOTTOM = 2, BOX_FRONT = 4, BOX_BACK = 8, BOX_RIGHT = 16, BOX_LEFT = 32 };

// A box without the faces in `hidden`: those that rest on the desk or lie
// inside another part, where no eye reaches. Faces of things that stand at
// the back, far from the eye, are the ones to save on.
SMesh OpenBox(SP3 lo, SP3 hi, unsigned hidden) {
    SMesh box;
    AddBox(box, lo, hi, 1.0, 1);
    SMesh kept;
    std::vector<int> index(box.vertices.size(), -1);
    for (const auto& t : box.triangles) {
        const SMeshVertex &a = box.vertices[t[0]], &b = box.vertices[t[1]], &c = box.vertices[t[2]];
        const SP3 n = CrossP(SP3{b.x - a.x, b.y - a.y, b.z - a.z}, SP3{c.x - a.x, c.y - a.y, c.z - a.z});
        const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        unsigned face = az >= ax && az >= ay ? (n.z > 0 ? BOX_TOP : BOX_BOTTOM)
                        : ay >= ax           ? (n.y > 0 ? BOX_BACK : BOX_FRONT)
                                             : (n.x > 0 ? BOX_RIGHT : BOX_LEFT);
        if (face & hidden) continue;
        int k[3];
        for (int i = 0; i < 3; ++i) {
            int& to = index[t[i]];
            if (to < 0) {
                const SMeshVertex& v = box.vertices[t[i]];
                to = kept.AddVertex({v.x, v.y, v.z}, v.u, v.v);
            }
            k[i] = to;
        }
        kept.AddTriangle(k[0], k[1], k[2]);
    }
    return kept;
}

// A book standing upright with its spine to the front (-y), in local
// coordinates: x across its thickness from 0, y front to back round 0, z up
// from the desk. Few faces: it stands far from the eye, so what rests on the
// desk or hides inside the spine is left out. `lying`: the same book laid on
// its left board, its head to -x, from x = 0 to its height and z = 0 to its
// thickness.
void AddStandingBook(SMesh& cover, SMesh& pages, double thickness, double depth, double height, bool lying = false) {
    const double board = 0.09, inset = 0.14, bulge = 0.16, cu = 0.125;
    const double t = thickness, d = depth, h = height;
    const size_t coverFrom = cover.vertices.size(), pagesFrom = pages.vertices.size();
    auto boardBox = [&](double x0, double x1) {
        const unsigned under = lying ? (x0 == 0 ? BOX_LEFT : 0u) : BOX_BOTTOM;
        SMesh b = OpenBox({x0, -d / 2, 0}, {x1, d / 2, h}, under | BOX_FRONT);
        // the cover picture across the board's face, the spine's edge at its left
        for (SMeshVertex& v : b.vertices) {
            v.u = float(cu + (1 - cu) * (v.y + d / 2) / d);
            v.v = float(v.z / h);
        }
        cover.Append(b);
    };
    boardBox(0, board);
    boardBox(t - board, t);
    // Rounded spine: half a tube up the front, bulging out to -y, in four
    // facets that the loader's smoothing rounds; its top closed, its foot on the desk.
    const int around = 4;
    auto spineAt = [&](double a, double z) {
        double ang = PI * a;
        return SP3{t / 2 - t / 2 * std::cos(ang), -d / 2 + 0.02 - bulge * std::sin(ang), z};
    };
    AddSurface(cover, around, 1, [&](double a, double b) { return SSurfacePoint{spineAt(a, h * b), cu * a, b}; });
    for (int end = lying ? 0 : 1; end < 2; ++end) {
        const double z = end ? h : 0;
        int c = cover.AddVertex({t / 2, -d / 2 + 0.02, z}, cu * 0.5, end);
        std::vector<int> ring;
        for (int i = 0; i <= around; ++i) ring.push_back(cover.AddVertex(spineAt(double(i) / around, z), cu * i / around, end));
        for (int i = 0; i < around; ++i) {
            if (end) cover.AddTriangle(c, ring[i], ring[i + 1]);
            else cover.AddTriangle(c, ring[i + 1], ring[i]);
        }
    }
    // The page block between the boards, a little in from their edges: its
    // top shows the page edges running front to back; its sides are against
    // the boards and its front inside the spine.
    SMesh p = OpenBox({board, -d / 2 + 0.02, lying ? inset : 0.02}, {t - board, d / 2 - inset, h - inset},
                      (lying ? 0u : BOX_BOTTOM) | BOX_FRONT | BOX_LEFT | BOX_RIGHT);
    for (SMeshVertex& v : p.vertices) {
        bool across = v.z > h - inset - 1e-4 || (lying && v.z < inset + 1e-4);
        v.u = float(across ? (v.y + d / 2) / d : v.z / h);
        v.v = float(0.5 * (v.x - board) / (t - 2 * board));
    }
    pages.Append(p);
    if (lying) {
        // Turned a quarter about y, the left board down: (x, z) -> (h - z, x).
        for (SMesh* m : {&cover, &pages})
            for (size_t i = m == &cover ? coverFrom : pagesFrom; i < m->vertices.size(); ++i) {
                SMeshVertex& v = m->vertices[i];
                const float x = v.x;
                v.x = float(h - v.z);
                v.z = x;
            }
    }
}

struct SStandingBook {
    double thickness, depth, height;
};
// Rows of tall volumes standing at the back, spines to the front, and along
// the far half of each side, spines to the middle, the last of some at the
// back leaning on its row (the side rows stand upright: seen from high up, a
// leaning book near the desk's front corner looks as if it hung off the
// edge); from low down they rise into the dark band between the desk and
// the trees, from high up they close the desk's corners. Their heights differ
// from row to row, so the trees show over the lower ones from low down.
struct SShelfRow {
    const char* name;
    SP3 at;       // where the row starts: its first book's outer board, midway from spine to fore edge
    double turn;  // the row turned a little towards the front's middle
    std::vector<SStandingBook> books;
    double lean;  // the last book's lean on its neighbour, 0 for none
};
const SShelfRow SHELF_ROWS[] = {
    {"BackBooksLeft", {-13.6, 12.0, 0}, 0.22, {{0.95, 3.3, 5.3}, {0.75, 3.0, 4.8}, {1.1, 3.4, 5.7}, {0.8, 3.1, 4.5}, {0.9, 3.2, 5.0}}, 0.32},
    {"BackBooksRight", {9.9, 11.7, 0}, -0.25, {{1.0, 3.7, 5.5}, {0.8, 3.2, 4.7}, {0.9, 3.5, 5.1}}, 0.36},
    {"BackBooksMiddle", {-4.65, 13.0, 0}, 0.1, {{0.9, 3.0, 5.4}, {0.8, 2.9, 4.9}, {1.0, 3.1, 5.7}}, 0.0},
    {"SideBooksLeft", {-13.2, 7.0, 0}, PI / 2 - 0.08, {{1.0, 3.3, 4.9}, {0.85, 3.1, 5.4}, {0.9, 3.2, 4.6}}, 0.0},
    {"SideBooksRight", {13.1, 8.75, 0}, -PI / 2 + 0.06, {{1.1, 3.3, 5.2}, {1.25, 3.4, 5.4}, {1.15, 3.1, 4.8}}, 0.0},
};

void ShelfBooks(std::vector<SMesh>& objects) {
    int k = 0;
    for (const SShelfRow& row : SHELF_ROWS) {
        const std::string name = row.name;
        SMesh covers[2] = {Named((name + "Covers1").c_str(), PACK_BOOK1), Named((name + "Covers2").c_str(), PACK_BOOK2)};
        SMesh pages = Named((name + "Pages").c_str(), PACK_BOOK_PAGES);
        double x = 0;
        const size_t n = row.books.size();
        for (size_t i = 0; i < n; ++i, ++k) {
            const SStandingBook& b = row.books[i];
            SMesh c, p;
            AddStandingBook(c, p, b.thickness, b.depth, b.height);
            double gap = 0.04;
            if (i == n - 1) {
                // Tipped towards the row about its lower left edge, so its left
                // face rests on the top corner of the book before it.
                const double cs = std::cos(row.lean), sn = std::sin(row.lean);
                for (SMesh* m : {&c, &p})
                    for (SMeshVertex& v : m->vertices) {
                        double lx = v.x, lz = v.z;
                        v.x = float(lx * cs - lz * sn);
                        v.z = float(lx * sn + lz * cs);
                    }
                gap = row.books[i - 1].height * std::tan(row.lean) + 0.02;
            }
            for (SMesh* m : {&c, &p}) {
                m->Place(0, {x + gap, 0, 0});
                m->Place(row.turn, row.at + SP3{0, 0, DESK_TOP});
            }
            covers[k % 2].Append(c);
            pages.Append(p);
            x += gap + b.thickness;
        }
        objects.push_back(covers[0]);
        objects.push_back(covers[1]);
        objects.push_back(pages);
    }
}

// A bronze candlestick with a tall unlit candle, at the back a little left of
// the middle: from the left of the camera's sway it stands clear of the cauldron.
const SP3 CANDLESTICK_AT{-6.2, 12.8, 0};
const double CANDLESTICK_TOP = DESK_TOP + 3.6;  // where the candle stands in its cup

void Candlestick(std::vector<SMesh>& objects) {
    SMesh stick = Named("Candlestick", PACK_BRONZE);
    const double z = DESK_TOP;
    std::vector<SProfilePoint> p = {{0.0, z},        {1.15, z},        {1.2, z + 0.12},  {0.42, z + 0.45}, {0.24, z + 0.85},
                                    {0.38, z + 1.15}, {0.2, z + 1.45},  {0.2, z + 3.2},   {0.62, z + 3.44}, {0.6, z + 3.6},
                                    {0.0, z + 3.55}};
    AddLathe(stick, p, 12, CANDLESTICK_AT, 1.0, 0.4);
    objects.push_back(stick);
    // The candle: burnt down a little and put out. Its top has melted into a
    // shallow pool inside an uneven lip, two drips have run down the side
    // the eye sees and set with a swelling at their ends, and a short
    // charred wick stands up out of the pool, bent over at its tip.
    SMesh candle = Named("TallCandle", PACK_WAX);
    const double bottom = CANDLESTICK_TOP - 0.05, rim = CANDLESTICK_TOP + 2.05, radius = 0.33;
    struct SDrip {
        double angle, length;
    };
    const SDrip drips[] = {{-PI / 2 - 0.5, 0.75}, {-PI / 2 + 0.55, 1.3}};
    auto sideRadius = [&](double ang, double z) {
        double bump = 0;
        for (const SDrip& d : drips) {
            double da = std::remainder(ang - d.angle, 2 * PI) / 0.4;
            double end = rim - d.length, along = z > end ? 1.0 : std::exp(-std::pow((end - z) / 0.1, 2));
            bump = std::max(bump, 0.09 * (1 + 0.7 * std::exp(-std::pow((z - end) / 0.15, 2))) * along * std::exp(-da * da));
        }
        return radius + bump;
    };
    const int seg = 12;
    // rows closer together near the top, where the drips end and swell
    const double rowAt[] = {0.0, 0.3, 0.55, 0.68, 0.8, 1.0};
    const double lipAngle = 0.4;  // the lip is lower on one side, where the drips ran over
    AddSurface(candle, seg, 5, [&](double a, double b) {
        double ang = (a < 1 ? a : 0) * 2 * PI;
        double z = bottom + (rim - bottom) * rowAt[std::lround(b * 5)];
        double r = sideRadius(ang, z);
        return SSurfacePoint{{CANDLESTICK_AT.x + r * std::cos(ang), CANDLESTICK_AT.y + r * std::sin(ang), z}, a, b};
    });
    const std::vector<SProfilePoint> top = {{1.0, 0.0}, {0.84, 0.08}, {0.6, -0.07}, {0.0, -0.12}};
    AddSurface(candle, seg, int(top.size()) - 1, [&](double a, double b) {
        double ang = (a < 1 ? a : 0) * 2 * PI;
        size_t k = static_cast<size_t>(std::lround(b * (top.size() - 1)));
        double r = sideRadius(ang, rim) * top[k].r;
        double dip = k == 1 ? 0.05 * std::cos(ang - (-PI / 2 + lipAngle)) - 0.03 : 0;
        double z = rim + top[k].z + dip;
        return SSurfacePoint{{CANDLESTICK_AT.x + r * std::cos(ang), CANDLESTICK_AT.y + r * std::sin(ang), z}, a, 1 + b * 0.3};
    });
    // Flat base, closing on the side's bottom ring.
    AddSurface(candle, seg, 1, [&](double a, double b) {
        double ang = (a < 1 ? a : 0) * 2 * PI;
        double r = sideRadius(ang, bottom) * b;
        return SSurfacePoint{{CANDLESTICK_AT.x + r * std::cos(ang), CANDLESTICK_AT.y + r * std::sin(ang), bottom}, a, b};
    });
    objects.push_back(candle);
    SMesh wick = Named("TallWick", PACK_BLACK_GLASS);
    AddTube(
        wick,
        [&](double s) {
            return SP3{CANDLESTICK_AT.x + 0.08 * s * s, CANDLESTICK_AT.y - 0.03 * s, rim - 0.15 + 0.35 * s};
        },
        [](double s) { return 0.055 * (1 - 0.3 * s); }, 4, 1, 1, 1);
    // the charred part of the wicks' half of the iron picture, short of the ember
    for (SMeshVertex& v : wick.vertices) v.v = 0.55f + 0.15f * v.v;
    objects.push_back(wick);
}

// Two folios lying one on the other at the back behind the cauldron, the
// crystal ball's stand on the top one: raised on them, the ball and the books
// fill the night over the back edge beside the pot from either side of the sway.
struct SLyingBook {
    double thickness, depth, length, turn;
    SP3 shift;  // from the stack's middle
};
const SP3 BALL_BOOKS_AT{1.5, 12.8, 0};
// Low enough that from the first frame's eye the ball stays under the pot's rim.
const SLyingBook BALL_BOOKS[] = {{0.55, 2.9, 3.6, 0.1, {0, 0, 0}}, {0.45, 2.6, 3.2, -0.12, {0.1, 0.05, 0}}};
const double BALL_BOOKS_HEIGHT = 0.55 + 0.45;

void BallBooks(std::vector<SMesh>& objects) {
    SMesh covers[2] = {Named("BallBooksCovers1", PACK_BOOK2), Named("BallBooksCovers2", PACK_BOOK1)};
    SMesh pages = Named("BallBooksPages", PACK_BOOK_PAGES);
    double z = DESK_TOP;
    for (size_t i = 0; i < 2; ++i) {
        const SLyingBook& b = BALL_BOOKS[i];
        SMesh c, p;
        AddStandingBook(c, p, b.thickness, b.depth, b.length, true);
        for (SMesh* m : {&c, &p}) {
            m->Place(0, {-b.length / 2, 0, 0});
            m->Place(b.turn, BALL_BOOKS_AT + b.shift + SP3{0, 0, z});
        }
        covers[i].Append(c);
        pages.Append(p);
        z += b.thickness;
    }
    objects.push_back(covers[0]);
    objects.push_back(covers[1]);
    objects.push_back(pages);
}

// A crystal ball on a turned bronze stand, at the back behind the cauldron on
// the folios: from either side of the camera's sway it shows beside the pot.
const SP3 CRYSTAL_AT{BALL_BOOKS_AT.x + 0.1, BALL_BOOKS_AT.y + 0.05, BALL_BOOKS_HEIGHT};
const double CRYSTAL_RADIUS = 1.3, CRYSTAL_STAND = 1.25;  // the ball's radius, the stand's height

void CrystalBall(std::vector<SMesh>& objects) {
    SMesh stand = Named("CrystalStand", PACK_BRONZE);
    const double z = DESK_TOP, h = CRYSTAL_STAND;
    std::vector<SProfilePoint> p = {{0.0, z},           {1.05, z},           {1.1, z + 0.14}, {0.5, z + 0.4},
                                    {0.36, z + 0.75},    {0.8, z + h},        {0.62, z + h + 0.05}};
    AddLathe(stand, p, 10, CRYSTAL_AT, 1.0, 0.4);
    objects.push_back(stand);
    SMesh ball = Named("CrystalBall", PACK_STEEL);
    // Sitting in the stand's cup, its lowest point a little inside it.
    const double cz = z + h - 0.25 + CRYSTAL_RADIUS;
    std::vector<SProfilePoint> b;
    const int rows = 9;
    for (int k = 0; k <= rows; ++k) {
        double a = -PI / 2 + PI * k / rows;
        b.push_back({k == 0 || k == rows ? 0.0 : CRYSTAL_RADIUS * std::cos(a), cz + CRYSTAL_RADIUS * std::sin(a)});
    }
    AddLathe(ball, b, 14, CRYSTAL_AT, 1.0, 0.3);
    objects.push_back(ball);
}

// Glass at the back, right of the middle: a round-bellied flask with a long neck and a
// tall square-shouldered bottle, both stoppered. Nine sides: they stand far from the eye.
struct SBottle {
    const char* name;
    const char* glass;
    SP3 at;
    std::vector<SProfilePoint> profile;  // heights over the desk
    double neckTop, neckRadius;
};
const SBottle* Bottles(size_t& count) {
    static const SBottle bottles[] = {
        {"FlaskBlue", PACK_BLUE_GEM, {4.95, 12.2, 0},
         {{0.0, 0.0}, {0.75, 0.0}, {1.12, 0.3}, {1.28, 0.9}, {1.1, 1.55}, {0.55, 1.95}, {0.3, 2.2}, {0.28, 3.3},
          {0.38, 3.38}, {0.3, 3.46}, {0.0, 3.46}},
         3.46, 0.26},
        {"BottleRed", PACK_RED_GEM, {8.1, 12.7, 0},
         {{0.0, 0.0}, {0.7, 0.0}, {0.78, 0.12}, {0.78, 2.9}, {0.62, 3.35}, {0.26, 3.6}, {0.24, 4.2}, {0.32, 4.28},
          {0.26, 4.36}, {0.0, 4.36}},
         4.36, 0.22},
    };
    count = sizeof(bottles) / sizeof(bottles[0]);
    return bottles;
}

void BottlesAtTheBack(std::vector<SMesh>& objects) {
    size_t n = 0;
    const SBottle* bottles = Bottles(n);
    SMesh corks = Named("Stoppers", PACK_BRONZE);
    for (size_t i = 0; i < n; ++i) {
        const SBottle& b = bottles[i];
        SMesh m = Named(b.name, b.glass);
        std::vector<SProfilePoint> p = b.profile;
        for (SProfilePoint& q : p) q.z += DESK_TOP;
        AddLathe(m, p, 9, b.at, 1.0, 0.5);
        objects.push_back(m);
        // Its foot sits inside the neck, so only the part over the lip is made.
        const double z0 = DESK_TOP + b.neckTop - 0.2, r = b.neckRadius;
        std::vector<SProfilePoint> cork = {{r, z0}, {r * 1.15, z0 + 0.5}, {r * 0.9, z0 + 0.58}, {0.0, z0 + 0.58}};
        AddLathe(corks, cork, 6, b.at, 1.0, 0.5);
    }
    objects.push_back(corks);
}

// Two rolled parchments lying on the desk's right, in front of the candle
// and right of the open book, turned across the camera's view: from the
// front of the sway they show their length and their rolled ends beside the
// candle, which never stands before them, nor does the cauldron. Clear of
// the candle's dish and of the book's cover. The right of the sway comes
// close by them, low and to one side of where it looks, so there they pass
// out of the picture's foot rather than fill its foreground.
struct SScroll {
    SP3 at;  // the middle of its axis, on the desk
    double turn, length, radius;
    double flap;  // how far its outer sheet lies unrolled on the desk; +1 .. towards its front, -1 .. its back
};
const SScroll SCROLLS[] = {{{10.6, -2.4, 0}, -0.6, 3.0, 0.36, 0.6}, {{11.7, -2.1, 0}, -0.85, 2.4, 0.3, -0.8}};

// Each scroll is rolled up: its cross-section is one turn of a spiral, so
// the outer sheet's edge steps down onto the desk along its length and
// runs on out over the wood as a short unrolled flap with writing on it;
// its ends show the rolled layers round a dark middle, and a red leather tie
// holds it round the middle (ScrollTies).
SMesh Scrolls() {
    SMesh m = Named("Scrolls", PACK_BOOK_PAGES);
    const int around = 12;
    for (const SScroll& sc : SCROLLS) {
        SMesh one;
        const double half = sc.length / 2, r = sc.radius, flap = std::fabs(sc.flap);
        // The spiral, from its inner start round to its outer edge, which
        // lies on the desk under the axis; built with the flap towards -y.
        auto spiral = [&](double a, double x) {
            double phi = a * 2 * PI, rho = r * (0.78 + 0.22 * a);
            return SP3{x, -rho * std::sin(phi), r - rho * std::cos(phi)};
        };
        // The outside: plain paper from the page's margin.
        AddSurface(one, around, 1, [&](double a, double b) {
            return SSurfacePoint{spiral(a, half - sc.length * b), 0.965 + 0.03 * b, 0.55 + 0.4 * a};
        });
        // The ends: the rolled layers, as the page edges' fine lines in rings
        // round the middle.
        for (int end = 0; end < 2; ++end) {
            const double x = end ? half : -half;
            int c = one.AddVertex({x, 0, r}, 0.5, 0.02);
            std::vector<int> rim;
            for (int i = 0; i <= around; ++i)
                rim.push_back(one.AddVertex(spiral(double(i) / around, x), double(i) / around, 0.46 * (0.78 + 0.22 * i / around)));
            for (int i = 0; i < around; ++i) {
                if (end) one.AddTriangle(c, rim[i + 1], rim[i]);
                else one.AddTriangle(c, rim[i], rim[i + 1]);
            }
        }
        // The unrolled flap: the left page's writing, its far edge curling up.
        AddSurface(one, 2, 3, [&](double a, double b) {
            SP3 p{half - 0.01 - (sc.length - 0.02) * a, -flap * b, 0.015 + 0.07 * b * b * b};
            return SSurfacePoint{p, 0.08 + 0.37 * a, 0.58 + 0.28 * b};
        });
        if (sc.flap < 0) {
            for (SMeshVertex& v : one.vertices) v.y = -v.y;
            for (auto& t : one.triangles) std::swap(t[1], t[2]);
        }
        one.Place(sc.turn, sc.at + SP3{0, 0, DESK_TOP});
        m.Append(one);
    }
    return m;
}

SMesh ScrollTies() {
    // A narrow band of the red leather's plain ground round each scroll's middle.
    SMesh m = Named("ScrollTies", PACK_BOOK1);
    for (const SScroll& sc : SCROLLS) {
        SMesh one;
        const double r = sc.radius + 0.025, w = 0.07;
        AddSurface(one, 12, 1, [&](double a, double b) {
            double ang = (a < 1 ? a : 0) * 2 * PI;
            return SSurfacePoint{{-w + 2 * w * b, r * std::cos(ang), sc.radius + r * std::sin(ang)}, 0.28 + 0.12 * b, 0.7 + 0.04 * a};
        });
        one.Place(sc.turn, sc.at + SP3{0, 0, DESK_TOP});
        m.Append(one);
    }
    return m;
}

// A loose leaf of parchment lying on the desk's front right, in front of the
// open book, with the ringed figure of the book's right page on it: from the
// left of the camera's sway it furnishes the wood there, and lying flat it
// never fills the foreground when the eye comes close. Its edges curl up a
// little off the wood, as an old sheet's do.
const SP3 LEAF_AT{3.9, -7.4, 0};
const double LEAF_TURN = 0.42, LEAF_WIDTH = 2.3, LEAF_DEPTH = 3.0;

SMesh LooseLeaf() {
    SMesh m = Named("LooseLeaf", PACK_BOOK_PAGES);
    AddSurface(m, 4, 2, [](double a, double b) {
        double x = (a - 0.5) * LEAF_WIDTH, y = (b - 0.5) * LEAF_DEPTH;
        double curl = 0.03 + 0.14 * std::pow(std::fabs(2 * a - 1), 3) + 0.06 * std::pow(std::fabs(2 * b - 1), 3);
        return SSurfacePoint{{x, y, curl}, 0.52 + 0.46 * a, 0.52 + 0.46 * b};
    });
    m.Place(LEAF_TURN, LEAF_AT + SP3{0, 0, DESK_TOP});
    return m;
}

// ---- where things stand ----------------------------------------------------

// Stack of three small books at the left, behind the skull's shoulder: far
// enough forward to stand mostly out of the line through the bowl from the
// high right of the camera's sway, which hides whatever stands behind it,
// and far enough in from the desk's left side that the left of the sway
// mostly keeps them in. All three are turned with their spines to the
// front, each a little askew, so from low down and from the front the
// rounded backs with their gilt bands show rather than blocks of page edges.
const SP3 STACK_AT{-9.5, 3.5, 0};
const SBookSize BOOK_SIZES[] = {{5.4, 3.9, 1.05}, {4.9, 3.6, 0.95}, {4.4, 3.2, 0.85}};
const double BOOK_TURNS[] = {PI / 2 - 0.35, PI / 2 - 0.08, PI / 2 + 0.12};
const SP3 BOOK_SHIFTS[] = {{-0.2, 0.0, 0}, {0.3, 0.2, 0}, {-0.1, -0.3, 0}};
// The open book at the front right, left of the candle's line from the
// front, clear of the cauldron's two front legs and of the candle's dish, so the high views, which
// look steeply down, keep it in; its pages turned up to the camera, the
// dividers lying on them: lying flat it hides nothing behind it.
const SP3 OPEN_BOOK_AT{6.2, -3.3, 0};
const double OPEN_BOOK_TURN = 0.06;
// At the left, in front of the book stack and far out from the bowl: from
// the left end of the camera's sway, where the eye looks past it at the
// cauldron, it stands beside the pot against the books, never in front of
// it; from the right end, far off, it stands left of the ink bottle with the
// quill leaning away from it, never across it. Turned towards the middle of
// the sway, so the eye sees its face three quarters on from the left and
// nearly in profile from the right, never the bare back of its head. A
// full-sized head: well taller than the ink bottle, about as long as the
// books are deep.
const SP3 SKULL_AT{-12.0, -3.5, 0};
const double SKULL_TURN = 0.5, SKULL_SCALE = 1.12;
// the cranium a little lower than it is long, so the head reads round, not tall
const double SKULL_HEIGHT = 0.92;
// The dividers lie open on the open book's right-hand page, as if put down
// after pricking off a distance on it: the hinge pin and the legs rest on the
// paper, the needle points just off it, the legs open across the page and the handle points up
// the page towards the gutter's top. From above they read as a V with its
// head; from low down they lie a little proud of the white page.
const double DIVIDERS_ON_PAGE[2] = {1.4, -1.25};  // the points' midpoint, in the open book's own frame
const double DIVIDERS_PAGE_TURN = 0.35;            // the handle turned from straight up the page towards the gutter

// A point on the open book's pages, in the book's own frame, lifted off the paper.
SP3 OnOpenPage(double x, double y, double lift) {
    const double c = std::cos(OPEN_BOOK_TURN), s = std::sin(OPEN_BOOK_TURN);
    return {OPEN_BOOK_AT.x + x * c - y * s, OPEN_BOOK_AT.y + x * s + y * c,
            DESK_TOP + OpenBookPageTop(std::fabs(x) / OPEN_BOOK_PAGE) + lift};
}

SDividers DividersOnBook() {
    const double ax = -std::sin(DIVIDERS_PAGE_TURN), ay = std::cos(DIVIDERS_PAGE_TURN);  // towards the head
    const double cx = ay, cy = -ax;                                                    // across the legs
    const double fx = DIVIDERS_ON_PAGE[0], fy = DIVIDERS_ON_PAGE[1];
    const SP3 p0 = OnOpenPage(fx - cx * DIVIDER_SPREAD, fy - cy * DIVIDER_SPREAD, DIVIDER_POINT_LIFT);
    const SP3 p1 = OnOpenPage(fx + cx * DIVIDER_SPREAD, fy + cy * DIVIDER_SPREAD, DIVIDER_POINT_LIFT);
    // the pin's lower end on the paper under the head
    const SP3 pin = OnOpenPage(fx + ax * DIVIDER_REACH, fy + ay * DIVIDER_REACH, DIVIDER_PIN);
    SDividers d;
    d.foot = (p0 + p1) * 0.5;
    d.across = Unit(p1 - p0);
    SP3 toHead = pin - d.foot;
    const SP3 axis = Unit(toHead - d.across * Dot(toHead, d.across));
    d.rest = d.foot + axis * (Dot(toHead, axis) + DIVIDER_HANDLE);
    return d;
}

struct SGemPlace {
    const char* name;
    const char* texture;
    SP3 at;
    double size, turn;
};
// A few large stones scattered over the front of the desk, in front of the
// ink bottle or level with it, never behind it where it would hide them:
// two between the bottle and the open book, two between the bottle and the
// skull, none so far forward that the closest views lose them.
const SGemPlace GEMS[] = {{"GemBlue", PACK_BLUE_GEM, {1.0, -5.4, 0}, 0.85, 0.3},
                          {"GemRed", PACK_RED_GEM, {-0.2, -6.8, 0}, 0.7, 1.1},
                          {"GemRed2", PACK_RED_GEM, {-4.5, -5.5, 0}, 0.65, 0.2},
                          {"GemClear", PACK_STEEL, {-2.4, -6.2, 0}, 0.75, 2.0}};

}  // namespace

const std::vector<std::string>& SceneTextures() {
    static const std::vector<std::string> names = {
        PACK_BOOK_PAGES,  PACK_BOOK2, PACK_BLUE_GEM, PACK_RED_GEM,   PACK_CAULDRON_IRON, PACK_BOOK1, PACK_FEATHER, PACK_BRONZE,
        PACK_WAX, PACK_OLD_WOOD, PACK_COPPER, PACK_STEEL, PACK_BLACK_GLASS,  PACK_BRASS, PACK_BONE};
    return names;
}

std::vector<SMesh> BuildDeskScene() {
    std::vector<SMesh> objects;
    objects.push_back(BowlFoot());
    objects.push_back(CandleHolder());
    objects.push_back(Candle());
    objects.push_back(Wick());

    double z = DESK_TOP;
    for (int i = 0; i < 3; ++i) {
        const char* leather = i == 1 ? PACK_BOOK2 : PACK_BOOK1;
        SMesh cover = Named(i == 0 ? "BookCover1" : (i == 1 ? "BookCover2" : "BookCover3"), leather);
        SMesh pages = Named(i == 0 ? "BookPages1" : (i == 1 ? "BookPages2" : "BookPages3"), PACK_BOOK_PAGES);
        AddBook(cover, pages, BOOK_SIZES[i]);
        // Centre the book on its own middle before turning it.
        SP3 mid{-BOOK_SIZES[i].width / 2, 0, 0};
        cover.Place(0, mid);
        pages.Place(0, mid);
        SP3 at = STACK_AT + BOOK_SHIFTS[i] + SP3{0, 0, z};
        cover.Place(BOOK_TURNS[i], at);
        pages.Place(BOOK_TURNS[i], at);
        z += BOOK_SIZES[i].thickness;
        objects.push_back(cover);
        objects.push_back(pages);
    }
    {
        SMesh cover = Named("OpenBookCover", PACK_BOOK2);
        SMesh pages = Named("OpenBookPages", PACK_BOOK_PAGES);
        AddOpenBook(cover, pages);
        const SP3 at = OPEN_BOOK_AT + SP3{0, 0, DESK_TOP};
        cover.Place(OPEN_BOOK_TURN, at);
        pages.Place(OPEN_BOOK_TURN, at);
        objects.push_back(cover);
        objects.push_back(pages);
    }
    {
        SMesh skull = Skull();
        for (SMeshVertex& v : skull.vertices) {
            v.x *= float(SKULL_SCALE);
            v.y *= float(SKULL_SCALE);
            v.z *= float(SKULL_SCALE * SKULL_HEIGHT);
        }
        skull.Place(SKULL_TURN, SKULL_AT + SP3{0, 0, DESK_TOP});
        objects.push_back(skull);
    }
    const SDividers dividers = DividersOnBook();
    objects.push_back(CaliperLegs(dividers));
    objects.push_back(CaliperPivot(dividers));
    objects.push_back(InkPot());
    objects.push_back(InkLabel());
    objects.push_back(Quill());
    for (const SGemPlace& g : GEMS) objects.push_back(Gem(g.name, g.texture, g.at, g.size, g.turn));
    ShelfBooks(objects);
    Candlestick(objects);
    BallBooks(objects);
    CrystalBall(objects);
    BottlesAtTheBack(objects);
    objects.push_back(Scrolls());
    objects.push_back(ScrollTies());
    objects.push_back(LooseLeaf());
    objects.push_back(Bowl());
    // The desk last: the depth test then turns away its hidden fragments, under
    // everything that stands on it, before they are textured and lit.
    objects.push_back(Desk());
    return objects;
}

void CandleOnDesk(double& x, double& y) {
    x = CANDLE_AXIS.x;
    y = CANDLE_AXIS.y;
}

const std::vector<SDeskShadow>& DeskShadows() {
    static const std::vector<SDeskShadow> shadows = [] {
        std::vector<SDeskShadow> list;
        auto disc = [&](SP3 at, double radius, double contact, double soft, double lean, double strength) {
            list.push_back({at.x, at.y, 0, 0, 0, radius, contact, soft, lean, strength});
        };
        // Under a book lying on the desk: its boards' rectangle, corners a little round.
        auto book = [&](SP3 at, double turn, double length, double width, double lean, double strength) {
            list.push_back({at.x, at.y, turn, length / 2 - 0.15, width / 2 - 0.15, 0.15, 0.5, 1.8, lean, strength});
        };
        // The shade of the cauldron's belly hanging over the wood, and its three feet.
        disc({0, 0, 0}, 3.0, 0.5, 2.4, 1.0, 0.85);
        for (int k = 0; k < 3; ++k) {
            double a = CAULDRON_LEG_TURN + k * 2 * PI / 3;
            disc({(CAULDRON_FOOT + 0.08) * std::cos(a), (CAULDRON_FOOT + 0.08) * std::sin(a), 0}, 0.3, 0.3, 0.8, 0.3, 0.9);
        }
        disc(CANDLE_AXIS, CANDLE_DISH - 0.05, 0.5, 1.4, 0, 0.9);
        list.push_back({INK_POT.x, INK_POT.y, INK_FACE, 0.75 * INK_SCALE, 0.75 * INK_SCALE, 0.2, 0.45, 1.5, 1.2, 0.9});
        // The skull rests on its jaw and the back of its skull: a long oval
        // along the way it faces, its middle a little behind the skull's own.
        const double back = 0.35 * SKULL_SCALE;
        disc(SKULL_AT + SP3{-back * std::sin(SKULL_TURN), back * std::cos(SKULL_TURN), 0}, 1.0 * SKULL_SCALE, 0.5, 1.9, 1.3, 0.9);
        list.back().halfLong = 0.75 * SKULL_SCALE;
        list.back().turn = SKULL_TURN + PI / 2;
        // the bottom book of the stack, its rounded spine standing out past the boards
        book(STACK_AT + BOOK_SHIFTS[0], BOOK_TURNS[0], BOOK_SIZES[0].width + 0.44, BOOK_SIZES[0].depth, 1.0, 0.95);
        book(OPEN_BOOK_AT, OPEN_BOOK_TURN, 2 * OPEN_BOOK_PAGE + 0.2, OPEN_BOOK_DEPTH + 0.2, 0.3, 0.6);
        for (const SGemPlace& g : GEMS) disc(g.at, 0.4 * g.size, 0.2, 0.6, 0.3, 0.8);
        // The rows of books at the back: one long footprint each.
        for (const SShelfRow& row : SHELF_ROWS) {
            double length = 0, depth = 0;
            for (const SStandingBook& b : row.books) {
                length += b.thickness + 0.04;
                depth = std::max(depth, b.depth);
            }
            length += row.books.back().thickness * 0.5;
            const SP3 mid = row.at + SP3{length / 2 * std::cos(row.turn), length / 2 * std::sin(row.turn), 0};
            book(mid, row.turn, length, depth, 0.3, 0.9);
            list.back().soft = 0.9;
        }
        book(LEAF_AT, LEAF_TURN, LEAF_WIDTH, LEAF_DEPTH, 0.1, 0.35);
        for (const SScroll& sc : SCROLLS) {
            book(sc.at, sc.turn, sc.length + 0.1, 2 * sc.radius + 0.1, 0.3, 0.8);
            list.back().soft = 0.6;
        }
        disc(CANDLESTICK_AT, 1.15, 0.4, 1.2, 0.5, 0.9);
        for (const SLyingBook& b : BALL_BOOKS) {
            book(BALL_BOOKS_AT + b.shift, b.turn, b.length + 0.1, b.depth + 0.2, 0.3, 0.9);
            list.back().soft = 0.9;
        }
        size_t bottles = 0;
        const SBottle* b = Bottles(bottles);
        for (size_t i = 0; i < bottles; ++i) disc(b[i].at, b[i].profile[1].r + 0.05, 0.4, 1.2, 0.5, 0.9);
        return list;
    }();
    return shadows;
}

Bytes EncodeScene(const std::vector<std::string>& textures, const std::vector<SMesh>& objects) {
    CByteWriter w;
    w.I32(static_cast<int32_t>(textures.size()));
    for (const std::string& t : textures) w.Str(t);
    w.I32(static_cast<int32_t>(objects.size()));
    for (const SMesh& m : objects) {
        auto it = std::find(textures.begin(), textures.end(), m.texture);
        if (it == textures.end()) throw std::invalid_argument(m.name + ": material not in the texture list");
        if (m.triangles.size() > 21845 || m.vertices.size() > 65536) throw std::length_error(m.name + ": too big");
        w.Str(m.name);
        w.I32(static_cast<int32_t>(m.vertices.size()));
        for (const SMeshVertex& v : m.vertices) {
            w.F32(v.x);
            w.F32(v.y);
            w.F32(v.z);
            w.F32(v.u);
            w.F32(v.v);
        }
        w.I32(static_cast<int32_t>(m.triangles.size()));
        if (!m.triangles.empty()) {
            w.U32(static_cast<uint32_t>(it - textures.begin()));
            w.I32(static_cast<int32_t>(m.triangles.size()));
            for (const auto& t : m.triangles) {
                w.U16(t[0]);
                w.U16(t[1]);
                w.U16(t[2]);
            }
        }
    }
    return w.data;
}

// Measures the desk's layout over the camera's whole sway: the eye follows the
// drawer's own path and lens (render/camera_path.h), every object's vertices are
// projected at 4:3 and 16:9, and the tool prints, per object, the share of the
// cycle in which the frame's edge cuts it, and per pair the share in which the
// nearer hides a large part of the farther or their outlines meet.
//
//   layout_check [--step SECONDS] [--pairs all] [--move OBJECT DX DY]... [--score] [--when A B]
//
// --move shifts an object on the desk before measuring, to try a place
// without rebuilding; --score prints only one figure, the sum of the cut
// shares of the objects and the crowding shares among the small ones at the
// front, for comparing places; --when prints the moments (and aspect) at
// which the objects A and B hide or touch one another, to see from where.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "assets/gen/scene_gen.h"
#include "render/camera_path.h"

namespace {

struct SPt {
    double x, y;
};
struct SObject {
    std::string name;
    std::vector<SP3> points;
};

// The objects a viewer names, each made of one or more meshes of the scene.
std::string GroupOf(const std::string& mesh) {
    if (mesh.rfind("BookCover", 0) == 0 || mesh.rfind("BookPages", 0) == 0) return "Books";
    if (mesh.rfind("OpenBook", 0) == 0) return "OpenBook";
    if (mesh == "Calipers" || mesh == "CaliperPivot") return "Dividers";
    if (mesh == "InkPot" || mesh == "InkLabel") return "Bottle";
    if (mesh == "Candle" || mesh == "CandleHolder" || mesh == "Wick") return "Candle";
    if (mesh.rfind("BackBooksLeft", 0) == 0) return "BackBooksLeft";
    if (mesh.rfind("BackBooksRight", 0) == 0) return "BackBooksRight";
    if (mesh.rfind("BackBooksMiddle", 0) == 0) return "BackBooksMiddle";
    if (mesh.rfind("BallBooks", 0) == 0) return "BallBooks";
    if (mesh.rfind("SideBooksLeft", 0) == 0) return "SideBooksLeft";
    if (mesh.rfind("SideBooksRight", 0) == 0) return "SideBooksRight";
    if (mesh == "Candlestick" || mesh == "TallCandle" || mesh == "TallWick") return "Candlestick";
    if (mesh == "CrystalStand" || mesh == "CrystalBall") return "CrystalBall";
    if (mesh == "FlaskBlue" || mesh == "BottleRed" || mesh == "Stoppers") return "BackBottles";
    if (mesh == "ScrollTies") return "Scrolls";
    if (mesh == "Desk") return "";
    return mesh;
}

double Cross(SPt o, SPt a, SPt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

std::vector<SPt> Hull(std::vector<SPt> p) {
    std::sort(p.begin(), p.end(), [](SPt a, SPt b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<SPt> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

double Area(const std::vector<SPt>& h) {
    double a = 0;
    for (size_t i = 0; i < h.size(); ++i) {
        const SPt &p = h[i], &q = h[(i + 1) % h.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
}

// Both hulls counter-clockwise and convex: clip one by the other's edges.
std::vector<SPt> Clip(std::vector<SPt> subject, const std::vector<SPt>& by) {
    for (size_t i = 0; i < by.size() && !subject.empty(); ++i) {
        SPt a = by[i], b = by[(i + 1) % by.size()];
        std::vector<SPt> out;
        for (size_t j = 0; j < subject.size(); ++j) {
            SPt p = subject[j], q = subject[(j + 1) % subject.size()];
            double cp = Cross(a, b, p), cq = Cross(a, b, q);
            if (cp >= 0) out.push_back(p);
            if ((cp >= 0) != (cq >= 0)) {
                double t = cp / (cp - cq);
                out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
        subject = out;
    }
    return subject;
}

double SegmentDistance(SPt p, SPt a, SPt b) {
    double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
    double t = l > 0 ? std::max(0.0, std::min(1.0, ((p.x - a.x) * dx + (p.y - a.y) * dy) / l)) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The gap between two disjoint hulls (0 when they overlap).
double Gap(const std::vector<SPt>& a, const std::vector<SPt>& b) {
    double d = 1e9;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) {
            d = std::min(d, SegmentDistance(a[i], b[j], b[(j + 1) % b.size()]));
            d = std::min(d, SegmentDistance(b[j], a[i], a[(i + 1) % a.size()]));
        }
    return d;
}

// Whether the names a and b are x and y, in either order.
bool IsPair(const std::string& a, const std::string& b, const std::string& x, const std::string& y) {
    return (a == x && b == y) || (a == y && b == x);
}

struct SOptions {
    double step = 0.25;
    bool allPairs = false, scoreOnly = false;
    std::map<std::string, SP3> moves;
    std::string whenA, whenB;
};

// False, after the usage line, for anything it does not know.
bool ParseOptions(int argc, char** argv, SOptions& o) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--step") && i + 1 < argc) o.step = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--pairs") && i + 1 < argc) o.allPairs = !std::strcmp(argv[++i], "all");
        else if (!std::strcmp(argv[i], "--score")) o.scoreOnly = true;
        else if (!std::strcmp(argv[i], "--when") && i + 2 < argc) {
            o.whenA = argv[i + 1];
            o.whenB = argv[i + 2];
            i += 2;
        }
        else if (!std::strcmp(argv[i], "--move") && i + 3 < argc) {
            o.moves[argv[i + 1]] = {std::atof(argv[i + 2]), std::atof(argv[i + 3]), 0};
            i += 3;
        } else {
            std::fprintf(stderr, "usage: layout_check [--step SECONDS] [--pairs all] [--move OBJECT DX DY]... [--score] [--when A B]\n");
            return false;
        }
    }
    if (!(o.step > 0.001)) o.step = 0.25;
    return true;
}

// The desk's objects, each mesh in its group, moved as asked.
std::vector<SObject> GatherObjects(const std::map<std::string, SP3>& moves) {
    std::vector<SObject> objects;
    std::map<std::string, size_t> index;
    for (const SMesh& m : BuildDeskScene()) {
        std::string g = GroupOf(m.name);
        if (g.empty()) continue;
        if (!index.count(g)) {
            index[g] = objects.size();
            objects.push_back({g, {}});
        }
        SP3 shift = moves.count(g) ? moves.at(g) : SP3{0, 0, 0};
        for (const SMeshVertex& v : m.vertices)
            objects[index[g]].points.push_back({v.x + shift.x, v.y + shift.y, v.z + shift.z});
    }
    return objects;
}

const double TAN_HALF = std::tan(CAMERA_FOV_Y_DEGREES / 2 * 3.14159265358979323846 / 180.0);
// A gap under this share of the frame's height reads as touching.
const double TOUCH_GAP = 0.012 * 2;
const double HIDE_SHARE = 0.3;

// How many frames each object was cut or out of, and each pair hid (nearer
// first) or touched.
struct STally {
    explicit STally(size_t n)
        : cut(n, 0), out(n, 0), hides(n, std::vector<int>(n, 0)), touch(n, std::vector<int>(n, 0)) {}
    int frames = 0;
    std::vector<int> cut, out;
    std::vector<std::vector<int>> hides, touch;
    double Percent(int k) const { return 100.0 * k / frames; }
};

// One object as a frame sees it: its outline clipped to the frame, in the
// frame's height, and its mean depth.
struct SView {
    std::vector<SPt> hull;
    double depth = 0;
};

// Projects every object for the camera at time t; counts the cut and the unseen.
std::vector<SView> ViewObjects(const std::vector<SObject>& objects, double t, double aspect, STally& tally) {
    const size_t n = objects.size();
    const double tanHalf = TAN_HALF;
    const SCameraPose pose = CameraPoseAt(t);
    const SVector3 eye = CameraEye(pose.azimuth, pose.elevation, pose.distance);
    const SP3 e{eye.x, eye.y, eye.z};
    SP3 f = Unit(SP3{-e.x, -e.y, -e.z});
    SP3 s = Unit(CrossP(f, SP3{0, 0, 1}));
    SP3 u = CrossP(s, f);
    std::vector<SView> views(n);
    for (size_t i = 0; i < n; ++i) {
        std::vector<SPt> pts;
        bool inside = false, outside = false;
        double dsum = 0;
        for (const SP3& p : objects[i].points) {
            SP3 d = p - e;
            double z = Dot(d, f);
            dsum += z;
            if (z < CAMERA_NEAR) {
                outside = true;
                continue;
            }
            SPt q{Dot(d, s) / (z * tanHalf * aspect), Dot(d, u) / (z * tanHalf)};
            bool in = std::fabs(q.x) <= 1 && std::fabs(q.y) <= 1;
            inside |= in;
            outside |= !in;
            // measured in the frame's height: x scaled back by the aspect
            pts.push_back({q.x * aspect, q.y});
        }
        views[i].depth = dsum / objects[i].points.size();
        if (inside && outside) ++tally.cut[i];
        if (!inside) ++tally.out[i];
        // what lies beyond the frame is not seen: clip to the frame
        views[i].hull = Clip(Hull(pts), {{-aspect, -1}, {aspect, -1}, {aspect, 1}, {-aspect, 1}});
    }
    return views;
}

// Counts which pairs hide or touch in one frame, printing those asked for by --when.
void ComparePairs(const std::vector<SObject>& objects, const std::vector<SView>& views, double t, double aspect,
                  const SOptions& o, STally& tally) {
    const size_t n = objects.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const std::vector<SPt>&hi = views[i].hull, &hj = views[j].hull;
            if (hi.size() < 3 || hj.size() < 3) continue;
            size_t nearer = views[i].depth < views[j].depth ? i : j, farther = nearer == i ? j : i;
            double common = Area(Clip(hi, hj));
            double farArea = Area(views[farther].hull);
            const char* what = nullptr;
            if (farArea > 0 && common / farArea >= HIDE_SHARE) {
                ++tally.hides[nearer][farther];
                what = "hides";
            } else if (common > 0 || Gap(hi, hj) < TOUCH_GAP) {
                ++tally.touch[i][j];
                what = "touches";
            }
            bool asked = IsPair(objects[i].name, objects[j].name, o.whenA, o.whenB);
            if (what && asked)
                std::printf("t %6.2f  %s  %s %s %s\n", t, aspect > 1.5 ? "16:9" : "4:3",
                            objects[nearer].name.c_str(), what, objects[farther].name.c_str());
        }
}

// Every frame of the camera's cycle at 4:3 and at 16:9.
STally Survey(const std::vector<SObject>& objects, const SOptions& o) {
    STally tally(objects.size());
    const double aspects[] = {4.0 / 3.0, 16.0 / 9.0};
    for (double aspect : aspects) {
        for (double t = 0; t < CAMERA_CYCLE; t += o.step) {
            ++tally.frames;
            ComparePairs(objects, ViewObjects(objects, t, aspect, tally), t, aspect, o, tally);
        }
    }
    return tally;
}

bool IsSmall(const std::string& name) {
    const char* small[] = {"Candle", "Quill", "Bottle", "Dividers", "BowlFoot", "Skull"};
    for (const char* s : small)
        if (name == s) return true;
    return false;
}

// pairs that belong together: the quill stands in the bottle, the bowl on
// its foot, the dividers lie on the open book
bool BelongTogether(const std::string& a, const std::string& b) {
    return IsPair(a, b, "Bottle", "Quill") || IsPair(a, b, "Bowl", "BowlFoot") || IsPair(a, b, "OpenBook", "Dividers");
}

// One figure for the layout, lower is better.
double Score(const std::vector<SObject>& objects, const STally& tally) {
    const size_t n = objects.size();
    auto pct = [&](int k) { return tally.Percent(k); };
    double score = 0;
    // the frame cutting a named object weighs most; the gems are only scattered
    for (size_t i = 0; i < n; ++i)
        score += (objects[i].name.rfind("Gem", 0) == 0 ? 1 : 3) * (pct(tally.cut[i]) + pct(tally.out[i]));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const std::string &a = objects[i].name, &b = objects[j].name;
            bool front = IsSmall(a) && IsSmall(b) && !BelongTogether(a, b);
            bool bowl = (a == "Bowl" || b == "Bowl") && (IsSmall(a) || IsSmall(b)) && !BelongTogether(a, b);
            if (front) score += 2 * (pct(tally.hides[i][j]) + pct(tally.hides[j][i])) + pct(tally.touch[i][j]);
            else if (bowl) score += 2 * (pct(tally.hides[i][j]) + pct(tally.hides[j][i]));
        }
    return score;
}

void PrintReport(const std::vector<SObject>& objects, const STally& tally, const SOptions& o) {
    const size_t n = objects.size();
    auto pct = [&](int k) { return tally.Percent(k); };
    std::printf("%d frames over %.1f s at 4:3 and 16:9, every %.2f s\n\n", tally.frames, CAMERA_CYCLE, o.step);
    std::printf("%-10s %8s %8s\n", "object", "cut %", "out %");
    double cutSum = 0;
    for (size_t i = 0; i < n; ++i) {
        std::printf("%-10s %8.1f %8.1f\n", objects[i].name.c_str(), pct(tally.cut[i]), pct(tally.out[i]));
        cutSum += pct(tally.cut[i]);
    }
    std::printf("%-10s %8.1f\n\n", "sum", cutSum);
    std::printf("%-22s %8s %8s\n", "pair (nearer first)", "hides %", "touch %");
    // By default the pairs among the small things at the front, and any pair
    // that crowds for a tenth of the cycle or more.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            double h1 = pct(tally.hides[i][j]), h2 = pct(tally.hides[j][i]), tt = pct(tally.touch[i][j]);
            bool show = o.allPairs || (IsSmall(objects[i].name) && IsSmall(objects[j].name)) || h1 + h2 + tt >= 10;
            if (!show) continue;
            std::string a = objects[i].name, b = objects[j].name;
            if (h2 > h1) std::swap(a, b);
            std::printf("%-22s %8.1f %8.1f\n", (a + "/" + b).c_str(), std::max(h1, h2), tt);
        }
}

}  // namespace

int main(int argc, char** argv) {
    SOptions options;
    if (!ParseOptions(argc, argv, options)) return 2;
    const std::vector<SObject> objects = GatherObjects(options.moves);
    const STally tally = Survey(objects, options);
    if (options.scoreOnly) std::printf("%.1f\n", Score(objects, tally));
    else PrintReport(objects, tally, options);
    return 0;
}

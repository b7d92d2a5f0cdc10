// The shipped pack as the program sees it: directory, images through the
// program's own decoders, the font grid, the sounds through its WAV reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/unit/assets_shipped.h"
#include "resources/image_decode.h"
#include "resources/pack.h"
#include "sound/sample.h"

namespace {

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

class ShippedPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::vector<uint8_t>& bytes = ShippedPackBytes();
        ASSERT_FALSE(bytes.empty()) << "pack not built: " << ZENTHOR_TEST_PACK_FILE;
        ASSERT_TRUE(GetGlobalPack().LoadImage(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    static void TearDownTestSuite() { GetGlobalPack().Clear(); }
};

enum EKind { JPEG_GREY, JPEG_COLOUR, TGA_GREY, TGA_ALPHA, SCENE, WAV };

struct SEntry {
    const char* name;
    EKind kind;
    int size;  // pixels per side for images
};

// The table every other part of the program names its assets from.
const SEntry ENTRIES[30] = {
    {"SPARKLE.JPG", JPEG_GREY, 64},    {"scull.tga", TGA_GREY, 64},       {"smoke.tga", TGA_GREY, 128},
    {"texture/font.tga", TGA_GREY, 256}, {"out.3db", SCENE, 0},          {"_bird1.wav", WAV, 0},
    {"_bird3.wav", WAV, 0},            {"_loop.wav", WAV, 0},             {"_th1.wav", WAV, 0},
    {"_th2.wav", WAV, 0},              {"forest.tga", TGA_ALPHA, 256},    {"moon.jpg", JPEG_COLOUR, 128},
    {"black.jpg", JPEG_COLOUR, 64},    {"blue_e.jpg", JPEG_COLOUR, 128},  {"book_i.jpg", JPEG_COLOUR, 256},
    {"book1.jpg", JPEG_COLOUR, 256},   {"book2.jpg", JPEG_COLOUR, 256},   {"brnz.jpg", JPEG_COLOUR, 128},
    {"BUBBLE.JPG", JPEG_COLOUR, 64},   {"calip.jpg", JPEG_COLOUR, 128},   {"candle_e.jpg", JPEG_COLOUR, 64},
    {"copr.jpg", JPEG_COLOUR, 256},    {"FLARE.JPG", JPEG_COLOUR, 128},   {"gray_e.jpg", JPEG_COLOUR, 128},
    {"oldwood.jpg", JPEG_COLOUR, 256}, {"pero.jpg", JPEG_COLOUR, 32},     {"red_e.jpg", JPEG_COLOUR, 128},
    {"skull.jpg", JPEG_COLOUR, 128},   {"yell_e.jpg", JPEG_COLOUR, 128},  {"fog.jpg", JPEG_GREY, 128}};

TEST_F(ShippedPack, DirectoryHoldsTheThirtyNamesInOrderWithContiguousData) {
    const std::vector<uint8_t>& b = ShippedPackBytes();
    ASSERT_EQ(std::memcmp(b.data(), "KCAP", 4), 0);
    ASSERT_EQ(Le32(&b[4]), 30u);
    uint32_t expected = 8 + 264 * 30;
    for (int i = 0; i < 30; ++i) {
        const uint8_t* d = &b[8 + 264 * i];
        EXPECT_EQ(Le32(d), expected) << "entry " << i << " does not follow the previous one";
        EXPECT_STREQ(reinterpret_cast<const char*>(d + 8), ENTRIES[i].name);
        // The name field is zero-filled after the terminator.
        size_t len = std::strlen(ENTRIES[i].name);
        for (size_t k = len; k < 256; ++k) ASSERT_EQ(d[8 + k], 0) << ENTRIES[i].name;
        EXPECT_GT(Le32(d + 4), 0u) << ENTRIES[i].name;
        expected += Le32(d + 4);
    }
    EXPECT_EQ(expected, b.size()) << "data must end exactly at the end of the pack";
    ASSERT_EQ(GetGlobalPack().GetCount(), 30);
}

TEST_F(ShippedPack, EveryImageDecodesThroughTheProgramsDecodersAtItsSize) {
    for (const SEntry& e : ENTRIES) {
        if (e.kind == SCENE || e.kind == WAV) continue;
        SCOPED_TRACE(e.name);
        CSmartPtr<CDIB32> image;
        bool isTga = TGAResource2DIB32(e.name, image);
        // The program tries the TGA decoder first: it must decline every JPEG.
        ASSERT_EQ(isTga, e.kind == TGA_GREY || e.kind == TGA_ALPHA);
        if (!isTga) {
            ASSERT_TRUE(JPGResource2DIB32(e.name, image));
        }
        ASSERT_FALSE(image.IsEmpty());
        ASSERT_EQ(image->GetWidth(), e.size);
        ASSERT_EQ(image->GetHeight(), e.size);
        const uint8_t* px = reinterpret_cast<const uint8_t*>(image->GetBits());
        const int n = e.size * e.size;
        int alphaZero = 0, alphaFull = 0, greyMismatch = 0, lit = 0;
        for (int i = 0; i < n; ++i) {
            const uint8_t* p = px + i * 4;
            alphaZero += p[3] == 0;
            alphaFull += p[3] == 255;
            greyMismatch += !(p[0] == p[1] && p[1] == p[2]);
            // Masks and the tree line carry their picture in alpha.
            bool alphaPicture = e.kind == TGA_GREY || e.kind == TGA_ALPHA;
            lit += (alphaPicture ? p[3] : std::max(p[0], std::max(p[1], p[2]))) > 40;
        }
        EXPECT_GT(lit, n / 100) << "picture is (nearly) black";
        switch (e.kind) {
            case JPEG_GREY:
                EXPECT_EQ(greyMismatch, 0);
                break;
            case JPEG_COLOUR:
                EXPECT_EQ(alphaFull, n);
                EXPECT_GT(greyMismatch, 0) << "colour picture without colour";
                break;
            case TGA_GREY:  // white, coverage in alpha
                EXPECT_EQ(greyMismatch, 0);
                EXPECT_EQ(px[0], 255);
                EXPECT_GT(alphaZero, 0);
                break;
            case TGA_ALPHA:
                EXPECT_GT(alphaZero, 0);
                EXPECT_GT(alphaFull, 0);
                break;
            default:
                break;
        }
    }
}

// Alpha of a decoded image at picture row `fromTop` (memory rows are bottom-up).
int AlphaAt(const CSmartPtr<CDIB32>& img, int x, int fromTop) {
    const uint8_t* px = reinterpret_cast<const uint8_t*>(img->GetBits());
    int row = img->GetHeight() - 1 - fromTop;
    return px[(row * img->GetWidth() + x) * 4 + 3];
}

TEST_F(ShippedPack, ForestIsOpaqueAtTheFootAndClearAboveTheCrownsAndTilesSideways) {
    CSmartPtr<CDIB32> img;
    ASSERT_TRUE(TGAResource2DIB32("forest.tga", img));
    for (int x = 0; x < 256; ++x) {
        ASSERT_EQ(AlphaAt(img, x, 0), 0) << "sky above the trees must be clear, column " << x;
        ASSERT_EQ(AlphaAt(img, x, 255), 255) << "the foot of the trees must be solid, column " << x;
    }
    // The tree line continues across the left and right edges.
    int rowsDiffer = 0;
    for (int y = 0; y < 256; ++y) rowsDiffer += std::abs(AlphaAt(img, 0, y) - AlphaAt(img, 255, y)) > 128;
    EXPECT_LT(rowsDiffer, 6);
}

// The apparition's mask darkens the smoke behind it: a thin veil of bone, the
// sockets and nose nearly black, nothing at all along the picture's border (a
// border pixel above zero shows as the straight edge of the square).
TEST_F(ShippedPack, SkullMaskIsAVeilOfBoneWithDarkSocketsAndNoEdge) {
    CSmartPtr<CDIB32> img;
    ASSERT_TRUE(TGAResource2DIB32("scull.tga", img));
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(AlphaAt(img, i, 0), 0) << "top row, column " << i;
        ASSERT_EQ(AlphaAt(img, i, 63), 0) << "bottom row, column " << i;
        ASSERT_EQ(AlphaAt(img, 0, i), 0) << "left column, row " << i;
        ASSERT_EQ(AlphaAt(img, 63, i), 0) << "right column, row " << i;
    }
    const int forehead = AlphaAt(img, 32, 16);
    EXPECT_GT(forehead, 30) << "the bone shows";
    EXPECT_LT(forehead, 160) << "the bone lets the smoke through";
    EXPECT_GT(AlphaAt(img, 24, 33), 220) << "left socket";
    EXPECT_GT(AlphaAt(img, 39, 33), 220) << "right socket";
    EXPECT_GT(AlphaAt(img, 32, 39), 200) << "nose";
    EXPECT_LT(AlphaAt(img, 32, 33), 120) << "bone between the sockets";
    // It is drawn over the bare sky too, before any vapour has risen, so it has
    // no hard edge anywhere, and the mouth (rows 43 to 55) shows its teeth as
    // broad soft blocks, not as a row of thin dark stripes.
    int steepest = 0, mouthSteepest = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 63; ++x) {
            int across = std::abs(AlphaAt(img, x + 1, y) - AlphaAt(img, x, y));
            int down = y < 63 ? std::abs(AlphaAt(img, x, y + 1) - AlphaAt(img, x, y)) : 0;
            steepest = std::max(steepest, std::max(across, down));
            if (y >= 43 && y <= 55) mouthSteepest = std::max(mouthSteepest, across);
        }
    EXPECT_LT(steepest, 110) << "a hard edge";
    EXPECT_LT(mouthSteepest, 45) << "stripes across the mouth";
}

// Decodes one picture with the program's own decoders (TGA first, as the
// texture loader does) and gives its texels' brightness, or for the 8-bit masks
// their alpha, row by row from the top, 0 .. 255.
std::vector<int> Brightness(const char* name, int& size) {
    CSmartPtr<CDIB32> img;
    bool tga = TGAResource2DIB32(name, img);
    if (!tga && !JPGResource2DIB32(name, img)) return {};
    size = img->GetWidth();
    const uint8_t* px = reinterpret_cast<const uint8_t*>(img->GetBits());
    std::vector<int> out;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = px + ((size - 1 - y) * size + x) * 4;
            out.push_back(tga ? p[3] : std::max({p[0], p[1], p[2]}));
        }
    return out;
}

// The effect sprites are drawn whole on camera-facing squares, most of them
// added to the frame: each falls to black inside the circle that fits its
// square, so none shows the square's edge or corners. The bubble is also the
// liquid's sphere map, whose still surface looks up a strip just under the
// top edge: there alone its colour reaches on to the circle.
TEST_F(ShippedPack, EffectSpritesFallToBlackInsideTheirSquare) {
    struct SSprite {
        const char* name;
        double radius;     // share of the half-side beyond which the picture is black
        double topRadius;  // the same in the upper quarter of the picture
    };
    const SSprite SPRITES[] = {
        {"BUBBLE.JPG", 1.0, 1.1}, {"SPARKLE.JPG", 0.85, 0.85}, {"FLARE.JPG", 1.0, 1.0}, {"smoke.tga", 0.95, 0.95}};
    for (const SSprite& s : SPRITES) {
        SCOPED_TRACE(s.name);
        int n = 0;
        std::vector<int> b = Brightness(s.name, n);
        ASSERT_FALSE(b.empty());
        int outside = 0, inside = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
                int v = b[size_t(y * n + x)];
                if (std::sqrt(dx * dx + dy * dy) > (dy < -0.5 ? s.topRadius : s.radius)) outside = std::max(outside, v);
                else inside = std::max(inside, v);
            }
        EXPECT_LE(outside, 16) << "light beyond the sprite's circle";  // a little JPEG ringing
        EXPECT_GE(inside, 64) << "the sprite itself is missing";
    }
}

// The still liquid of the first frames is the bubble picture as a sphere map
// seen by a flat surface: from the eye's heights the disc finds only the
// picture's top rows, its middle at cos(elevation) of the radius up, its left
// and right ends about 0.31 of the radius to either side. Each column of the
// disc shows one texel from its far edge to its near one, so that strip is
// the whole first-frame liquid: painted one colour, it is a flat painted lid.
// Across the strip the liquid is deep at its two sides, glossy between, and
// the candle's glint shows near white.
TEST_F(ShippedPack, StillLiquidStripHasDeepSidesASheenAndAGlint) {
    CSmartPtr<CDIB32> img;
    ASSERT_TRUE(JPGResource2DIB32("BUBBLE.JPG", img));
    const int n = img->GetWidth();
    const uint8_t* px = reinterpret_cast<const uint8_t*>(img->GetBits());
    // rows of the picture from its top, as the first frame's eye (elevation 0.2) finds them
    auto texel = [&](double x, double y) {
        int column = std::clamp(int((x + 1) / 2 * n), 0, n - 1), row = std::clamp(int((y + 1) / 2 * n), 0, n - 1);
        return px + ((n - 1 - row) * n + column) * 4;
    };
    const double y = -std::cos(0.2);
    auto lowest = [&](double x) {
        const uint8_t* p = texel(x, y);
        return int(std::min({p[0], p[1], p[2]}));
    };
    int middle = 0, glint = 0;
    double glintAt = 0;
    for (double x = -0.3; x <= 0.3; x += 1.0 / n) {
        middle = std::max(middle, int(texel(x, y)[1]));
        if (lowest(x) > glint) glint = lowest(x), glintAt = x;
    }
    EXPECT_GE(middle, 200) << "no sheen";
    for (double x : {-0.3, 0.3}) {
        const uint8_t* p = texel(x, y);
        EXPECT_LE(int(p[1]) * 2, middle) << "the liquid's side is not deeper than its sheen at x " << x;
        EXPECT_GE(int(p[1]), 32) << "the liquid's side is black, a hole, at x " << x;
    }
    for (double x : {-0.3, 0.0, 0.3}) {
        const uint8_t* p = texel(x, y);
        EXPECT_GT(p[1], p[0]) << "not the liquid's teal at x " << x;
    }
    // a glint, not a pale wash: near white, and the liquid on both sides of it is not
    EXPECT_GE(glint, 120) << "no near-white glint";
    EXPECT_LT(lowest(glintAt - 0.12) * 2, glint) << "the glint does not stand out";
    EXPECT_LT(lowest(glintAt + 0.12) * 2, glint) << "the glint does not stand out";
}

// The stones, the glass and the steel stand far from the one light, which
// lights them only dimly, and their sphere maps are what they show: painted
// dark, the gems read as lumps and the crystal ball as a black ball. Over the
// map's disc each is light enough to show, has glints that reach near white
// for the facets to flash with, and a coloured stone keeps a deep colour of
// its own rather than a washed-out one.
TEST_F(ShippedPack, StoneGlassAndSteelMapsAreLightWithGlintsAndDeepColour) {
    struct SMap {
        const char* name;
        int medianAtLeast;
        int channel;  // the stone's own colour, -1 for clear glass and steel
    };
    const SMap MAPS[] = {{"blue_e.jpg", 100, 2}, {"red_e.jpg", 100, 0}, {"gray_e.jpg", 130, -1}};
    for (const SMap& m : MAPS) {
        SCOPED_TRACE(m.name);
        CSmartPtr<CDIB32> img;
        ASSERT_TRUE(JPGResource2DIB32(m.name, img));
        const int n = img->GetWidth();
        const uint8_t* px = reinterpret_cast<const uint8_t*>(img->GetBits());
        std::vector<int> bright;
        double sum[3] = {0, 0, 0};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
                if (dx * dx + dy * dy >= 1) continue;
                const uint8_t* p = px + (y * n + x) * 4;
                bright.push_back(std::max({p[0], p[1], p[2]}));
                for (int c = 0; c < 3; ++c) sum[c] += p[c];
            }
        std::sort(bright.begin(), bright.end());
        EXPECT_GE(bright[bright.size() / 2], m.medianAtLeast) << "too dark to show in the dim light";
        EXPECT_GE(bright[bright.size() * 99 / 100], 240) << "no glints";
        for (int c = 0; c < 3; ++c) {
            if (m.channel < 0 || c == m.channel) continue;
            EXPECT_GT(sum[m.channel], 1.5 * sum[c]) << "the colour is washed out";
        }
    }
}

// The cauldron's belly never faces the light, which hangs over its mouth,
// so it shows its sphere map at the room's dim ambient level: a map painted
// light with the lit desk's warmth and rust below reads as a muddy brown
// blob. Iron at night is a near-black, neutral body whose sheen runs out to
// a crisp pale rim, with the candle's warm highlight on the right of the
// band the shoulder mirrors where it turns to the light, and the cool sky
// on the left of it.
TEST_F(ShippedPack, CauldronIronIsDarkWithAPaleRimAndTheCandleWarmOnItsSide) {
    CSmartPtr<CDIB32> img;
    ASSERT_TRUE(JPGResource2DIB32("yell_e.jpg", img));
    const int n = img->GetWidth();
    const uint8_t* px = reinterpret_cast<const uint8_t*>(img->GetBits());
    struct SRegion {
        std::vector<int> bright;
        double sum[3] = {0, 0, 0};
        void Add(const uint8_t* p) {
            bright.push_back(std::max({p[0], p[1], p[2]}));
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
        int Median() {
            std::sort(bright.begin(), bright.end());
            return bright.empty() ? -1 : bright[bright.size() / 2];
        }
    };
    SRegion body, rim, warmSide, coolSide;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            // x right, y up over the map's disc; memory rows run bottom-up
            const double x = (col + 0.5) / n * 2 - 1, y = (row + 0.5) / n * 2 - 1, r = std::sqrt(x * x + y * y);
            const uint8_t* p = px + (row * n + col) * 4;
            if (r < 0.6 && y < 0.2) body.Add(p);
            if (r > 0.92 && r < 0.98) rim.Add(p);
            if (y > 0.5 && y < 0.75 && std::fabs(x) > 0.25 && std::fabs(x) < 0.6) (x > 0 ? warmSide : coolSide).Add(p);
        }
    EXPECT_LE(body.Median(), 70) << "the body is not dark iron";
    EXPECT_LT(body.sum[0], 1.15 * body.sum[2]) << "the body is brown";
    EXPECT_GE(rim.Median(), 190) << "no crisp pale rim round the outline";
    EXPECT_GT(warmSide.sum[0], 1.4 * warmSide.sum[2]) << "the candle's side is not warm";
    EXPECT_GT(coolSide.sum[2], coolSide.sum[0]) << "the sky's side is not cool";
    EXPECT_GE(warmSide.Median(), 2 * body.Median()) << "no highlight on the candle's side";
}

// The flame's glow is added to the frame faintly. Where its hue shifts
// against its brightness (a core run to white, a ring run to yellow where red
// reached full) the frame shows grey-blue and olive-green rings round the
// flame. So no channel reaches full, the glow is warm throughout, and its hue
// follows its brightness: the brighter, the whiter, from a warm edge to a
// near-white heart, the hottest part of a flame, and the pixels of one
// brightness keep near one hue.
TEST_F(ShippedPack, FlareHueFollowsItsBrightnessFromWarmEdgeToWhiteHeart) {
    CSmartPtr<CDIB32> img;
    ASSERT_TRUE(JPGResource2DIB32("flare.jpg", img));
    const uint8_t* px = reinterpret_cast<const uint8_t*>(img->GetBits());
    const int n = img->GetWidth() * img->GetHeight();
    // Brightness classes by red, 16 levels wide, from 64 up (below it, on the
    // faint rim, JPEG rounding moves the ratios most).
    const int BANDS = 12;
    std::vector<double> green[BANDS], blue[BANDS];
    int top = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = px + i * 4;
        top = std::max({top, int(p[0]), int(p[1]), int(p[2])});
        if (p[0] < 64) continue;
        int k = std::min(BANDS - 1, (p[0] - 64) / 16);
        green[k].push_back(double(p[1]) / p[0]);
        blue[k].push_back(double(p[2]) / p[0]);
    }
    EXPECT_LT(top, 255) << "a channel runs full and the hue shifts there";
    auto at = [](const std::vector<double>& v, double share) { return v[size_t(share * (v.size() - 1))]; };
    double lowGreen = 1, highGreen = 0, highBlue = 0, lastGreen = 0, lastBlue = 0;
    for (int k = 0; k < BANDS; ++k) {
        if (green[k].size() < 10) continue;
        SCOPED_TRACE("red from " + std::to_string(64 + 16 * k));
        std::sort(green[k].begin(), green[k].end());
        std::sort(blue[k].begin(), blue[k].end());
        // JPEG keeps colour at half the resolution, so along the flame's crisp
        // outline a pixel takes some of its neighbours' hue: a class's spread
        // allows for that, not for a ring of a hue of its own
        EXPECT_LT(at(green[k], 0.95) - at(green[k], 0.05), 0.3) << "green drifts against red at one brightness";
        EXPECT_LT(at(blue[k], 0.95) - at(blue[k], 0.05), 0.3) << "blue drifts against red at one brightness";
        double g = at(green[k], 0.5), b = at(blue[k], 0.5);
        EXPECT_GE(g, lastGreen - 0.03) << "a brighter part is less white";
        EXPECT_GE(b, lastBlue - 0.03) << "a brighter part is less white";
        lastGreen = g;
        lastBlue = b;
        lowGreen = std::min(lowGreen, at(green[k], 0.05));
        highGreen = std::max(highGreen, g);
        highBlue = std::max(highBlue, at(blue[k], 0.95));
    }
    EXPECT_GT(lowGreen, 0.45) << "the edge is not candle light but red";
    EXPECT_LT(highBlue, 0.8) << "not warm";
    EXPECT_GT(highGreen, 0.85) << "no near-white heart";
    EXPECT_GE(green[BANDS - 1].size(), 20u) << "the heart is not at full strength";
}

// The sky's clouds are drawn twice, the second layer added over the first,
// both multiplied by the horizon's full colours: banks of cloud with dim gaps
// between them, low enough throughout that the sky stays behind the
// candle-lit desk, and no black anywhere: where two black gaps cross, the
// sky shows a hole like a stain of dirt.
TEST_F(ShippedPack, SkyIsCloudBanksWithDimGapsAndStaysLow) {
    int n = 0;
    std::vector<int> b = Brightness("fog.jpg", n);
    ASSERT_FALSE(b.empty());
    long sum = 0;
    int top = 0, bottom = 255, dim = 0, cloud = 0;
    for (int v : b) {
        sum += v;
        top = std::max(top, v);
        bottom = std::min(bottom, v);
        dim += v <= 40;
        cloud += v >= 80;
    }
    const double count = double(b.size());
    EXPECT_LE(top, 150) << "two layers of it would outshine the desk";
    EXPECT_LE(sum / count, 64) << "too bright on the whole";
    EXPECT_GE(bottom, 16) << "black holes in the sky";
    EXPECT_GE(dim / count, 0.2) << "no gaps between the clouds";
    EXPECT_GE(cloud / count, 0.15) << "no cloud banks";
}

// Both sky layers repeat the picture across the sky and magnify it many times
// at the low views: it must wrap without a seam, and its clouds need edges
// that stay crisp when magnified (a blur of soft noise reads as smoke, not as
// clouds): many texels differ clearly from one two texels away.
TEST_F(ShippedPack, SkyTilesWithoutASeamAndItsCloudsHaveCrispEdges) {
    int n = 0;
    std::vector<int> b = Brightness("fog.jpg", n);
    ASSERT_FALSE(b.empty());
    auto at = [&](int x, int y) { return b[size_t(((y + n) % n) * n + (x + n) % n)]; };
    double inner = 0, acrossSeam = 0, downSeam = 0;
    int steep = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (x + 1 < n) inner += std::abs(at(x + 1, y) - at(x, y));
            steep += std::max(std::abs(at(x + 2, y) - at(x, y)), std::abs(at(x, y + 2) - at(x, y))) >= 24;
        }
    for (int i = 0; i < n; ++i) {
        acrossSeam += std::abs(at(0, i) - at(n - 1, i));
        downSeam += std::abs(at(i, 0) - at(i, n - 1));
    }
    inner /= double(n) * (n - 1);
    EXPECT_LE(acrossSeam / n, inner * 1.5 + 1) << "a seam where the picture repeats sideways";
    EXPECT_LE(downSeam / n, inner * 1.5 + 1) << "a seam where the picture repeats downwards";
    EXPECT_GE(steep / double(n * n), 0.08) << "soft clouds without edges";
}

// Coverage inside one font cell: code c at row c / 16 from the top, column c % 16.
struct SCellInk {
    int total = 0, top = 0, bottom = 0;
};
SCellInk CellInk(const CSmartPtr<CDIB32>& font, int c) {
    SCellInk ink;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int a = AlphaAt(font, (c % 16) * 16 + x, (c / 16) * 16 + y);
            ink.total += a;
            (y < 8 ? ink.top : ink.bottom) += a;
        }
    return ink;
}

TEST_F(ShippedPack, FontHasEveryPrintableGlyphInItsCellUprightAndNothingElse) {
    CSmartPtr<CDIB32> font;
    ASSERT_TRUE(TGAResource2DIB32("texture/font.tga", font));
    for (int c = 0; c < 256; ++c) {
        SCellInk ink = CellInk(font, c);
        if (c > 32 && c < 127) {
            EXPECT_GT(ink.total, 255 * 3) << "glyph " << c << " missing";
        } else {
            EXPECT_EQ(ink.total, 0) << "cell " << c << " must be empty";
        }
    }
    // Stored bottom row first: after decoding, "^" is at the top of its cell
    // and "_" at the bottom, and "." sits low.
    EXPECT_GT(CellInk(font, '^').top, 4 * CellInk(font, '^').bottom);
    EXPECT_GT(CellInk(font, '_').bottom, 4 * CellInk(font, '_').top);
    EXPECT_GT(CellInk(font, '.').bottom, 4 * CellInk(font, '.').top);
    // Different letters have different shapes.
    EXPECT_NE(CellInk(font, 'O').total, CellInk(font, 'I').total);
}

struct SSound {
    const char* name;
    int rate;
    double minSeconds, maxSeconds;
};
const SSound SOUNDS[] = {{"_loop.wav", 11025, 6, 10},
                         {"_bird1.wav", 8000, 0.3, 3},
                         {"_bird3.wav", 8000, 0.3, 3},
                         {"_th1.wav", 8000, 2, 8},
                         {"_th2.wav", 8000, 2, 8}};

TEST_F(ShippedPack, EverySoundIsACanonicalEightBitMonoPcmWave) {
    for (const SSound& s : SOUNDS) {
        SCOPED_TRACE(s.name);
        const uint8_t* d = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(GetPackResource(s.name, &d, &size));
        ASSERT_GE(size, 44u);
        EXPECT_EQ(std::memcmp(d, "RIFF", 4), 0);
        EXPECT_EQ(Le32(d + 4), size - 8);
        EXPECT_EQ(std::memcmp(d + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(Le32(d + 16), 16u);
        EXPECT_EQ(d[20] | (d[21] << 8), 1) << "PCM";
        EXPECT_EQ(d[22] | (d[23] << 8), 1) << "mono";
        EXPECT_EQ(Le32(d + 24), uint32_t(s.rate));
        EXPECT_EQ(Le32(d + 28), uint32_t(s.rate)) << "bytes per second";
        EXPECT_EQ(d[32] | (d[33] << 8), 1) << "block align";
        EXPECT_EQ(d[34] | (d[35] << 8), 8);
        EXPECT_EQ(std::memcmp(d + 36, "data", 4), 0);
        EXPECT_EQ(Le32(d + 40) + 44, size);
        // And the program's reader takes it.
        SWaveData wave;
        ASSERT_EQ(wave.ReadFromPack(s.name), 1);
        EXPECT_EQ(wave.channels, 1);
        EXPECT_EQ(wave.bitsPerSample, 8);
        EXPECT_EQ(wave.samplesPerSec, s.rate);
        double seconds = double(wave.sampleCount) / s.rate;
        EXPECT_GE(seconds, s.minSeconds);
        EXPECT_LE(seconds, s.maxSeconds);
    }
}

int MaxStep(const std::vector<uint8_t>& v) {
    int m = 0;
    for (size_t i = 1; i < v.size(); ++i) m = std::max(m, std::abs(int(v[i]) - int(v[i - 1])));
    return m;
}

TEST_F(ShippedPack, SoundsAreAudibleDistinctAndStartAndEndWithoutClicks) {
    std::vector<std::vector<uint8_t>> data;
    for (const SSound& s : SOUNDS) {
        SWaveData w;
        ASSERT_EQ(w.ReadFromPack(s.name), 1);
        int lo = 255, hi = 0;
        for (uint8_t v : w.data) lo = std::min(lo, int(v)), hi = std::max(hi, int(v));
        EXPECT_GT(hi - lo, 100) << s.name << " is (nearly) silent";
        data.push_back(w.data);
    }
    EXPECT_NE(data[1], data[2]) << "two different bird calls";
    EXPECT_NE(data[3], data[4]) << "two different thunder rolls";
    // The loop's last sample runs on into its first no harder than it moves inside.
    const std::vector<uint8_t>& loop = data[0];
    int seam = std::abs(int(loop.back()) - int(loop.front()));
    EXPECT_LE(seam, MaxStep(loop));
    EXPECT_LE(seam, 24);
    // One-shot sounds begin and end at rest.
    for (size_t i = 1; i < data.size(); ++i) {
        EXPECT_NEAR(data[i].front(), 128, 3) << SOUNDS[i].name;
        EXPECT_NEAR(data[i].back(), 128, 3) << SOUNDS[i].name;
    }
}


// The desk sinks into the night at its edges as a solid board: no line of
// light along any of the wood picture's four borders (which the desk's sides
// show too), the outermost texels no brighter than those a little inside.
TEST_F(ShippedPack, DeskWoodDimsToItsEdgesWithNoLitLine) {
    CSmartPtr<CDIB32> wood;
    ASSERT_TRUE(JPGResource2DIB32("oldwood.jpg", wood));
    const int n = wood->GetWidth();
    const uint8_t* px = reinterpret_cast<const uint8_t*>(wood->GetBits());
    // Mean brightness of the band `from` .. `to` texels in from one side.
    auto band = [&](int side, int from, int to) {
        long sum = 0, count = 0;
        for (int d = from; d < to; ++d)
            for (int i = 8; i < n - 8; ++i) {
                int x = side == 0 ? d : side == 1 ? n - 1 - d : i;
                int y = side == 2 ? d : side == 3 ? n - 1 - d : i;
                const uint8_t* p = px + (y * n + x) * 4;
                sum += p[0] + p[1] + p[2];
                ++count;
            }
        return double(sum) / double(count);
    };
    const char* sides[] = {"left", "right", "bottom row", "top row"};
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(sides[side]);
        double edge = band(side, 0, 4), inside = band(side, 4, 12), middle = band(side, 48, 56);
        EXPECT_LE(edge, inside) << "a lit line along the edge";
        EXPECT_LT(inside, middle) << "the wood darkens towards the edge";
    }
}

// The page picture's top half is the open book's two written pages; its
// bottom half is the page edges of every closed book, and the strip along the
// right page's outer margin is the rolled scrolls' plain outside. The writing
// keeps to its pages: no ink on the page edges or that strip, while each page
// holds plenty of it.
TEST_F(ShippedPack, PageWritingStaysOffThePageEdgesAndTheScrollsOutside) {
    int n = 0;
    std::vector<int> b = Brightness("book_i.jpg", n);
    ASSERT_EQ(n, 256);
    const int ink = 90;  // the brown-black ink is well under this, paper and edges well over
    auto darkest = [&](int x0, int x1, int y0, int y1) {
        int m = 255;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) m = std::min(m, b[size_t(y * n + x)]);
        return m;
    };
    auto inked = [&](int x0, int x1, int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += b[size_t(y * n + x)] < ink;
        return double(count) / ((x1 - x0) * (y1 - y0));
    };
    EXPECT_GT(darkest(0, n, n / 2 + 2, n), ink + 10) << "ink on the page edges";
    EXPECT_GT(darkest(int(0.965 * n), int(0.995 * n), int(0.05 * n), int(0.45 * n)), ink + 10) << "ink on the scrolls' outside";
    EXPECT_GT(inked(8, n / 2 - 8, 8, n / 2 - 8), 0.04) << "the left page is nearly blank";
    EXPECT_GT(inked(n / 2 + 8, n - 8, 8, n / 2 - 8), 0.03) << "the right page is nearly blank";
}

// The skull's picture ends on its right in the colour of the cavity walls:
// the sockets, the nose and the mouth are a warm deep brown, dark enough to
// read as hollows but not black, which reads as goggles; the teeth's white
// sits alone in the top right corner.
TEST_F(ShippedPack, SkullCavitiesAreWarmDeepBrownAndTheTeethWhite) {
    CSmartPtr<CDIB32> img;
    ASSERT_TRUE(JPGResource2DIB32("skull.jpg", img));
    const int n = img->GetWidth();
    const uint8_t* px = reinterpret_cast<const uint8_t*>(img->GetBits());
    auto at = [&](int x, int fromTop) { return px + ((n - 1 - fromTop) * n + x) * 4; };
    const int wall = int(0.97 * n);
    for (int y = n / 8; y < n; ++y) {
        SCOPED_TRACE(testing::Message() << "row " << y << " from the top");
        const uint8_t* p = at(wall, y);
        EXPECT_GT(p[0], p[1]) << "warm";
        EXPECT_GT(p[1], p[2]) << "brown, not grey or purple";
        EXPECT_GE(p[0], 42) << "near black";
        EXPECT_LE(p[0], 90) << "too pale for a hollow";
    }
    for (int y = 1; y < int(0.05 * n); ++y) {
        const uint8_t* p = at(int(0.95 * n), y);
        EXPECT_GT(std::min({p[0], p[1], p[2]}), 190) << "the teeth, row " << y;
    }
}

}  // namespace

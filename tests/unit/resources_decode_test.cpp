// TGA and JPEG pack entries decoded into CDIB32.
#include <gtest/gtest.h>

#include "resources/image_decode.h"
#include "tests/unit/file_fixtures.h"

namespace {

// Feeds TGA and JPEG byte streams built in memory to the two decoders and checks return values,
// picture sizes, pixel values and row order. A test stores its bytes under a name in the global
// pack, then passes that name and an image holder to TGAResource2DIB32 or JPGResource2DIB32. The
// pack is shared by the tests, so the fixture clears it before and after each one, and loops that
// reuse a name clear it between rounds. Px and At fix the pixel format and row order that the
// expectations rely on.
class DecodeTest : public ::testing::Test {
protected:
    void SetUp() override { GetGlobalPack().Clear(); }
    void TearDown() override { GetGlobalPack().Clear(); }
};

// Red goes in the low byte and alpha in the high one: Px(1, 2, 3, 255) is 0xFF030201. Widening
// before the shift keeps an alpha of 128 or more out of the sign bit of an int.
uint32_t Px(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

// Memory pixel (x, y) with y = 0 the bottom memory row.
uint32_t At(const CSmartPtr<CDIB32>& image, int x, int y) {
    // There is no range check, so callers must keep x and y inside the image. At width 24, (3, 15)
    // reads index 15 * 24 + 3 = 363.
    return image->GetBits()[size_t(y) * size_t(image->GetWidth()) + size_t(x)];
}

struct STgaCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* label;
    int depth;
    // The body contains a colour map only when this is set and the depth is 8; at 32 bits the flag
    // is set over plain pixels, which must still decode directly.
    int colourMap;
    int idLength;
};

// 8 x 8 pictures where stored pixel k has a value derived from k; the expected memory
// pixel k is computed per depth.
class TgaDepthTest : public DecodeTest, public ::testing::WithParamInterface<STgaCase> {};

TEST_P(TgaDepthTest, StoredPixelKBecomesMemoryPixelK) {
    const STgaCase& tc = GetParam();
    const int w = 8, h = 8, n = w * h;
    std::vector<uint8_t> body;
    std::vector<uint32_t> expected(n);
    // The 768 map bytes must precede the 64 pixel indices, the order in which a TGA stores them.
    if (tc.depth == 8 && tc.colourMap) {
        for (int i = 0; i < 256; ++i) {  // entry i: B = i, G = 255 - i, R = i / 2
            body.push_back(uint8_t(i));
            body.push_back(uint8_t(255 - i));
            body.push_back(uint8_t(i / 2));
        }
        for (int k = 0; k < n; ++k) {
            // Multiplying by 7 keeps the index different from k except at 0, and the mask wraps
            // it: k = 40 gives 280 & 0xFF = 24.
            int index = (k * 7) & 0xFF;
            body.push_back(uint8_t(index));
            expected[k] = Px(uint8_t(index / 2), uint8_t(255 - index), uint8_t(index), 255);
        }
    } else {
        for (int k = 0; k < n; ++k) {
            // All four stay within a byte for k up to 63, and red never equals blue, so swapping
            // those two shows at every pixel. For k = 10 they are B 10, G 30, R 190, A 40.
            uint8_t b = uint8_t(k), g = uint8_t(k * 3), r = uint8_t(200 - k), a = uint8_t(k * 4);
            if (tc.depth == 8) {
                body.push_back(uint8_t(k * 4));
                // Grey without a map is expected as white, with the stored byte used as alpha.
                expected[k] = Px(255, 255, 255, uint8_t(k * 4));
            } else if (tc.depth == 24) {
                body.insert(body.end(), {b, g, r});
                expected[k] = Px(r, g, b, 255);
            } else {
                body.insert(body.end(), {b, g, r, a});
                expected[k] = Px(r, g, b, a);
            }
        }
    }
    // Stored in lower case and requested in upper case, so the decoder's lookup has to ignore
    // case.
    AddPackEntry("pic.tga", MakeTGA(tc.depth, tc.colourMap, w, h, body, tc.idLength));
    CSmartPtr<CDIB32> image;
    ASSERT_TRUE(TGAResource2DIB32("PIC.TGA", image));
    ASSERT_FALSE(image.IsEmpty());
    ASSERT_EQ(image->GetWidth(), w);
    ASSERT_EQ(image->GetHeight(), h);
    for (int k = 0; k < n; ++k) ASSERT_EQ(image->GetBits()[k], expected[k]) << "pixel " << k;
    // The first stored row is the bottom memory row, as a bottom-up TGA is meant to be.
    EXPECT_EQ(At(image, 0, 0), expected[0]);
    // Index 64 - 8 = 56 is the first pixel of the last stored row, which belongs in the top memory
    // row.
    EXPECT_EQ(At(image, 0, h - 1), expected[size_t(n - w)]);
}

INSTANTIATE_TEST_SUITE_P(Depths, TgaDepthTest,
                         ::testing::Values(STgaCase{"grey8", 8, 0, 0}, STgaCase{"mapped8", 8, 1, 0},
                                           STgaCase{"bgr24", 24, 0, 0}, STgaCase{"bgra32", 32, 0, 0},
                                           STgaCase{"bgr24_id", 24, 0, 9},
                                           STgaCase{"bgra32_cmap_flag", 32, 1, 3}),
                         [](const ::testing::TestParamInfo<STgaCase>& i) { return i.param.label; });

TEST_F(DecodeTest, TgaDeclinesOtherDepthsWithoutCreatingAnImage) {
    for (int depth : {0, 1, 15, 16, 48}) {
        GetGlobalPack().Clear();
        // Six bytes per pixel is enough even for depth 48, so the refusal comes from the depth and
        // not from a short entry.
        AddPackEntry("d.tga", MakeTGA(depth, 0, 8, 8, std::vector<uint8_t>(8 * 8 * 6, 0x11)));
        CSmartPtr<CDIB32> image;
        EXPECT_FALSE(TGAResource2DIB32("d.tga", image)) << depth;
        EXPECT_TRUE(image.IsEmpty()) << depth;
    }
}

TEST_F(DecodeTest, AbsentNameIsFalseForBothDecoders) {
    CSmartPtr<CDIB32> image;
    EXPECT_FALSE(TGAResource2DIB32("missing.tga", image));
    EXPECT_FALSE(JPGResource2DIB32("missing.jpg", image));
    EXPECT_TRUE(image.IsEmpty());
}

// Entries cut short anywhere the header points: each must be declined, one byte more
// must decode. The pack holds an exact-size copy, so a read past it is an ASan error.
TEST_F(DecodeTest, TgaRejectsEntriesShorterThanTheHeaderPromises) {
    struct SCut {
        const char* what;
        std::vector<uint8_t> full;
    };
    std::vector<uint8_t> grey(16 * 8, 0x40), mapped(768 + 8 * 8, 0x01), bgra(8 * 8 * 4, 0x22);
    // Each entry makes a different part the last one needed. The 0 x 0 picture has no pixels, so
    // only its 40 ID bytes can be missing.
    const SCut cuts[] = {
        {"grey pixels", MakeTGA(8, 0, 16, 8, grey)},
        {"mapped pixels and colour map", MakeTGA(8, 1, 8, 8, mapped)},
        {"32-bit pixels", MakeTGA(32, 0, 8, 8, bgra)},
        {"ID field", MakeTGA(24, 0, 0, 0, {}, 40)},
    };
    for (const SCut& cut : cuts) {
        // 17 is one byte short of the 18-byte TGA header, 18 is the header alone, 28 ends inside
        // what follows it, and the last length lacks a single byte.
        const size_t lengths[] = {0, 1, 17, 18, 18 + 10, cut.full.size() - 1};
        for (size_t length : lengths) {
            // A length that reaches the full size is no cut, and a larger one would run the copy
            // below past the end of the vector.
            if (length >= cut.full.size()) continue;
            GetGlobalPack().Clear();
            AddPackEntry("cut.tga", std::vector<uint8_t>(cut.full.begin(), cut.full.begin() + length));
            CSmartPtr<CDIB32> image;
            EXPECT_FALSE(TGAResource2DIB32("cut.tga", image)) << cut.what << " at " << length;
        }
        GetGlobalPack().Clear();
        AddPackEntry("cut.tga", cut.full);
        CSmartPtr<CDIB32> image;
        EXPECT_TRUE(TGAResource2DIB32("cut.tga", image)) << cut.what << " complete";
    }
}

TEST_F(DecodeTest, TinyPicturesGetAnEightByEightImage) {
    AddPackEntry("tiny.tga", MakeTGA(24, 0, 2, 3, std::vector<uint8_t>(2 * 3 * 3, 0x80)));
    CSmartPtr<CDIB32> image;
    ASSERT_TRUE(TGAResource2DIB32("tiny.tga", image));
    EXPECT_EQ(image->GetWidth(), 8);
    EXPECT_EQ(image->GetHeight(), 8);
    // Stored pixels are laid down consecutively without regard to the wider image rows. The 2 x 3
    // picture therefore fills indices 0 to 5, and index 6 is the first one left at zero.
    EXPECT_EQ(image->GetBits()[5], Px(0x80, 0x80, 0x80, 255));
    EXPECT_EQ(image->GetBits()[6], 0u);  // beyond the picture: zero-filled pixel memory
}

TEST_F(DecodeTest, DecodeReplacesWhatTheHolderHeld) {
    AddPackEntry("a.tga", MakeTGA(8, 0, 8, 8, std::vector<uint8_t>(64, 1)));
    AddPackEntry("b.tga", MakeTGA(8, 0, 16, 8, std::vector<uint8_t>(128, 2)));
    CSmartPtr<CDIB32> image;
    ASSERT_TRUE(TGAResource2DIB32("a.tga", image));
    // The second reference keeps the first image alive, so its address cannot be reused and the
    // pointer comparison below means something.
    CSmartPtr<CDIB32> keep = image;
    ASSERT_TRUE(TGAResource2DIB32("b.tga", image));
    EXPECT_NE(keep.Get(), image.Get());
    EXPECT_EQ(keep->GetWidth(), 8);
    EXPECT_EQ(image->GetWidth(), 16);
}

// Top half (rows 0..7 as encoded) light, bottom half dark: blocks of 8 keep JPEG exact enough.
std::vector<uint8_t> HalfAndHalf(int components, int width = 16, int height = 16) {
    // The callback's y counts from the top scanline, and height / 2 puts the edge at 8 for the
    // default height of 16.
    return EncodeJPEG(width, height, components, [&](int, int y, uint8_t* out) {
        bool top = y < height / 2;
        if (components == 1) {
            out[0] = top ? 230 : 20;
        } else {
            out[0] = top ? 250 : 10;   // red on top
            out[1] = 10;
            out[2] = top ? 10 : 250;   // blue below
        }
    });
}

// Both ends are inclusive, since JPEG is lossy: 230 with the default tolerance accepts 224 to 236.
bool Near(int value, int want, int tolerance = 6) { return value >= want - tolerance && value <= want + tolerance; }

TEST_F(DecodeTest, GreyJpegTopScanlineLandsInLastMemoryRow) {
    AddPackEntry("grey.jpg", HalfAndHalf(1));
    CSmartPtr<CDIB32> image;
    ASSERT_TRUE(JPGResource2DIB32("GREY.jpg", image));
    ASSERT_EQ(image->GetWidth(), 16);
    ASSERT_EQ(image->GetHeight(), 16);
    // The outermost rows lie far from the light-dark edge, where compression errors would be
    // largest.
    for (int y : {0, 15}) {
        for (int x : {0, 7, 15}) {
            uint32_t p = At(image, x, y);
            int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
            EXPECT_EQ(r, g);
            EXPECT_EQ(g, b);
            EXPECT_TRUE(Near(r, y == 15 ? 230 : 20)) << "row " << y << " value " << r;
        }
    }
}

TEST_F(DecodeTest, ColourJpegIsRgbWithOpaqueAlphaAndUpright) {
    // Unequal width and height expose a decoder that mixes them up.
    AddPackEntry("colour.jpg", HalfAndHalf(3, 24, 16));
    CSmartPtr<CDIB32> image;
    ASSERT_TRUE(JPGResource2DIB32("colour.jpg", image));
    ASSERT_EQ(image->GetWidth(), 24);
    ASSERT_EQ(image->GetHeight(), 16);
    for (int k = 0; k < 24 * 16; ++k) ASSERT_EQ(image->GetBits()[k] >> 24, 255u) << k;
    uint32_t top = At(image, 3, 15), bottom = At(image, 20, 0);
    // The tolerance is doubled because colour also goes through a conversion to and from luminance
    // and chrominance.
    EXPECT_TRUE(Near(top & 0xFF, 250, 12) && Near((top >> 16) & 0xFF, 10, 12)) << std::hex << top;
    EXPECT_TRUE(Near(bottom & 0xFF, 10, 12) && Near((bottom >> 16) & 0xFF, 250, 12)) << std::hex << bottom;
}

TEST_F(DecodeTest, JpegErrorsGiveFalse) {
    std::vector<uint8_t> good = HalfAndHalf(3);
    std::vector<uint8_t> notJpeg(200, 0x37);
    // A Huffman table whose code counts add up to more codes than can exist.
    std::vector<uint8_t> badHuffman = good;
    for (size_t i = 0; i + 21 < badHuffman.size(); ++i) {
        if (badHuffman[i] == 0xFF && badHuffman[i + 1] == 0xC4) {
            // The 16 code counts follow the marker, two length bytes and the table id, so they
            // occupy offsets 5 to 20. At 255 each they claim 4080 codes. Without a matching marker
            // the copy would stay valid and its case would fail.
            for (size_t k = 5; k < 21; ++k) badHuffman[i + k] = 0xFF;
            break;
        }
    }
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 20);
    std::vector<uint8_t> justSoi(good.begin(), good.begin() + 2);
    // 16-bit precision tables are not something a baseline decoder accepts.
    std::vector<uint8_t> badFrame = good;
    for (size_t i = 0; i + 4 < badFrame.size(); ++i) {
        if (badFrame[i] == 0xFF && badFrame[i + 1] == 0xC0) {
            // Precision follows the two marker bytes and two length bytes of the frame header.
            badFrame[i + 4] = 3;  // sample precision 3 bits
            break;
        }
    }
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"not a JPEG", notJpeg}, {"bad Huffman table", badHuffman}, {"cut in the header", headerOnly},
        {"only SOI", justSoi},   {"bad precision", badFrame}, {"empty", {}},
    };
    for (const auto& c : cases) {
        GetGlobalPack().Clear();
        AddPackEntry("bad.jpg", c.second);
        CSmartPtr<CDIB32> image;
        EXPECT_FALSE(JPGResource2DIB32("bad.jpg", image)) << c.first;
    }
}

// A stream cut inside the scan data runs into the end-of-image marker the source
// supplies: libjpeg warns and finishes the picture, never reading past the entry.
TEST_F(DecodeTest, JpegCutInsideTheScanStaysInsideTheEntry) {
    // Coordinates up to 63 times 4 stay within a byte, and the busy pattern gives the scan enough
    // data to be cut at several places.
    std::vector<uint8_t> good = EncodeJPEG(64, 64, 3, [](int x, int y, uint8_t* o) {
        o[0] = uint8_t(x * 4);
        o[1] = uint8_t(y * 4);
        o[2] = uint8_t((x ^ y) * 4);
    }, 90);
    size_t scan = 0;
    for (size_t i = 0; i + 1 < good.size(); ++i) {
        if (good[i] == 0xFF && good[i + 1] == 0xDA) {
            scan = i;
            break;
        }
    }
    ASSERT_GT(scan, 0u);
    const size_t scanBytes = good.size() - scan;
    // The cuts drop the end marker, half the scan, and nearly all of it. A three-component scan
    // header takes 14 bytes with its marker, so the last cut leaves six bytes of coded data.
    for (size_t keep : {good.size() - 2, scan + scanBytes / 2, scan + 20}) {
        GetGlobalPack().Clear();
        AddPackEntry("cut.jpg", std::vector<uint8_t>(good.begin(), good.begin() + long(keep)));
        CSmartPtr<CDIB32> image;
        // A damaged but finished picture counts as success, with its size taken from the intact
        // header.
        EXPECT_TRUE(JPGResource2DIB32("cut.jpg", image)) << keep;
        ASSERT_FALSE(image.IsEmpty());
        EXPECT_EQ(image->GetWidth(), 64);
    }
}

TEST_F(DecodeTest, HugeJpegDimensionsFailForWantOfPixelMemory) {
    // A valid 16 x 16 picture whose frame header claims 60000 x 60000.
    std::vector<uint8_t> jpeg = HalfAndHalf(1);
    bool patched = false;
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // The frame header stores height and then width, high byte first, and 0xEA60 is 60000.
            // At four bytes per pixel that asks for 14.4 billion bytes.
            jpeg[i + 5] = 0xEA;
            jpeg[i + 6] = 0x60;
            jpeg[i + 7] = 0xEA;
            jpeg[i + 8] = 0x60;
            patched = true;
            break;
        }
    }
    // If the marker were not found, the unpatched picture would simply decode and the test would
    // say nothing about size.
    ASSERT_TRUE(patched);
    AddPackEntry("huge.jpg", jpeg);
    CSmartPtr<CDIB32> image;
    EXPECT_FALSE(JPGResource2DIB32("huge.jpg", image));
}

}  // namespace

/*
 * Turns a bitmap linked into the program into top-down RGB pixels and resamples such images to a
 * wanted size. LoadPreviewPicture measures the bytes between two linker symbols and hands them to
 * DecodeBmp24, which checks the header against that length before it reads a pixel. ScaleImage is
 * a separate step on the decoded result, and nothing is kept between calls.
 */
#include "platform/x11/preview_picture.h"

#include "base/little_endian.h"

extern "C" {
// Weak, so a program that defines neither symbol still links and sees null addresses.
extern const uint8_t zenthor_preview_start[] __attribute__((weak));
extern const uint8_t zenthor_preview_end[] __attribute__((weak));
}

namespace {
constexpr int MAX_SIDE = 16384;
}  // namespace

bool DecodeBmp24(const uint8_t* data, size_t size, SRgbImage* image) {
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t offset = ReadLE32(data + 10);
    const uint32_t infoSize = ReadLE32(data + 14);
    const int32_t width = static_cast<int32_t>(ReadLE32(data + 18));
    const int32_t rawHeight = static_cast<int32_t>(ReadLE32(data + 22));
    if (infoSize < 40 || ReadLE16(data + 26) != 1 || ReadLE16(data + 28) != 24 || ReadLE32(data + 30) != 0) return false;
    // The lower bound also keeps the negation below from overflowing on the smallest int32_t.
    if (width <= 0 || width > MAX_SIDE || rawHeight == 0 || rawHeight < -MAX_SIDE || rawHeight > MAX_SIDE) return false;
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, stored as 16.
    const uint64_t stride = (static_cast<uint64_t>(width) * 3 + 3) & ~static_cast<uint64_t>(3);
    // The offset is compared with size first, so the subtraction cannot wrap. Up to here a failure
    // leaves *image untouched.
    if (offset < 14 + infoSize || offset > size || stride * static_cast<uint64_t>(height) > size - offset) return false;
    image->width = width;
    image->height = height;
    image->rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data + offset + stride * static_cast<uint64_t>(bottomUp ? height - 1 - y : y);
        uint8_t* out = &image->rgb[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            // BMP stores blue first, so the outer channels swap.
            out[x * 3 + 0] = row[x * 3 + 2];
            out[x * 3 + 1] = row[x * 3 + 1];
            out[x * 3 + 2] = row[x * 3 + 0];
        }
    }
    return true;
}

SRgbImage ScaleImage(const SRgbImage& source, int width, int height) {
    SRgbImage out;
    if (width < 1 || height < 1 || source.width < 1 || source.height < 1) return out;
    out.width = width;
    out.height = height;
    out.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    // Each target pixel averages the source area it covers (bilinear when enlarging).
    for (int y = 0; y < height; ++y) {
        // The target row covers source rows y0 to y1. Shrinking 200 to 150, index 1 covers 1.33 to
        // 2.67: two thirds each of source 1 and 2.
        double y0 = static_cast<double>(y) * source.height / height;
        double y1 = static_cast<double>(y + 1) * source.height / height;
        for (int x = 0; x < width; ++x) {
            double x0 = static_cast<double>(x) * source.width / width;
            double x1 = static_cast<double>(x + 1) * source.width / width;
            double sum[3] = {0, 0, 0}, weight = 0;
            for (int sy = static_cast<int>(y0); sy < source.height && sy < y1; ++sy) {
                // Overlap of source row sy with the covered span, so partly covered rows count in
                // proportion.
                double wy = (sy + 1 < y1 ? sy + 1 : y1) - (sy > y0 ? sy : y0);
                for (int sx = static_cast<int>(x0); sx < source.width && sx < x1; ++sx) {
                    double wx = (sx + 1 < x1 ? sx + 1 : x1) - (sx > x0 ? sx : x0);
                    const uint8_t* p = &source.rgb[(static_cast<size_t>(sy) * source.width + sx) * 3];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * wx * wy;
                    weight += wx * wy;
                }
            }
            uint8_t* o = &out.rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Adding 0.5 makes the cast round to nearest instead of down.
            for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(weight > 0 ? sum[c] / weight + 0.5 : 0);
        }
    }
    return out;
}

bool LoadPreviewPicture(SRgbImage* image) {
    if (!zenthor_preview_start || !zenthor_preview_end) return false;
    const uintptr_t start = reinterpret_cast<uintptr_t>(zenthor_preview_start);
    const uintptr_t end = reinterpret_cast<uintptr_t>(zenthor_preview_end);
    if (end <= start) return false;
    return DecodeBmp24(zenthor_preview_start, static_cast<size_t>(end - start), image);
}

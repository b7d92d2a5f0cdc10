/*
 * Samples and blends float images and packs pictures into JPEG, TGA and icon files in memory. JPEG
 * and TGA samples pass through ToByte, while the icon takes palette indices that are ready to
 * pack. The JPEG path hands rows to libjpeg, whose callbacks gather the output in a growing vector
 * and turn its errors into exceptions. The other two formats are written field by field with
 * CByteWriter. Row 0 is the top of a picture, so both of them write their rows from the last to
 * the first.
 */
#include "assets/gen/image.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

// Bilinear sample of an image that repeats in both directions; out needs room for one float per
// channel. Pixel centres lie at halves, hence the - 0.5: with width 4, u = 0 gives fx = -0.5 and
// tx = 0.5, halfway between columns 3 and 0.
void SImage::SampleWrap(double u, double v, float* out) const {
    double fx = u * width - 0.5, fy = v * height - 0.5;
    double ix = std::floor(fx), iy = std::floor(fy);
    double tx = fx - ix, ty = fy - iy;
    // The % operator keeps the sign of a, so n is added before the second one: -1 with n = 4
    // becomes 3.
    auto wrap = [](int a, int n) { return ((a % n) + n) % n; };
    int x0 = wrap(static_cast<int>(ix), width), x1 = wrap(x0 + 1, width);
    int y0 = wrap(static_cast<int>(iy), height), y1 = wrap(y0 + 1, height);
    for (int c = 0; c < channels; ++c) {
        double a = At(x0, y0)[c], b = At(x1, y0)[c], d = At(x0, y1)[c], e = At(x1, y1)[c];
        double top = a + (b - a) * tx, bot = d + (e - d) * tx;
        out[c] = static_cast<float>(top + (bot - top) * ty);
    }
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run past them.
SColour Mix(SColour a, SColour b, double t) {
    return {static_cast<float>(a.r + (b.r - a.r) * t), static_cast<float>(a.g + (b.g - a.g) * t),
            static_cast<float>(a.b + (b.b - a.b) * t)};
}

// Eases from 0 at e0 to 1 at e1, flat at both ends; a quarter of the way gives 0.0625 * 2.5 =
// 0.15625. The two edges must differ, as their distance is the divisor.
double SmoothStep(double e0, double e1, double x) {
    double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

namespace {

// Rounds to the nearest step: 0.5 gives 127.5, which becomes 128.
uint8_t ToByte(float v) {
    double c = Clamp01(v);
    return static_cast<uint8_t>(std::lround(c * 255.0));
}

// libjpeg destination that grows a byte vector.
struct SVectorDest {
    // Must stay the first member: libjpeg knows only this part, and the callbacks cast its address
    // back to the whole struct.
    jpeg_destination_mgr mgr;
    Bytes* out;
    std::vector<JOCTET> buffer;
};

void InitDest(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<SVectorDest*>(cinfo->dest);
    d->buffer.resize(16384);
    d->mgr.next_output_byte = d->buffer.data();
    d->mgr.free_in_buffer = d->buffer.size();
}

// Called when the buffer is full, so all of it is taken without looking at free_in_buffer; TRUE
// tells libjpeg to carry on.
boolean EmptyDest(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<SVectorDest*>(cinfo->dest);
    d->out->insert(d->out->end(), d->buffer.begin(), d->buffer.end());
    d->mgr.next_output_byte = d->buffer.data();
    d->mgr.free_in_buffer = d->buffer.size();
    return TRUE;
}

void TermDest(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<SVectorDest*>(cinfo->dest);
    // The last buffer is usually part full: with 16000 of 16384 bytes free, just 384 are appended.
    size_t used = d->buffer.size() - d->mgr.free_in_buffer;
    d->out->insert(d->out->end(), d->buffer.begin(), d->buffer.begin() + static_cast<long>(used));
}

// libjpeg requires that error_exit never return, and its default handler would end the process;
// throwing meets the rule and lets the caller report the message.
[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    char msg[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, msg);
    throw std::runtime_error(std::string("jpeg encoder: ") + msg);
}

}  // namespace

Bytes EncodeJpeg(const SImage& img, int quality) {
    if (img.channels != 1 && img.channels != 3) throw std::runtime_error("jpeg needs 1 or 3 channels");
    Bytes out;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // Set before jpeg_create_compress, which can already report errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = JpegFail;
    jpeg_create_compress(&cinfo);
    SVectorDest dest;
    dest.out = &out;
    dest.mgr.init_destination = InitDest;
    dest.mgr.empty_output_buffer = EmptyDest;
    dest.mgr.term_destination = TermDest;
    cinfo.dest = &dest.mgr;
    cinfo.image_width = static_cast<JDIMENSION>(img.width);
    cinfo.image_height = static_cast<JDIMENSION>(img.height);
    cinfo.input_components = img.channels;
    cinfo.in_color_space = img.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Derives its defaults from in_color_space, so that comes before; the quality and the fields
    // below come after, or they would be overwritten.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Plain JFIF with a 1:1 density: byte 16 of the file (the density's high
    // byte) is then 0, so the TGA probe that runs first never takes it.
    cinfo.density_unit = 0;
    cinfo.X_density = 1;
    cinfo.Y_density = 1;
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(img.width) * img.channels);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const float* src = img.At(0, static_cast<int>(cinfo.next_scanline));
        for (size_t i = 0; i < row.size(); ++i) row[i] = ToByte(src[i]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out;
}

Bytes EncodeTga(const SImage& img) {
    if (img.channels != 1 && img.channels != 4) throw std::runtime_error("tga needs 1 or 4 channels");
    CByteWriter w;
    w.U8(0);                              // no image ID
    w.U8(0);                              // no colour map
    w.U8(img.channels == 1 ? 3 : 2);      // uncompressed grey / true colour
    for (int i = 0; i < 5; ++i) w.U8(0);  // colour map fields (unused)
    w.U16(0);
    w.U16(0);  // origin
    w.U16(static_cast<uint32_t>(img.width));
    w.U16(static_cast<uint32_t>(img.height));
    w.U8(img.channels == 1 ? 8 : 32);
    w.U8(img.channels == 1 ? 0 : 8);  // bottom-left origin; 8 alpha bits for BGRA
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) {
            const float* p = img.At(x, y);
            if (img.channels == 1) {
                w.U8(ToByte(p[0]));
            } else {
                // Colour pixels are stored as blue, green, red, alpha.
                w.U8(ToByte(p[2]));
                w.U8(ToByte(p[1]));
                w.U8(ToByte(p[0]));
                w.U8(ToByte(p[3]));
            }
        }
    }
    // TGA 2.0 footer without extension or developer areas.
    w.U32(0);
    w.U32(0);
    // The 17 characters and their zero, after two 4-byte offsets, make the 26-byte footer.
    w.Raw("TRUEVISION-XFILE.", 18);  // includes the terminating zero
    return w.data;
}

// Builds a single 32 x 32 icon of 16 colours. index and opaque each need 1024 entries, top row
// first.
Bytes EncodeIco16(const std::vector<uint8_t>& index, const std::vector<uint8_t>& opaque,
                  const uint8_t palette[16][3]) {
    const int size = 32;
    // 512 bytes of colour and 128 of mask; with the 40-byte header and the 64-byte palette,
    // imageBytes is 744. A mask row is exactly four bytes, so it needs no padding.
    const uint32_t xorBytes = size * size / 2, andBytes = size * 4;
    const uint32_t imageBytes = 40 + 16 * 4 + xorBytes + andBytes;
    CByteWriter w;
    w.U16(0);
    w.U16(1);  // icon
    w.U16(1);  // one image
    w.U8(size);
    w.U8(size);
    w.U8(16);  // colours
    w.U8(0);
    w.U16(1);  // planes
    w.U16(4);  // bits per pixel
    w.U32(imageBytes);
    // The image starts after the 6-byte header and its one 16-byte entry, at offset 22.
    w.U32(6 + 16);
    // BITMAPINFOHEADER: the height counts the XOR and the AND bitmaps together.
    w.U32(40);
    w.I32(size);
    w.I32(size * 2);
    w.U16(1);
    w.U16(4);
    w.U32(0);
    w.U32(xorBytes + andBytes);
    w.U32(0);
    w.U32(0);
    w.U32(16);
    w.U32(0);
    for (int i = 0; i < 16; ++i) {
        w.U8(palette[i][2]);
        w.U8(palette[i][1]);
        w.U8(palette[i][0]);
        w.U8(0);
    }
    // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; x += 2)
            w.U8(((index[y * size + x] & 15) << 4) | (index[y * size + x + 1] & 15));
    // A set mask bit means transparent, and the leftmost pixel takes the highest bit: eight pixels
    // with only the first opaque give 0x7F.
    for (int y = size - 1; y >= 0; --y) {
        for (int b = 0; b < 4; ++b) {
            uint32_t bits = 0;
            for (int k = 0; k < 8; ++k)
                if (!opaque[y * size + b * 8 + k]) bits |= 0x80u >> k;
            w.U8(bits);
        }
    }
    return w.data;
}

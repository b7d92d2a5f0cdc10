// Uncompressed TGA entries (8-bit grey or colour-mapped, 24 and 32 bit) into CDIB32.
#include <cstdint>

#include "base/little_endian.h"
#include "base/trail.h"
#include "resources/image_decode.h"
#include "resources/pack.h"

namespace {

const uint32_t TGA_HEADER_SIZE = 18;
const uint32_t TGA_COLOUR_MAP_BYTES = 256 * 3;

inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// True when the entry holds everything the header promises, so conversion never reads
// past its end.
bool EntryLongEnough(uint32_t size, uint32_t pixelStart, uint32_t depth, uint32_t colourMap,
                     uint64_t pixels) {
    uint64_t need = pixelStart;
    if (depth == 8) {
        if (colourMap) need += TGA_COLOUR_MAP_BYTES;
        need += pixels;
    } else {
        need += pixels * (depth / 8);
    }
    return need <= size;
}

}  // namespace

bool TGAResource2DIB32(const char* name, CSmartPtr<CDIB32>& image) {
    CTrailFrame trail("TGAResource2DIB32");
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!GetPackResource(name, &data, &size)) return false;
    if (!data || size < TGA_HEADER_SIZE) return false;

    uint32_t idLength = data[0];
    uint32_t colourMap = data[1];
    uint32_t width = ReadLE16(data + 12);
    uint32_t height = ReadLE16(data + 14);
    uint32_t depth = data[16];
    if (depth != 8 && depth != 24 && depth != 32) return false;

    uint32_t pixelStart = TGA_HEADER_SIZE + idLength;
    uint64_t pixels = uint64_t(width) * height;
    if (!EntryLongEnough(size, pixelStart, depth, colourMap, pixels)) return false;

    CSmartPtr<CDIB32> created(new CSmartPtrWrap<CDIB32>);
    image = created;
    if (!image->Create(int32_t(width), int32_t(height))) {
        image.Reset();
        return false;
    }

    uint32_t* out = image->GetBits();
    const uint8_t* in = data + pixelStart;
    switch (depth) {
    case 24:
        for (uint64_t k = 0; k < pixels; ++k, in += 3) out[k] = Pack(in[2], in[1], in[0], 255);
        break;
    case 32:
        for (uint64_t k = 0; k < pixels; ++k, in += 4) out[k] = Pack(in[2], in[1], in[0], in[3]);
        break;
    default:
        if (colourMap) {
            // The map is taken as 256 B, G, R entries right where the pixels would start.
            const uint8_t* map = in;
            const uint8_t* index = in + TGA_COLOUR_MAP_BYTES;
            for (uint64_t k = 0; k < pixels; ++k) {
                const uint8_t* e = map + 3 * index[k];
                out[k] = Pack(e[2], e[1], e[0], 255);
            }
        } else {
            // White with the grey value as alpha: the masks of the font and effects.
            for (uint64_t k = 0; k < pixels; ++k) out[k] = Pack(255, 255, 255, in[k]);
        }
        break;
    }
    return true;
}

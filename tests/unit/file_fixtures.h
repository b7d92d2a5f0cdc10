// Small hand-made images and scene files for the image, scene and drawer tests.
#pragma once
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "resources/pack.h"

inline void AddPackEntry(const char* name, const std::vector<uint8_t>& bytes) {
    GetGlobalPack().AddRecord(name, bytes.data(), uint32_t(bytes.size()));
}

// An uncompressed TGA: the 18-byte header, idLength bytes of ID, then `body` as given
// (colour map and/or pixels, already in stored order).
inline std::vector<uint8_t> MakeTGA(int depth, int colourMapType, int width, int height,
                                    const std::vector<uint8_t>& body, int idLength = 0) {
    std::vector<uint8_t> t(18 + size_t(idLength) + body.size(), 0);
    t[0] = uint8_t(idLength);
    t[1] = uint8_t(colourMapType);
    t[2] = colourMapType ? 1 : (depth == 8 ? 3 : 2);
    t[12] = uint8_t(width & 0xFF);
    t[13] = uint8_t(width >> 8);
    t[14] = uint8_t(height & 0xFF);
    t[15] = uint8_t(height >> 8);
    t[16] = uint8_t(depth);
    for (int i = 0; i < idLength; ++i) t[18 + size_t(i)] = uint8_t(0xA0 + i);
    std::copy(body.begin(), body.end(), t.begin() + 18 + idLength);
    return t;
}

// A 32-bit TGA whose stored pixel (x, y), rows bottom-up, is rgba(x, y) as 0xRRGGBBAA.
inline std::vector<uint8_t> MakeTGA(int width, int height, const std::function<uint32_t(int x, int y)>& rgba) {
    std::vector<uint8_t> body;
    body.reserve(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t c = rgba(x, y);
            body.insert(body.end(), {uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24), uint8_t(c)});  // B, G, R, A
        }
    return MakeTGA(32, 0, width, height, body);
}

// A JPEG made with libjpeg's encoder from top-down samples (1 or 3 per pixel).
inline std::vector<uint8_t> EncodeJPEG(int width, int height, int components,
                                       const std::function<void(int x, int y, uint8_t* out)>& sample,
                                       int quality = 100) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(width) * size_t(components));
    while (c.next_scanline < c.image_height) {
        int y = int(c.next_scanline);
        for (int x = 0; x < width; ++x) sample(x, y, &row[size_t(x) * size_t(components)]);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> bytes(out, out + outSize);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

// Byte writer for scene files (all little-endian).
class CSceneWriter {
public:
    CSceneWriter& Int(int32_t v) {
        uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(u >> (8 * i)));
        return *this;
    }
    CSceneWriter& UInt16(uint16_t v) {
        bytes.push_back(uint8_t(v & 0xFF));
        bytes.push_back(uint8_t(v >> 8));
        return *this;
    }
    CSceneWriter& Float(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return Int(int32_t(u));
    }
    CSceneWriter& Str(const std::string& s) {
        Int(int32_t(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    CSceneWriter& Vertex(float x, float y, float z, float u = 0, float v = 0) {
        return Float(x).Float(y).Float(z).Float(u).Float(v);
    }
    CSceneWriter& Tri(uint16_t a, uint16_t b, uint16_t c) { return UInt16(a).UInt16(b).UInt16(c); }
    // A textureless file's header.
    CSceneWriter& NoTextures() { return Int(0); }
    // One object: a unit square (two triangles) with one group of `material`.
    CSceneWriter& SquareObject(const std::string& name, float z, int32_t material) {
        Str(name).Int(4);
        Vertex(0, 0, z).Vertex(1, 0, z).Vertex(1, 1, z).Vertex(0, 1, z);
        Int(2).Int(material).Int(2).Tri(0, 1, 2).Tri(0, 2, 3);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// A float picture (rows top first, channels 1, 3 or 4, values 0..1) and the
// encoders that turn it into the pack's and the resources' file formats.
#pragma once
#include <cstdint>
#include <vector>

#include "assets/gen/bytes.h"
#include "base/clamp.h"

struct SImage {
    int width = 0, height = 0, channels = 0;
    std::vector<float> px;

    SImage() = default;
    SImage(int w, int h, int c) : width(w), height(h), channels(c), px(size_t(w) * h * c, 0.0f) {}
    float* At(int x, int y) { return &px[(size_t(y) * width + x) * channels]; }
    const float* At(int x, int y) const { return &px[(size_t(y) * width + x) * channels]; }
    // Bilinear sample with wrap-around, u and v in picture units of [0, 1).
    void SampleWrap(double u, double v, float* out) const;
};

struct SColour {
    float r, g, b;
};
SColour Mix(SColour a, SColour b, double t);
double SmoothStep(double e0, double e1, double x);

// Baseline JPEG through libjpeg's encoder; greyscale when the image has one channel.
Bytes EncodeJpeg(const SImage& img, int quality);
// Uncompressed TGA, stored bottom row first: 8-bit grey (1 channel) or 32-bit BGRA (4 channels).
Bytes EncodeTga(const SImage& img);
// One 32 x 32 icon in 16 colours: `index` holds palette indices top row first,
// `palette` 16 RGB triples, `opaque` one flag per pixel for the AND mask.
Bytes EncodeIco16(const std::vector<uint8_t>& index, const std::vector<uint8_t>& opaque,
                  const uint8_t palette[16][3]);

// The preview picture on Linux: the same 200 x 150 bitmap the Windows program keeps
// as resource 146, linked into the program, decoded and scaled by our own code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct SRgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top-down, 3 bytes a pixel, no padding
};

// An uncompressed 24-bit BMP (file header, info header of 40 bytes or more).
// False for anything else, and for data shorter than the header says.
bool DecodeBmp24(const uint8_t* data, size_t size, SRgbImage* image);
// Scaled to width x height (both at least 1), as the Windows loader scales it.
SRgbImage ScaleImage(const SRgbImage& source, int width, int height);
// The linked-in picture, decoded; false when the program carries none.
bool LoadPreviewPicture(SRgbImage* image);

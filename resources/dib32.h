// A decoded image: 32 bits per pixel in memory order R, G, B, A, rows bottom-up.
#pragma once
#include <cstdint>

class CDIB32 {
public:
    CDIB32();
    virtual ~CDIB32();
    CDIB32(const CDIB32&) = delete;  // owns its pixel memory
    CDIB32& operator=(const CDIB32&) = delete;
    // Sides below 8 are raised to 8. Returns false when no pixel memory could be had
    // (the image is then empty: no bits, width and height 0).
    bool Create(int32_t width, int32_t height);
    uint32_t* GetBits() const { return bits; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }

    uintptr_t hBitmap;  // Windows: the DIB section; elsewhere unused (0)
    uint32_t* bits;
    int32_t width;
    int32_t height;
};

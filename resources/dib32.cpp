/*
 * Holds one block of pixels and its size, which stays zero until an allocation has succeeded.
 */
#include "resources/dib32.h"

#include "platform/pixel_memory.h"

CDIB32::CDIB32() : hBitmap(0), bits(nullptr), width(0), height(0) {}

CDIB32::~CDIB32() {
    if (hBitmap) FreePixelMemory(hBitmap, bits);
}

bool CDIB32::Create(int32_t w, int32_t h) {
    // A 5 x 20 request gives an 8 x 20 image, so its rows are 8 pixels apart.
    if (w < 8) w = 8;
    if (h < 8) h = 8;
    if (hBitmap) {
        FreePixelMemory(hBitmap, bits);
        hBitmap = 0;
        bits = nullptr;
    }
    width = 0;
    height = 0;
    uint32_t* memory = nullptr;
    uintptr_t handle = 0;
    if (!AllocatePixelMemory(w, h, &memory, &handle)) return false;
    bits = memory;
    hBitmap = handle;
    width = w;
    height = h;
    return true;
}

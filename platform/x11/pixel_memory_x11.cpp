#include <cstdlib>

#include "platform/pixel_memory.h"

namespace {
// Far beyond any texture the program uploads (the largest is 256 x 256), and small
// enough that a corrupt header claiming 65535 x 65535 fails here instead of
// exhausting memory.
#ifndef ZENTHOR_MAX_PIXELS
#define ZENTHOR_MAX_PIXELS (uint64_t(1) << 26)
#endif
const uint64_t MAX_PIXELS = ZENTHOR_MAX_PIXELS;
}  // namespace

bool AllocatePixelMemory(int32_t width, int32_t height, uint32_t** bits, uintptr_t* handle) {
    *bits = nullptr;
    *handle = 0;
    if (width <= 0 || height <= 0) return false;
    uint64_t count = uint64_t(width) * uint64_t(height);
    if (count > MAX_PIXELS) return false;
    void* memory = std::calloc(static_cast<size_t>(count), sizeof(uint32_t));
    if (!memory) return false;
    *bits = static_cast<uint32_t*>(memory);
    *handle = reinterpret_cast<uintptr_t>(memory);
    return true;
}

void FreePixelMemory(uintptr_t handle, uint32_t* bits) {
    (void)bits;
    std::free(reinterpret_cast<void*>(handle));
}

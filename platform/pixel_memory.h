// Pixel memory behind CDIB32: a 32-bit bottom-up DIB section on Windows, plain
// owned memory elsewhere. The memory comes zero-filled.
#pragma once
#include <cstdint>

class CPixelMemory {
public:
    virtual ~CPixelMemory() {}
    // width and height are already at least 8. On success *bits points at width x height
    // pixels and *handle names what Free must release; false when no memory.
    virtual bool Allocate(int32_t width, int32_t height, uint32_t** bits, uintptr_t* handle) = 0;
    virtual void Free(uintptr_t handle, uint32_t* bits) = 0;
};

// The installed allocator; without one, plain zeroed memory with a size cap.
CPixelMemory& GetPixelMemory();
void SetPixelMemory(CPixelMemory* memory);

inline bool AllocatePixelMemory(int32_t width, int32_t height, uint32_t** bits, uintptr_t* handle) {
    return GetPixelMemory().Allocate(width, height, bits, handle);
}
inline void FreePixelMemory(uintptr_t handle, uint32_t* bits) { GetPixelMemory().Free(handle, bits); }

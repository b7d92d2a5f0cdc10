// Pixel memory behind CDIB32: a 32-bit bottom-up DIB section on Windows, plain
// owned memory elsewhere. The memory comes zero-filled.
#pragma once
#include <cstdint>

// width and height are already at least 8. On success *bits points at width x height
// pixels and *handle names what FreePixelMemory must release; false when no memory.
bool AllocatePixelMemory(int32_t width, int32_t height, uint32_t** bits, uintptr_t* handle);
void FreePixelMemory(uintptr_t handle, uint32_t* bits);

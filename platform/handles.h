// Opaque handles shared by the core and the back ends. On Windows they carry
// HWND / HINSTANCE / HDC / HGLRC / HBITMAP values; on X11 a Window id, a drawable,
// a GLXContext and back-end records.
#pragma once
#include <cstdint>

typedef uintptr_t WindowHandle;
typedef uintptr_t InstanceHandle;
typedef uintptr_t DeviceContextHandle;  // what a window's OpenGL context draws through
typedef uintptr_t GLContextHandle;
typedef uintptr_t BitmapHandle;         // a picture loaded for a window

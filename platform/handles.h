// Opaque handles shared by the core and the back ends. On Windows they carry
// HWND / HINSTANCE / HDC / HGLRC values; on X11 a Window id and back-end records.
#pragma once
#include <cstdint>

typedef uintptr_t WindowHandle;
typedef uintptr_t InstanceHandle;

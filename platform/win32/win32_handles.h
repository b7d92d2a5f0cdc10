// Conversions between the core's opaque handles and the Win32 types.
#pragma once
#include <windows.h>

#include "platform/handles.h"

inline HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
inline WindowHandle FromHwnd(HWND h) { return reinterpret_cast<WindowHandle>(h); }
inline HINSTANCE ToHinstance(InstanceHandle h) { return reinterpret_cast<HINSTANCE>(h); }

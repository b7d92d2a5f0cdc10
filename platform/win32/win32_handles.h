// Conversions between the core's opaque handles and the Win32 types, and the
// window-class set-up every window of the program shares.
#pragma once
#include <windows.h>

#include "platform/handles.h"

inline HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
inline WindowHandle FromHwnd(HWND h) { return reinterpret_cast<WindowHandle>(h); }
inline HINSTANCE ToHinstance(InstanceHandle h) { return reinterpret_cast<HINSTANCE>(h); }

// Every class of the program: its own device context, redrawn on resize, the arrow
// cursor, no icon, menu or extra bytes. `background` may be none.
inline WNDCLASSEXA ProgramWindowClass(HINSTANCE instance, WNDPROC procedure, const char* name,
                                      HBRUSH background) {
    WNDCLASSEXA wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.cbSize = sizeof(WNDCLASSEXA);
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return wc;
}

// Registers the class; when that fails (an earlier window registered it) the
// class is looked up in `lookup`'s module instead. False when neither works.
inline bool RegisterOrFindClass(const WNDCLASSEXA& wc, HINSTANCE lookup) {
    if (RegisterClassExA(&wc)) return true;
    WNDCLASSEXA existing;
    existing.cbSize = sizeof(WNDCLASSEXA);
    return GetClassInfoExA(lookup, wc.lpszClassName, &existing) != 0;
}

// Shows a new top-level window and gives it the foreground and the focus.
inline void ShowInFront(HWND window) {
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(window);
}

// The black cover window: a plain popup painted by its class brush.
#include <windows.h>

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_services.h"

namespace {
const char BLACK_CLASS[] = "Korvello Black Window";

// Handles no message itself: the default procedure erases the background with the class brush, and
// that alone makes the window black.
LRESULT CALLBACK BlackWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

void CWin32Windows::DestroyCover(WindowHandle window) {
    // The window may already be gone, so IsWindow is asked before destroying it.
    if (window != 0 && IsWindow(ToHwnd(window))) DestroyWindow(ToHwnd(window));
}

bool CWin32Windows::CreateCover(InstanceHandle instance, WindowHandle* window) {
    WNDCLASSEXA wc = ProgramWindowClass(ToHinstance(instance), BlackWndProc, BLACK_CLASS,
                                        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (!RegisterOrFindClass(wc, ToHinstance(instance))) return false;
    HWND w = CreateWindowExA(0, BLACK_CLASS, "Black Window", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                             GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, ToHinstance(instance), nullptr);
    *window = FromHwnd(w);
    // The output is stored before this test, so it is written even when creation fails.
    if (w == nullptr) return false;
    // The window is created without WS_VISIBLE, so it needs this step to appear.
    ShowInFront(w);
    return true;
}

// The black cover window: a plain popup painted by its class brush.
#include <windows.h>

#include "display/black_wnd.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_services.h"

namespace {
const char BLACK_CLASS[] = "Korvello Black Window";

// Default handling is enough: it erases the background with the class brush, which CreateCover
// makes black.
LRESULT CALLBACK BlackWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

// A handle whose window is already gone is skipped. The handle itself is not cleared here.
void CWin32Windows::DestroyCover(CBlackWnd& self) {
    if (self.hWnd != 0 && IsWindow(ToHwnd(self.hWnd))) DestroyWindow(ToHwnd(self.hWnd));
}

bool CWin32Windows::CreateCover(CBlackWnd& self, InstanceHandle instance) {
    WNDCLASSEXA wc = ProgramWindowClass(ToHinstance(instance), BlackWndProc, BLACK_CLASS,
                                        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (!RegisterOrFindClass(wc, ToHinstance(instance))) return false;
    // Covers the primary screen from its origin. The style lacks WS_VISIBLE, so nothing appears
    // before ShowInFront.
    HWND w = CreateWindowExA(0, BLACK_CLASS, "Black Window", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                             GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, ToHinstance(instance), nullptr);
    // Stored before the test, so a failed creation also replaces the earlier handle.
    self.hWnd = FromHwnd(w);
    if (w == nullptr) return false;
    ShowInFront(w);
    return true;
}

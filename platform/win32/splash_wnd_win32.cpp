// The picture window on Win32: bitmap 146 loaded at the window's size, copied on paint.
#include <windows.h>

#include "display/splash_wnd.h"
#include "base/settings.h"
#include "base/trail.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_services.h"

namespace {
const char SPLASH_CLASS[] = "Korvello Splash Window";

LRESULT SplashWndProc(CSplashWnd& self, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CTrailFrame trail("CSplashWnd::WndProc");
    switch (message) {
    case WM_CREATE: {
        RECT rc;
        GetClientRect(window, &rc);
        self.clientRect = {rc.left, rc.top, rc.right, rc.bottom};
        // The loader scales the picture to the client size.
        self.hBitmap = reinterpret_cast<uintptr_t>(LoadImageA(GetModuleHandleA(nullptr),
                                                              MAKEINTRESOURCEA(self.bitmapId), IMAGE_BITMAP,
                                                              rc.right - rc.left, rc.bottom - rc.top,
                                                              LR_DEFAULTCOLOR));
        break;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(self.hBitmap));
        BitBlt(dc, 0, 0, self.clientRect.right - self.clientRect.left,
               self.clientRect.bottom - self.clientRect.top, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        DeleteObject(reinterpret_cast<HGDIOBJ>(self.hBitmap));
        self.hBitmap = 0;
        KeepRunning = 0;
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK StaticSplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CSplashWnd* target = CSplashWnd::Route(FromHwnd(window));
    if (target == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return SplashWndProc(*target, window, message, wParam, lParam);
}
}  // namespace

// The object has left Instances by now: a late WM_DESTROY gets default processing only.
void CWin32Windows::DestroyPicture(CSplashWnd& self) {
    if (self.hWnd != 0 && IsWindow(ToHwnd(self.hWnd))) DestroyWindow(ToHwnd(self.hWnd));
}

bool CWin32Windows::CreatePicture(CSplashWnd& self, InstanceHandle instance, WindowHandle parent) {
    // The null brush: nothing is erased under the picture.
    WNDCLASSEXA wc = ProgramWindowClass(ToHinstance(instance), StaticSplashWndProc, SPLASH_CLASS,
                                        static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    if (!RegisterOrFindClass(wc, GetModuleHandleA(nullptr))) return false;
    RECT rc = {0, 0, 0, 0};
    GetClientRect(ToHwnd(parent), &rc);
    CSplashWnd::Creating = &self;
    HWND w = CreateWindowExA(0, SPLASH_CLASS, "Splash Window", WS_CHILD | WS_VISIBLE, rc.left, rc.top,
                             rc.right - rc.left, rc.bottom - rc.top, ToHwnd(parent), nullptr,
                             ToHinstance(instance), nullptr);
    CSplashWnd::Creating = nullptr;
    self.hWnd = FromHwnd(w);
    if (w == nullptr) return false;
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return true;
}

// The picture window on Win32: its messages go to the core's sink, which finds the
// picture the window belongs to; bitmap 146 is loaded at the window's size and
// copied on paint.
#include <windows.h>

#include "base/trail.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_services.h"

namespace {
const char SPLASH_CLASS[] = "Korvello Splash Window";

// Every picture window shares the class and its procedure, and so this sink.
CPictureEventSink* pictureEvents = nullptr;

// False when no picture has the window: the message then gets default processing.
bool PictureMessage(CPictureEventSink& events, HWND window, UINT message, LRESULT* result) {
    CTrailFrame trail("CSplashWnd::WndProc");
    switch (message) {
    case WM_CREATE: {
        RECT rc;
        GetClientRect(window, &rc);
        // Answered by default processing all the same.
        events.OnPictureCreated(FromHwnd(window), SWindowSize{rc.right - rc.left, rc.bottom - rc.top});
        return false;
    }
    case WM_PAINT: {
        BitmapHandle picture = 0;
        SWindowSize size = {0, 0};
        if (!events.PictureToPaint(FromHwnd(window), &picture, &size)) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(picture));
        BitBlt(dc, 0, 0, size.width, size.height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
        EndPaint(window, &ps);
        *result = 0;
        return true;
    }
    case WM_CLOSE:
        if (!events.OnPictureCloseRequest(FromHwnd(window))) return false;
        DestroyWindow(window);
        *result = 0;
        return true;
    case WM_DESTROY:
        if (!events.OnPictureDestroyed(FromHwnd(window))) return false;
        *result = 0;
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK StaticSplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (pictureEvents && PictureMessage(*pictureEvents, window, message, &result)) return result;
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

// The object has left Instances by now: a late WM_DESTROY gets default processing only.
void CWin32Windows::DestroyPicture(WindowHandle window) {
    if (window != 0 && IsWindow(ToHwnd(window))) DestroyWindow(ToHwnd(window));
}

bool CWin32Windows::CreatePicture(InstanceHandle instance, WindowHandle parent, CPictureEventSink& events,
                                  WindowHandle* window) {
    // The null brush: nothing is erased under the picture.
    WNDCLASSEXA wc = ProgramWindowClass(ToHinstance(instance), StaticSplashWndProc, SPLASH_CLASS,
                                        static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    if (!RegisterOrFindClass(wc, GetModuleHandleA(nullptr))) return false;
    pictureEvents = &events;
    RECT rc = {0, 0, 0, 0};
    GetClientRect(ToHwnd(parent), &rc);
    HWND w = CreateWindowExA(0, SPLASH_CLASS, "Splash Window", WS_CHILD | WS_VISIBLE, rc.left, rc.top,
                             rc.right - rc.left, rc.bottom - rc.top, ToHwnd(parent), nullptr,
                             ToHinstance(instance), nullptr);
    *window = FromHwnd(w);
    if (w == nullptr) return false;
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return true;
}

BitmapHandle CWin32Windows::LoadPicture(WindowHandle, int id, SWindowSize size) {
    // The loader scales the picture to the size asked for.
    return reinterpret_cast<BitmapHandle>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                                     IMAGE_BITMAP, size.width, size.height, LR_DEFAULTCOLOR));
}

void CWin32Windows::FreePicture(BitmapHandle picture) { DeleteObject(reinterpret_cast<HGDIOBJ>(picture)); }

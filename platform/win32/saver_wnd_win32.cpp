// The full-screen saver window. Its procedure only translates: which message ends
// the run is decided by SaverWindowReaction.
#include <windows.h>

#include "base/trail.h"
#include "display/saver_input.h"
#include "display/saver_wnd.h"
#include "platform/win32/win32_handles.h"

namespace {
const char SAVER_CLASS[] = "Korvello OpenGL Window";

SSaverEvent Translate(UINT message, WPARAM wParam) {
    SSaverEvent e = {SAVER_MSG_OTHER, static_cast<uintptr_t>(wParam), 0, 0};
    switch (message) {
    case WM_CREATE: e.message = SAVER_MSG_CREATE; break;
    case WM_CLOSE: e.message = SAVER_MSG_CLOSE; break;
    case WM_DESTROY: e.message = SAVER_MSG_DESTROY; break;
    case WM_ACTIVATE: e.message = SAVER_MSG_ACTIVATE; break;
    case WM_ACTIVATEAPP: e.message = SAVER_MSG_ACTIVATEAPP; break;
    case WM_SETCURSOR: e.message = SAVER_MSG_SETCURSOR; break;
    case WM_NCACTIVATE: e.message = SAVER_MSG_NCACTIVATE; break;
    case WM_KEYDOWN: e.message = SAVER_MSG_KEYDOWN; break;
    case WM_SYSKEYDOWN: e.message = SAVER_MSG_SYSKEYDOWN; break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: e.message = SAVER_MSG_BUTTONDOWN; break;
    case WM_SYSCOMMAND: e.message = SAVER_MSG_SYSCOMMAND; break;
    case WM_MOUSEMOVE: e.message = SAVER_MSG_MOUSEMOVE; break;
    case WM_POWERBROADCAST: e.message = SAVER_MSG_POWERBROADCAST; break;
    default: break;
    }
    if (e.message == SAVER_MSG_CREATE || e.message == SAVER_MSG_MOUSEMOVE) {
        // Screen positions, not lParam: the test is against where the cursor was at creation.
        POINT p = {0, 0};
        GetCursorPos(&p);
        e.cursorX = p.x;
        e.cursorY = p.y;
    }
    return e;
}

LRESULT CALLBACK SaverWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SSaverReaction r = SaverWindowReaction(Translate(message, wParam));
    if (r.hideCursor) ShowCursor(FALSE);
    if (r.showCursor) ShowCursor(TRUE);
    if (r.setArrowCursor) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // Posted, never done in place: the frame loop stops at the next message it takes.
    if (r.postClose) PostMessageA(window, WM_CLOSE, 0, 0);
    if (!r.callDefault) return static_cast<LRESULT>(r.result);
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

CSaverWnd::CSaverWnd() : hWnd(0) {}

CSaverWnd::~CSaverWnd() {
    // The context goes while its window still exists.
    glWrapper.Release();
    if (hWnd != 0 && IsWindow(ToHwnd(hWnd))) DestroyWindow(ToHwnd(hWnd));
}

bool CSaverWnd::Create(InstanceHandle instance) {
    return TrailFrame("CSaverWnd::Create", [&]() -> bool {
        WNDCLASSEXA wc = ProgramWindowClass(ToHinstance(instance), SaverWndProc, SAVER_CLASS, nullptr);
        // An already registered class is not looked up: only the first Create of a process succeeds.
        if (!RegisterClassExA(&wc)) return false;
        HWND w = CreateWindowExA(WS_EX_TOPMOST, SAVER_CLASS, "OpenGL Window",
                                 WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                 GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, ToHinstance(instance), nullptr);
        hWnd = FromHwnd(w);
        if (w == nullptr) return false;
        ShowInFront(w);
        return glWrapper.Init(hWnd);
    });
}

int CSaverWnd::Present() { return glWrapper.Swap(); }

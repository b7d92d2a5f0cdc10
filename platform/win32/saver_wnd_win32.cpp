// The full-screen saver window. Its procedure translates messages into saver events
// for the core's sink (which event ends the run is the core's rule), carries out the
// reaction, and alone knows which messages it answers without default processing.
#include <windows.h>

#include "platform/saver_event.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_services.h"

namespace {
const char SAVER_CLASS[] = "Korvello OpenGL Window";

// The class can be registered once a process, so there is one saver window, whose
// procedure tells its events here (it is set before the window is made and kept
// until it is destroyed).
CSaverEventSink* saverEvents = nullptr;
HWND saverWindow = nullptr;

// Pixels per logical inch of the window's monitor. The program is per-monitor DPI
// aware, so the cursor comes in physical pixels; systems before Windows 10 1607 have
// no per-window value and give the system's.
int32_t WindowDpi(HWND window) {
    typedef UINT(WINAPI * GetDpiForWindowFn)(HWND);
    static const GetDpiForWindowFn getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow) {
        if (UINT dpi = getDpiForWindow(window)) return static_cast<int32_t>(dpi);
    }
    HDC dc = GetDC(window);
    if (!dc) return 0;
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(window, dc);
    return dpi;
}

// The window's messages in the program's own terms.
SSaverEvent Translate(HWND window, UINT message, WPARAM wParam) {
    SSaverEvent e = {SAVER_EVENT_OTHER, 0, 0};
    switch (message) {
    case WM_CREATE: e.kind = SAVER_EVENT_CREATE; break;
    case WM_CLOSE: e.kind = SAVER_EVENT_CLOSE_REQUEST; break;
    case WM_DESTROY: e.kind = SAVER_EVENT_DESTROY; break;
    // The low word only: the high word carries the minimised flag.
    case WM_ACTIVATE:
        e.kind = LOWORD(wParam) == WA_INACTIVE ? SAVER_EVENT_FOCUS_LOST : SAVER_EVENT_FOCUS_GAINED;
        break;
    // wParam 0: another application becomes active.
    case WM_ACTIVATEAPP: e.kind = wParam == 0 ? SAVER_EVENT_FOCUS_LOST : SAVER_EVENT_FOCUS_GAINED; break;
    case WM_SETCURSOR: e.kind = SAVER_EVENT_CURSOR_SHAPE; break;
    case WM_KEYDOWN: e.kind = SAVER_EVENT_KEY; break;
    case WM_SYSKEYDOWN: e.kind = SAVER_EVENT_SYSTEM_KEY; break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: e.kind = SAVER_EVENT_BUTTON; break;
    case WM_MOUSEMOVE: e.kind = SAVER_EVENT_POINTER_MOVE; break;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMQUERYSUSPEND || wParam == PBT_APMSUSPEND) e.kind = SAVER_EVENT_SUSPEND;
        break;
    default: break;
    }
    if (e.kind == SAVER_EVENT_CREATE || e.kind == SAVER_EVENT_POINTER_MOVE) {
        // Screen positions, not lParam: the test is against where the cursor was at creation.
        POINT p = {0, 0};
        GetCursorPos(&p);
        e.pointerX = p.x;
        e.pointerY = p.y;
    }
    if (e.kind == SAVER_EVENT_CREATE) e.pixelsPerInch = WindowDpi(window);
    return e;
}

// Messages answered without default processing, and their results.
bool AnswersItself(UINT message, WPARAM wParam) {
    switch (message) {
    // Default WM_CLOSE would destroy the window mid-run; the teardown does that in its order.
    case WM_CLOSE:
    case WM_DESTROY: return true;
    // A refused non-client deactivation (FALSE).
    case WM_NCACTIVATE: return wParam == FALSE;
    // The system asking for a screen saver, or Alt+F4, must not disturb the run.
    case WM_SYSCOMMAND: return wParam == SC_SCREENSAVE || wParam == SC_CLOSE;
    default: return false;
    }
}

LRESULT CALLBACK SaverWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SSaverReaction r = {false, false, false, false};
    if (saverEvents) r = saverEvents->OnSaverEvent(Translate(window, message, wParam));
    if (r.hideCursor) ShowCursor(FALSE);
    if (r.showCursor) ShowCursor(TRUE);
    if (r.setArrowCursor) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // Posted, never done in place: the frame loop stops at the next message it takes.
    if (r.postClose) PostMessageA(window, WM_CLOSE, 0, 0);
    if (AnswersItself(message, wParam)) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

void CWin32Windows::DestroySaver(WindowHandle window) {
    if (window != 0 && IsWindow(ToHwnd(window))) DestroyWindow(ToHwnd(window));
    // After WM_DESTROY, which the sink still takes.
    if (ToHwnd(window) == saverWindow) {
        saverEvents = nullptr;
        saverWindow = nullptr;
    }
}

bool CWin32Windows::CreateSaver(InstanceHandle instance, CSaverEventSink& events, WindowHandle* window,
                                SWindowSize* size) {
    WNDCLASSEXA wc = ProgramWindowClass(ToHinstance(instance), SaverWndProc, SAVER_CLASS, nullptr);
    // An already registered class is not looked up: only the first Create of a process succeeds.
    if (!RegisterClassExA(&wc)) return false;
    // WM_CREATE comes from inside CreateWindowExA.
    saverEvents = &events;
    HWND w = CreateWindowExA(WS_EX_TOPMOST, SAVER_CLASS, "OpenGL Window",
                             WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                             GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, ToHinstance(instance), nullptr);
    saverWindow = w;
    *window = FromHwnd(w);
    if (w == nullptr) return false;
    RECT client = {0, 0, 0, 0};
    GetClientRect(w, &client);
    *size = {client.right - client.left, client.bottom - client.top};
    ShowInFront(w);
    return true;
}

CWindowSystem& PlatformWindowSystem() {
    static CWin32Windows windows;
    return windows;
}

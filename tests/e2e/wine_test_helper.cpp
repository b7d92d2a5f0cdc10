// Test helper for the preview switch: owns a window the size of the control
// panel's preview, starts the saver with "/p <window>" inside it, reports what the
// saver put there, then destroys the window and reports whether the saver ended.
// Usage: preview_parent.exe <saver> <report file> <hold milliseconds>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {
LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

void Pump(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLEVENTS);
    }
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc < 4) return 2;
    FILE* report = std::fopen(__argv[2], "w");
    if (!report) return 2;
    DWORD hold = static_cast<DWORD>(std::atol(__argv[3]));

    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Preview Parent";
    RegisterClassA(&wc);
    // A popup with exactly the control panel's 152 x 112 preview client area.
    HWND parent = CreateWindowExA(0, "Preview Parent", "Preview Parent", WS_POPUP | WS_VISIBLE, 40, 40, 152, 112,
                                  nullptr, nullptr, instance, nullptr);
    if (!parent) return 2;
    Pump(200);

    char command[1024];
    std::snprintf(command, sizeof command, "\"%s\" /p %lu", __argv[1],
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::fprintf(report, "start failed\n");
        std::fclose(report);
        return 1;
    }
    // Wait (bounded) for the picture window to appear inside ours.
    HWND child = nullptr;
    for (int i = 0; i < 500 && !child; ++i) {
        Pump(20);
        child = FindWindowExA(parent, nullptr, "Korvello Splash Window", nullptr);
    }
    if (child) {
        RECT rc;
        GetClientRect(child, &rc);
        char title[64] = "";
        GetWindowTextA(child, title, sizeof title);
        LONG style = GetWindowLongA(child, GWL_STYLE);
        std::fprintf(report, "child %ldx%ld title=%s child_style=%d visible=%d\n", rc.right - rc.left,
                     rc.bottom - rc.top, title, (style & WS_CHILD) ? 1 : 0, IsWindowVisible(child) ? 1 : 0);
    } else {
        std::fprintf(report, "no child\n");
    }
    std::fprintf(report, "running=%d\n", WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT ? 1 : 0);
    std::fflush(report);
    Pump(hold);  // the test takes its screenshot now

    DWORD destroyed = GetTickCount();
    DestroyWindow(parent);
    DWORD waited = WaitForSingleObject(pi.hProcess, 10000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    std::fprintf(report, "ended=%d after_ms=%lu exit=%lu\n", waited == WAIT_OBJECT_0 ? 1 : 0,
                 static_cast<unsigned long>(GetTickCount() - destroyed), static_cast<unsigned long>(code));
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::fclose(report);
    return 0;
}

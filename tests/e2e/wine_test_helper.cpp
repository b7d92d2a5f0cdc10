// Test helper for the Wine suite, run inside the same prefix as the saver.
// Usage: wine_test_helper.exe <mode> <report file> <arguments>
//   preview  <saver> <hold ms>   owns a window the size of the control
//            panel's preview, starts "<saver> /p <window>", reports what the saver
//            put inside, destroys the window and reports whether the saver ended.
//   msgbox   <caption> <wait ms> [button id]  reports the texts and buttons of the
//            message box with that caption, then presses the button (IDOK by default).
//   settings <wait ms> [steps]  reports the settings dialog's controls, then
//            works through the steps (clicks, keys, more reports: see Settings).
//   cursor   reports whether the system shows the cursor now.
//   activate <hold ms>  opens a window of its own and makes it the foreground
//            window, as a program the user switches to would.
//   post     <window title> <message> <wParam>  posts one message to that window, as
//            the system would send it.
//   display  reports the display's mode now, the mode the system keeps as the desktop's
//            own, and the id of the adapter that shows it.
//   desktop  <width> <height>  makes that the display's mode and the desktop's own.
//   exitcode <program file name> <wait ms>  finds the running process of that program,
//            reports it, waits for it to end and reports the exit code the system
//            gives it (what a Windows program that started it would read).
#include <windows.h>

#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
FILE* report = nullptr;

LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

void Pump(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLEVENTS);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

HWND WaitForTopWindow(const char* caption, DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        HWND w = FindWindowA(nullptr, caption);
        if (w || static_cast<LONG>(end - GetTickCount()) <= 0) return w;
        Pump(50);
    }
}

// A message box with that caption. The first window of that title is taken unless it
// holds a dialog inside it (an installer's wizard holds its pages as child dialogs, and
// its boxes carry the wizard's title): then another top-level window of that title.
struct SBoxSearch {
    const char* caption;
    HWND found;
};
bool HoldsDialog(HWND w) { return FindWindowExA(w, nullptr, "#32770", nullptr) != nullptr; }
BOOL CALLBACK MatchBox(HWND w, LPARAM data) {
    auto* search = reinterpret_cast<SBoxSearch*>(data);
    char title[256] = "";
    GetWindowTextA(w, title, sizeof title);
    if (std::strcmp(title, search->caption) != 0 || HoldsDialog(w)) return TRUE;
    search->found = w;
    return FALSE;
}
HWND FindBox(const char* caption) {
    HWND w = FindWindowA(nullptr, caption);
    if (!w || !HoldsDialog(w)) return w;
    SBoxSearch search = {caption, nullptr};
    EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
HWND WaitForBox(const char* caption, DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        HWND w = FindBox(caption);
        if (w || static_cast<LONG>(end - GetTickCount()) <= 0) return w;
        Pump(50);
    }
}

std::string Text(HWND w) {
    char buffer[1024] = "";
    GetWindowTextA(w, buffer, sizeof buffer);
    // One line per field in the report.
    for (char* p = buffer; *p; ++p)
        if (*p == '\n') *p = '|';
        else if (*p == '\r') *p = ' ';
    return buffer;
}

// A visible white popup of its own class, named `name` for both its class and its
// title; null if it could not be made.
HWND MakeWhitePopup(const char* name, DWORD ex_style, int x, int y, int width, int height) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = name;
    RegisterClassA(&wc);
    return CreateWindowExA(ex_style, name, name, WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                           instance, nullptr);
}

int Preview(const char* saver, DWORD hold) {
    // A popup with exactly the control panel's 152 x 112 preview client area.
    HWND parent = MakeWhitePopup("Preview Parent", 0, 40, 40, 152, 112);
    if (!parent) return 2;
    Pump(200);

    char command[1024];
    std::snprintf(command, sizeof command, "\"%s\" /p %lu", saver,
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::fprintf(report, "start failed\n");
        return 1;
    }
    HWND child = nullptr;
    const DWORD give_up = GetTickCount() + 30000;
    while (!child && static_cast<LONG>(give_up - GetTickCount()) > 0) {
        Pump(20);
        child = FindWindowExA(parent, nullptr, "Korvello Splash Window", nullptr);
    }
    if (child) {
        Pump(300);  // CreateWindowExA shows the window only once its creation is done
        RECT rc;
        GetClientRect(child, &rc);
        LONG style = GetWindowLongA(child, GWL_STYLE);
        std::fprintf(report, "child=%ldx%ld\ntitle=%s\nchild_style=%d\nvisible=%d\n", rc.right - rc.left,
                     rc.bottom - rc.top, Text(child).c_str(), (style & WS_CHILD) ? 1 : 0,
                     IsWindowVisible(child) ? 1 : 0);
    } else {
        std::fprintf(report, "child=none\n");
    }
    std::fprintf(report, "running=%d\n", WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT ? 1 : 0);
    std::fflush(report);
    Pump(hold);  // the suite takes its screenshot now

    DWORD destroyed = GetTickCount();
    DestroyWindow(parent);
    DWORD waited = WaitForSingleObject(pi.hProcess, 10000);
    std::fprintf(report, "ended=%d\nafter_ms=%lu\n", waited == WAIT_OBJECT_0 ? 1 : 0,
                 static_cast<unsigned long>(GetTickCount() - destroyed));
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}

struct SBoxTexts {
    std::string all;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM data) {
    char cls[64] = "";
    GetClassNameA(child, cls, sizeof cls);
    if (_stricmp(cls, "Static") == 0 && !Text(child).empty())
        reinterpret_cast<SBoxTexts*>(data)->all += "text=" + Text(child) + "\n";
    else if (_stricmp(cls, "Button") == 0)
        reinterpret_cast<SBoxTexts*>(data)->all += "button=" + Text(child) + "\n";
    return TRUE;
}

int MessageBoxCase(const char* caption, DWORD wait, WPARAM button) {
    HWND box = WaitForBox(caption, wait);
    if (!box) {
        std::fprintf(report, "box=none\n");
        return 1;
    }
    // The box may be found while its controls are still being made.
    SBoxTexts texts;
    const DWORD give_up = GetTickCount() + 10000;
    while (texts.all.empty() && static_cast<LONG>(give_up - GetTickCount()) > 0) {
        Pump(50);
        EnumChildWindows(box, CollectChild, reinterpret_cast<LPARAM>(&texts));
    }
    std::fprintf(report, "box=found\n%s", texts.all.c_str());
    std::fflush(report);
    PostMessageA(box, WM_COMMAND, button, 0);
    return 0;
}

// One line per control: check states, the mode list, the slider and the label.
void ReportDialog(HWND dlg, const std::string& prefix) {
    auto check = [&](int id) { return static_cast<int>(SendDlgItemMessageA(dlg, id, BM_GETCHECK, 0, 0)); };
    HWND combo = GetDlgItem(dlg, 1008);
    // The entry's text through the wide message: Wine hands the narrow one's text
    // across processes in wide characters.
    wchar_t wide[64] = L"";
    char mode[64] = "";
    int sel = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    if (sel >= 0 && SendMessageW(combo, CB_GETLBTEXTLEN, sel, 0) < 64) {
        SendMessageW(combo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(wide));
        WideCharToMultiByte(CP_ACP, 0, wide, -1, mode, sizeof mode, nullptr, nullptr);
    }
    const char* p = prefix.c_str();
    std::fprintf(report,
                 "%slabel=%s\n%sdesktop=%d\n%ssounds=%d\n%sfps=%d\n%sdemon=%d\n%smode_index=%d\n%smode=%s\n"
                 "%smodes=%d\n%smode_enabled=%d\n%sslider=%d\n",
                 p, Text(GetDlgItem(dlg, 1027)).c_str(), p, check(1010), p, check(1011), p, check(1012), p,
                 check(1013), p, sel, p, mode, p, static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)), p,
                 IsWindowEnabled(combo) ? 1 : 0, p, static_cast<int>(SendDlgItemMessageA(dlg, 1021, TBM_GETPOS, 0, 0)));
    std::fflush(report);
}

// Reports the dialog as it opened, then works through `steps`, a comma-separated
// list of what a user would do:
//   click:ID      clicks that button or check box (OK and Cancel end the dialog)
//   key:ID:VK     presses and releases virtual key VK on that control
//   report        reports the controls again, each line prefixed "N." (N counts from 1)
// Without OK or Cancel among the steps the dialog stays open.
int Settings(DWORD wait, const char* steps) {
    HWND dlg = WaitForTopWindow("Zenthor 3D: Settings", wait);
    if (!dlg) {
        std::fprintf(report, "dialog=none\n");
        return 1;
    }
    Pump(300);  // let the dialog finish its initialisation
    HWND picture = FindWindowExA(GetDlgItem(dlg, 1006), nullptr, "Korvello Splash Window", nullptr);
    std::fprintf(report, "dialog=found\npicture=%d\ntitle=%s\n", picture ? 1 : 0,
                 Text(GetDlgItem(dlg, 1017)).c_str());
    if (picture) {
        RECT pr;
        GetWindowRect(picture, &pr);
        std::fprintf(report, "picture_rect=%ldx%ld+%ld+%ld\n", pr.right - pr.left, pr.bottom - pr.top, pr.left,
                     pr.top);
    }
    ReportDialog(dlg, "");
    int reports = 0;
    std::string all = steps;
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(',', start);
        if (end == std::string::npos) end = all.size();
        std::string step = all.substr(start, end - start);
        start = end + 1;
        int id = 0;
        unsigned vk = 0;
        if (step == "report") {
            ReportDialog(dlg, std::to_string(++reports) + ".");
        } else if (std::sscanf(step.c_str(), "click:%d", &id) == 1) {
            // Sent, not posted: the click is handled before the next step.
            SendDlgItemMessageA(dlg, id, BM_CLICK, 0, 0);
            if (id == IDOK || id == IDCANCEL) break;
            Pump(100);
        } else if (std::sscanf(step.c_str(), "key:%d:%i", &id, &vk) == 2) {
            HWND control = GetDlgItem(dlg, id);
            SendMessageA(control, WM_KEYDOWN, vk, 1);
            SendMessageA(control, WM_KEYUP, vk, 0xC0000001);
            Pump(100);
        } else if (!step.empty()) {
            std::fprintf(report, "bad_step=%s\n", step.c_str());
        }
    }
    std::fflush(report);
    return 0;
}

// A window of another program takes the foreground while the saver runs.
int Activate(DWORD hold) {
    HWND other = MakeWhitePopup("Other Program", WS_EX_TOPMOST, 100, 100, 300, 200);
    if (!other) return 2;
    SetForegroundWindow(other);
    SetFocus(other);
    Pump(200);
    std::fprintf(report, "foreground=%d\n", GetForegroundWindow() == other ? 1 : 0);
    std::fflush(report);
    Pump(hold);
    DestroyWindow(other);
    return 0;
}

// The cursor as the system counts it for the foreground window's thread.
int Cursor() {
    CURSORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetCursorInfo(&info)) {
        std::fprintf(report, "cursor=unknown\n");
        return 1;
    }
    std::fprintf(report, "cursor=%s\n", (info.flags & CURSOR_SHOWING) ? "showing" : "hidden");
    return 0;
}

bool ModeOf(DWORD which, DEVMODEA* mode) {
    *mode = {};
    mode->dmSize = sizeof *mode;
    return EnumDisplaySettingsA(nullptr, which, mode) != FALSE;
}

void ReportMode(const char* name, DWORD which) {
    DEVMODEA mode;
    if (ModeOf(which, &mode))
        std::fprintf(report, "%s=%lux%lux%lu\n", name, mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel);
    else
        std::fprintf(report, "%s=unknown\n", name);
}

// The adapter id is made anew whenever the system rebuilds its records of the display.
int Display() {
    ReportMode("current", ENUM_CURRENT_SETTINGS);
    ReportMode("registry", ENUM_REGISTRY_SETTINGS);
    UINT32 paths = 0;
    UINT32 modes = 0;
    DISPLAYCONFIG_PATH_INFO path[4];
    DISPLAYCONFIG_MODE_INFO mode[8];
    if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &paths, &modes) == ERROR_SUCCESS && paths >= 1 &&
        paths <= 4 && modes <= 8 &&
        QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &paths, path, &modes, mode, nullptr) == ERROR_SUCCESS &&
        paths >= 1) {
        std::fprintf(report, "adapter=%08lx%08lx\n", static_cast<unsigned long>(path[0].sourceInfo.adapterId.HighPart),
                     static_cast<unsigned long>(path[0].sourceInfo.adapterId.LowPart));
    } else {
        std::fprintf(report, "adapter=unknown\n");
    }
    return 0;
}

int Desktop(DWORD width, DWORD height) {
    DEVMODEA mode;
    if (!ModeOf(ENUM_CURRENT_SETTINGS, &mode)) return 1;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = 32;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    const LONG result = ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY);
    std::fprintf(report, "result=%ld\n", result);
    return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}

DWORD FindProcess(const char* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    DWORD id = 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more && !id; more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, name) == 0) id = entry.th32ProcessID;
    CloseHandle(snapshot);
    return id;
}

int ExitCode(const char* name, DWORD wait) {
    HANDLE process = nullptr;
    const DWORD give_up = GetTickCount() + 30000;
    for (;;) {
        const DWORD id = FindProcess(name);
        if (id) process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        if (process || static_cast<LONG>(give_up - GetTickCount()) <= 0) break;
        Sleep(100);
    }
    if (!process) {
        std::fprintf(report, "found=0\n");
        return 1;
    }
    std::fprintf(report, "found=1\n");
    std::fflush(report);
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process, wait) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code)) {
        std::fprintf(report, "exit=running\n");
        CloseHandle(process);
        return 1;
    }
    std::fprintf(report, "exit=%lu\n", static_cast<unsigned long>(code));
    CloseHandle(process);
    return 0;
}

int Post(const char* title, UINT message, WPARAM wParam) {
    HWND w = FindWindowA(nullptr, title);
    std::fprintf(report, "window=%s\n", w ? "found" : "none");
    if (!w) return 1;
    return PostMessageA(w, message, wParam, 0) ? 0 : 1;
}
}  // namespace

// Copied into a test prefix as system32\control.exe (with a native override), the helper
// stands in for the control panel: it appends its command line to the file that
// ZENTHOR_STANDIN_LOG names and ends, so a test sees what a program asked the system to open.
bool StandIn() {
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    const char* name = std::strrchr(self, '\\');
    name = name ? name + 1 : self;
    if (_stricmp(name, "control.exe") != 0) return false;
    if (const char* log = std::getenv("ZENTHOR_STANDIN_LOG")) {
        if (FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", GetCommandLineA());
            std::fclose(f);
        }
    }
    return true;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (StandIn()) return 0;
    if (__argc < 3) return 2;
    report = std::fopen(__argv[2], "w");
    if (!report) return 2;
    const char* mode = __argv[1];
    int result = 2;
    if (std::strcmp(mode, "preview") == 0 && __argc >= 5)
        result = Preview(__argv[3], static_cast<DWORD>(std::atol(__argv[4])));
    else if (std::strcmp(mode, "msgbox") == 0 && __argc >= 5)
        result = MessageBoxCase(__argv[3], static_cast<DWORD>(std::atol(__argv[4])),
                                __argc >= 6 ? static_cast<WPARAM>(std::atol(__argv[5])) : IDOK);
    else if (std::strcmp(mode, "post") == 0 && __argc >= 6)
        result = Post(__argv[3], static_cast<UINT>(std::strtoul(__argv[4], nullptr, 0)),
                      static_cast<WPARAM>(std::strtoul(__argv[5], nullptr, 0)));
    else if (std::strcmp(mode, "settings") == 0 && __argc >= 4)
        result = Settings(static_cast<DWORD>(std::atol(__argv[3])), __argc >= 5 ? __argv[4] : "");
    else if (std::strcmp(mode, "cursor") == 0)
        result = Cursor();
    else if (std::strcmp(mode, "activate") == 0 && __argc >= 4)
        result = Activate(static_cast<DWORD>(std::atol(__argv[3])));
    else if (std::strcmp(mode, "exitcode") == 0 && __argc >= 5)
        result = ExitCode(__argv[3], static_cast<DWORD>(std::atol(__argv[4])));
    else if (std::strcmp(mode, "display") == 0)
        result = Display();
    else if (std::strcmp(mode, "desktop") == 0 && __argc >= 5)
        result = Desktop(static_cast<DWORD>(std::atol(__argv[3])), static_cast<DWORD>(std::atol(__argv[4])));
    std::fclose(report);
    return result;
}

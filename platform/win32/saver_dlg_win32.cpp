// The settings dialog on Win32: template 102 run modally by a dialog procedure,
// with the controls reached by id through the standard control messages.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "base/trail.h"
#include "platform/dialog_box.h"
#include "platform/win32/help_file.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_services.h"

namespace {

// The dialog's window and its controls, reached by id through the standard control messages.
class CWin32Dialog : public CDialogWindow, public CDialogControls {
public:
    explicit CWin32Dialog(HWND d) : dialog(d) {}
    LRESULT Send(int id, UINT message, WPARAM wParam, LPARAM lParam) {
        return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
    }
    void ResetCombo(int id) override { Send(id, CB_RESETCONTENT, 0, 0); }
    void InsertComboString(int id, int index, const char* text) override {
        Send(id, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    }
    int GetComboSelection(int id) override { return static_cast<int>(Send(id, CB_GETCURSEL, 0, 0)); }
    void SetComboSelection(int id, int index) override { Send(id, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
    int GetCheck(int id) override { return static_cast<int>(Send(id, BM_GETCHECK, 0, 0)); }
    void SetCheck(int id, int state) override { Send(id, BM_SETCHECK, static_cast<WPARAM>(state), 0); }
    void SetSliderRange(int id, int minimum, int maximum, bool redraw) override {
        Send(id, TBM_SETRANGEMIN, FALSE, minimum);
        Send(id, TBM_SETRANGEMAX, redraw ? TRUE : FALSE, maximum);
    }
    int GetSliderPosition(int id) override { return static_cast<int>(Send(id, TBM_GETPOS, 0, 0)); }
    void SetSliderPosition(int id, int position, bool redraw) override {
        Send(id, TBM_SETPOS, redraw ? TRUE : FALSE, position);
    }
    void EnableControl(int id, bool enable) override { EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE); }
    void SetControlText(int id, const char* text) override { SetDlgItemTextA(dialog, id, text); }

    WindowHandle Window() override { return FromHwnd(dialog); }
    WindowHandle ControlWindow(int id) override { return FromHwnd(GetDlgItem(dialog, id)); }
    void Center() override;
    void ShowWaitCursor(bool wait) override {
        if (wait)
            previousCursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        else
            SetCursor(previousCursor);
    }

    HWND dialog;
    HCURSOR previousCursor = nullptr;
};

// What one run of the dialog keeps: the events it sends, the icon it draws, and from
// WM_INITDIALOG on its window.
struct SDialogRun {
    CDialogEvents* events;
    HICON icon;
    std::unique_ptr<CWin32Dialog> dialog;
};

// Centred on the work area, as a dialog without an owner is.
void CWin32Dialog::Center() {
    RECT work, rc;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    GetWindowRect(dialog, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int x = work.left + (work.right - work.left - w) / 2;
    int y = work.top + (work.bottom - work.top - h) / 2;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL OnInitDialog(SDialogRun& run, HWND window) {
    run.dialog.reset(new CWin32Dialog(window));
    run.events->OnInitDialog(*run.dialog, *run.dialog);
    return TRUE;
}

// Only the minimised dialog is drawn here: the icon, centred.
BOOL OnPaint(SDialogRun& run, HWND window) {
    CTrailFrame trail("CSaverDlg::OnPaint");
    if (!IsIconic(window)) return FALSE;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SendMessageA(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    RECT rc;
    GetClientRect(window, &rc);
    DrawIcon(dc, (rc.right - rc.left - cx + 1) / 2, (rc.bottom - rc.top - cy + 1) / 2, run.icon);
    EndPaint(window, &ps);
    return TRUE;
}

INT_PTR CALLBACK SaverDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SDialogRun* run = reinterpret_cast<SDialogRun*>(GetWindowLongPtrA(window, DWLP_USER));
    if (message == WM_INITDIALOG) {
        run = reinterpret_cast<SDialogRun*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(run));
        return OnInitDialog(*run, window);
    }
    if (run == nullptr || !run->dialog) return FALSE;
    CDialogEvents& events = *run->events;
    switch (message) {
    case WM_PAINT:
        return OnPaint(*run, window);
    case WM_QUERYDRAGICON:
        // One of the messages whose result a dialog procedure returns itself,
        // not through DWLP_MSGRESULT: the icon handle is the answer.
        return reinterpret_cast<INT_PTR>(run->icon);
    case WM_HSCROLL:
        // Then the default handling.
        events.OnHScroll();
        return FALSE;
    case WM_CREATE: {
        CTrailFrame trail("CSaverDlg::OnCreate");  // default processing only
        return FALSE;
    }
    case WM_DESTROY: {
        CTrailFrame trail("CSaverDlg::OnDestroy");  // default processing only
        return FALSE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_USE_DESKTOP:
        case IDC_ENABLE_SOUNDS:
        case IDC_SHOW_FPS:
        case IDC_SHOW_DEMON:
            events.OnSettingChanged();
            return TRUE;
        case IDC_MORE_INFO:
            events.OnAbout();
            return TRUE;
        case IDC_LOAD_DEFAULTS:
            events.OnLoadDefaults();
            return TRUE;
        case IDOK:
            events.OnOK();
            EndDialog(window, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(window, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

}  // namespace

// LoadIconA returns a shared icon, so nobody has to destroy it.
uintptr_t CWin32DialogBox::LoadAppIcon(InstanceHandle instance) {
    return reinterpret_cast<uintptr_t>(LoadIconA(ToHinstance(instance), MAKEINTRESOURCEA(APP_ICON_ID)));
}

int CWin32DialogBox::RunModal(const SDialogSetup& setup, CDialogEvents& events) {
    INITCOMMONCONTROLSEX classes = {sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    SDialogRun run = {&events, reinterpret_cast<HICON>(setup.icon), nullptr};
    INT_PTR result = DialogBoxParamA(ToHinstance(setup.instance), MAKEINTRESOURCEA(SETTINGS_DIALOG_ID),
                                     ToHwnd(setup.parent), SaverDlgProc, reinterpret_cast<LPARAM>(&run));
    return static_cast<int>(result);
}

namespace {
// The full path of the running .scr, however long.
std::string ProgramFile() {
    std::string file(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, &file[0], static_cast<DWORD>(file.size()));
        if (length == 0) return "";
        // The length excludes the terminator, so a complete path is always shorter than the
        // buffer. 259 characters fit into 260 bytes; a longer path fills the buffer, returns 260
        // and leads to a retry with 520.
        if (length < file.size()) return file.substr(0, length);
        // Ends the doubling: 260, 520 and so on up to 33280, the first size past the limit. If
        // even that is too small, the result is empty.
        if (file.size() >= 32768) return "";
        file.resize(file.size() * 2);  // cut short: try a larger buffer
    }
}
}  // namespace

// The ReadMe.chm beside the .scr, not the settings' relative path: a control panel
// starts "/c" from a folder of its own.
void CWin32DialogBox::OpenHelp() {
    std::string path = HelpFileBeside(ProgramFile());
    // With no path nothing is opened; a failure to open the file is not reported.
    if (!path.empty()) ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

CDialogBox& PlatformDialogBox() {
    static CWin32DialogBox dialogs;
    return dialogs;
}

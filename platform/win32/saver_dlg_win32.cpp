// The settings dialog on Win32: template 102 run modally by a dialog procedure,
// with the controls reached by id through the standard control messages.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include "base/settings.h"
#include "base/trail.h"
#include "dialog/saver_dlg.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_services.h"

namespace {

class CWin32Controls : public CDialogControls {
public:
    explicit CWin32Controls(HWND d) : dialog(d) {}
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

    HWND dialog;
};

// Centred on the work area, as a dialog without an owner is.
void CenterOnWorkArea(HWND window) {
    RECT work, rc;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    GetWindowRect(window, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int x = work.left + (work.right - work.left - w) / 2;
    int y = work.top + (work.bottom - work.top - h) / 2;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL OnInitDialog(CSaverDlg& self, HWND window) {
    CTrailFrame trail("CSaverDlg::OnInitDialog");
    self.hWnd = FromHwnd(window);
    self.controls.reset(new CWin32Controls(window));
    self.data.reset(new CSaverDlgData(*self.controls));
    self.data->OnInitDialog();
    CenterOnWorkArea(window);
    self.m_Picture.Create(self.instance, FromHwnd(GetDlgItem(window, IDC_PICTURE_FRAME)), PREVIEW_BITMAP_ID);
    self.data->SyncSettings(true, true);
    return TRUE;
}

// Only the minimised dialog is drawn here: the icon, centred.
BOOL OnPaint(CSaverDlg& self, HWND window) {
    CTrailFrame trail("CSaverDlg::OnPaint");
    if (!IsIconic(window)) return FALSE;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SendMessageA(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    RECT rc;
    GetClientRect(window, &rc);
    DrawIcon(dc, (rc.right - rc.left - cx + 1) / 2, (rc.bottom - rc.top - cy + 1) / 2,
             reinterpret_cast<HICON>(self.m_hIcon));
    EndPaint(window, &ps);
    return TRUE;
}

void OnAbout() {
    CTrailFrame trail("CSaverDlg::OnAbout");
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    ShowHelp();
    SetCursor(previous);
}

void OnOK(CSaverDlg& self, HWND window) {
    CTrailFrame trail("CSaverDlg::OnOk");
    self.data->OnOK();
    EndDialog(window, IDOK);
}

INT_PTR CALLBACK SaverDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CSaverDlg* self = reinterpret_cast<CSaverDlg*>(GetWindowLongPtrA(window, DWLP_USER));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CSaverDlg*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
        return OnInitDialog(*self, window);
    }
    if (self == nullptr || !self->data) return FALSE;
    switch (message) {
    case WM_PAINT:
        return OnPaint(*self, window);
    case WM_QUERYDRAGICON:
        // One of the messages whose result a dialog procedure returns itself,
        // not through DWLP_MSGRESULT: the icon handle is the answer.
        return static_cast<INT_PTR>(self->m_hIcon);
    case WM_HSCROLL:
        self->data->OnHScroll();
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
            self->data->OnSettingChanged();
            return TRUE;
        case IDC_MORE_INFO:
            OnAbout();
            return TRUE;
        case IDC_LOAD_DEFAULTS:
            self->data->OnLoadDefaults();
            return TRUE;
        case IDOK:
            OnOK(*self, window);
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

uintptr_t CWin32DialogBox::LoadAppIcon(InstanceHandle instance) {
    return reinterpret_cast<uintptr_t>(LoadIconA(ToHinstance(instance), MAKEINTRESOURCEA(APP_ICON_ID)));
}

int CWin32DialogBox::RunModal(CSaverDlg& dialog) {
    INITCOMMONCONTROLSEX classes = {sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    INT_PTR result = DialogBoxParamA(ToHinstance(dialog.instance), MAKEINTRESOURCEA(SETTINGS_DIALOG_ID),
                                     ToHwnd(dialog.parent), SaverDlgProc, reinterpret_cast<LPARAM>(&dialog));
    return static_cast<int>(result);
}

namespace {
// The full path of the running .scr, however long.
std::string ProgramFile() {
    std::string file(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, &file[0], static_cast<DWORD>(file.size()));
        if (length == 0) return "";
        if (length < file.size()) return file.substr(0, length);
        if (file.size() >= 32768) return "";
        file.resize(file.size() * 2);  // cut short: try a larger buffer
    }
}
}  // namespace

// The ReadMe.chm beside the .scr, not the settings' relative path: a control panel
// starts "/c" from a folder of its own.
void CWin32DialogBox::OpenHelp() {
    std::string path = HelpFileBeside(ProgramFile());
    if (!path.empty()) ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

CDialogBox& PlatformDialogBox() {
    static CWin32DialogBox dialogs;
    return dialogs;
}

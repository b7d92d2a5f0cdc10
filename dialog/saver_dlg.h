// The settings dialog. The rules (how values move between Settings, the dialog's
// members and its controls) are portable and live in CSaverDlgData; each back end
// supplies the controls and the modal dialog around them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "display/splash_wnd.h"
#include "platform/handles.h"
#include "platform/resource.h"

// Resource and control identifiers of dialog template 102.
constexpr int SETTINGS_DIALOG_ID = 102;
constexpr int APP_ICON_ID = 128;
enum : int {
    IDC_LOAD_DEFAULTS = 4,
    IDC_PICTURE_FRAME = 1006,
    IDC_MODE_COMBO = 1008,
    IDC_USE_DESKTOP = 1010,
    IDC_ENABLE_SOUNDS = 1011,
    IDC_SHOW_FPS = 1012,
    IDC_SHOW_DEMON = 1013,
    IDC_MORE_INFO = 1015,
    IDC_TITLE_TEXT = 1017,
    IDC_CAMERA_SLIDER = 1021,
    IDC_CAMERA_LABEL = 1027,
};

// What the dialog logic needs of its controls, by control id.
class CDialogControls {
public:
    virtual ~CDialogControls() {}
    virtual void ResetCombo(int id) = 0;
    virtual void InsertComboString(int id, int index, const char* text) = 0;
    virtual int GetComboSelection(int id) = 0;  // -1 when nothing is selected
    virtual void SetComboSelection(int id, int index) = 0;
    virtual int GetCheck(int id) = 0;
    virtual void SetCheck(int id, int state) = 0;
    virtual void SetSliderRange(int id, int minimum, int maximum, bool redraw) = 0;
    virtual int GetSliderPosition(int id) = 0;
    virtual void SetSliderPosition(int id, int position, bool redraw) = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual void SetControlText(int id, const char* text) = 0;
};

// Data exchange in both directions, with the semantics the dialog relies on.
// save = true: control -> member; false: member -> control.
void ExchangeCheck(CDialogControls& controls, int id, int32_t& value, bool save);
void ExchangeComboIndex(CDialogControls& controls, int id, int32_t& value, bool save);
void ExchangeSlider(CDialogControls& controls, int id, int32_t& value, bool save);

class CSaverDlgData {
public:
    explicit CSaverDlgData(CDialogControls& controls);

    void DoDataExchange(bool save);
    void UpdateData(bool save) { DoDataExchange(save); }
    // fill: rebuild the mode list and slider range; save: controls -> Settings.
    // Always ends by showing Settings in the controls.
    void SyncSettings(bool fill, bool save);

    void OnInitDialog() { UpdateData(false); }  // the first exchange, construction values
    void OnSettingChanged() { SyncSettings(false, true); }
    void OnHScroll() { SyncSettings(false, true); }
    void OnLoadDefaults();
    void OnOK();  // sync, then the closing exchange

    CDialogControls& controls;
    int32_t m_bDesktop = 0;
    int32_t m_bSounds = 0;
    int32_t m_nMode = -1;
    int32_t m_bShowFPS = 0;
    int32_t m_nCameraTime = 0;
    int32_t m_bDemon = 0;
};

std::string CameraLabelText(int32_t cameraTime);
// The help file in the folder of the program file `programFile` (a full path, with
// either separator), whatever the current folder is; empty when `programFile` names
// no folder. The "Path" setting is not consulted: a relative one would name a folder
// under whatever directory the program was started from.
std::string HelpFileBeside(const std::string& programFile);
// Opens the help through the back end's dialog box (trail frame "ShowHelp").
void ShowHelp();

// The modal dialog; the back end's dialog box (platform/dialog_box.h) shows it.
class CSaverDlg {
public:
    CSaverDlg(InstanceHandle instance, WindowHandle parent);
    virtual ~CSaverDlg();
    int DoModal();  // 1 (IDOK) when the user confirmed

    InstanceHandle instance;
    WindowHandle parent;
    WindowHandle hWnd = 0;
    uintptr_t m_hIcon = 0;
    std::unique_ptr<CDialogControls> controls;
    std::unique_ptr<CSaverDlgData> data;
    CSplashWnd m_Picture;
};

// The settings dialog. The rules (how values move between Settings, the dialog's
// members and its controls, and what each handler does in which order) are portable
// and live here; each back end supplies the window, the controls and the modal loop
// around them (platform/dialog_box.h) and tells CSaverDlg what the user does.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "display/splash_wnd.h"
#include "platform/dialog_box.h"
#include "platform/handles.h"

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
// Opens the help through the back end's dialog box (trail frame "ShowHelp").
void ShowHelp();

// The modal dialog: the back end's dialog box (platform/dialog_box.h) shows it and
// sends it the dialog's events.
class CSaverDlg : public CDialogEvents {
public:
    CSaverDlg(InstanceHandle instance, WindowHandle parent);
    ~CSaverDlg() override;
    int DoModal();  // 1 (IDOK) when the user confirmed

    // The handlers. "CSaverDlg::OnInitDialog", "CSaverDlg::OnAbout" and
    // "CSaverDlg::OnOk" are trail frames; the others are not.
    void OnInitDialog(CDialogWindow& window, CDialogControls& controls) override;
    void OnSettingChanged() override;
    void OnHScroll() override;
    void OnLoadDefaults() override;
    void OnAbout() override;
    void OnOK() override;

    InstanceHandle instance;
    WindowHandle parent;
    WindowHandle hWnd = 0;  // while the dialog is open
    uintptr_t m_hIcon = 0;
    // The rules over the back end's controls, while the dialog is open.
    std::unique_ptr<CSaverDlgData> data;
    CSplashWnd m_Picture;

private:
    CDialogWindow* window = nullptr;  // while the dialog is open
};

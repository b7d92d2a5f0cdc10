// The settings dialog's rules: every check-box click and slider move writes the
// controls back into Settings at once, and the controls always show Settings.
#include "dialog/saver_dlg.h"

#include <cstdio>

#include "base/settings.h"
#include "base/settings_schema.h"
#include "base/trail.h"
#include "display/display.h"
#include "platform/dialog_box.h"
#include "platform/resource.h"

// Moves values between three places: the dialog's controls, the members of CSaverDlgData and the
// global Settings. The Exchange functions link one control with one member, DoDataExchange runs
// them for the whole dialog, and SyncSettings adds the step to and from Settings. CSaverDlg
// receives the back end's events and forwards them to a CSaverDlgData that lives from OnInitDialog
// until the modal loop ends. The mode list must be filled before a selection means anything, since
// the chosen mode is held as an index into it.
void ExchangeCheck(CDialogControls& controls, int id, int32_t& value, bool save) {
    if (save) {
        value = controls.GetCheck(id);
        return;
    }
    // A box takes only 0, 1 or 2; anything else is shown clear and forgotten.
    if (value < 0 || value > 2) value = 0;
    controls.SetCheck(id, value);
}

void ExchangeComboIndex(CDialogControls& controls, int id, int32_t& value, bool save) {
    if (save)
        value = controls.GetComboSelection(id);
    else
        controls.SetComboSelection(id, value);
}

void ExchangeSlider(CDialogControls& controls, int id, int32_t& value, bool save) {
    if (save)
        value = controls.GetSliderPosition(id);
    else
        controls.SetSliderPosition(id, value, true);
}

CSaverDlgData::CSaverDlgData(CDialogControls& c) : controls(c) {}

// Saving overwrites every member from its control, so a member changed but not yet shown loses its
// new value.
void CSaverDlgData::DoDataExchange(bool save) {
    ExchangeCheck(controls, IDC_USE_DESKTOP, m_bDesktop, save);
    ExchangeCheck(controls, IDC_ENABLE_SOUNDS, m_bSounds, save);
    ExchangeComboIndex(controls, IDC_MODE_COMBO, m_nMode, save);
    ExchangeCheck(controls, IDC_SHOW_FPS, m_bShowFPS, save);
    ExchangeSlider(controls, IDC_CAMERA_SLIDER, m_nCameraTime, save);
    ExchangeCheck(controls, IDC_SHOW_DEMON, m_bDemon, save);
}

// A value of 100 gives "Camera Velocity [100%]".
std::string CameraLabelText(int32_t cameraTime) {
    char text[64];
    std::snprintf(text, sizeof text, "%s [%d%c]", SettingOf(&SSettings::cameraTime).label,
                  static_cast<int>(cameraTime), '%');
    return text;
}

// Filling rules out saving, so (true, true) leaves Settings untouched. With both false, only the
// final part runs and shows Settings.
void CSaverDlgData::SyncSettings(bool fill, bool save) {
    if (fill) {
        controls.ResetCombo(IDC_MODE_COMBO);
        CDisplay display;
        // The first entry stays selected when no mode matches the stored one.
        m_nMode = 0;
        for (unsigned i = 0; i < display.GetModeCount(); ++i) {
            const SDisplayMode* mode = display.GetMode(static_cast<int>(i));
            char text[48];
            std::snprintf(text, sizeof text, "%dx%dx%d", static_cast<int>(mode->width), static_cast<int>(mode->height),
                          static_cast<int>(mode->bitsPerPixel));
            // The combo position equals the display's mode index, which lets m_nMode serve for
            // both.
            controls.InsertComboString(IDC_MODE_COMBO, static_cast<int>(i), text);
        }
        const SSettingInfo& camera = SettingOf(&SSettings::cameraTime);
        // The range is set before UpdateData moves the slider to a position in it.
        controls.SetSliderRange(IDC_CAMERA_SLIDER, camera.low, camera.high, false);
        UpdateData(false);
    }
    if (save && !fill) {
        UpdateData(true);
        // The index is looked up in a newly built CDisplay, so its order must match the one used
        // for the fill.
        CDisplay display;
        // The list always has a selection after the fill; should it not, the stored
        // mode is kept rather than read through a missing entry.
        if (const SDisplayMode* mode = display.GetMode(m_nMode)) {
            Settings.width = mode->width;
            Settings.height = mode->height;
            Settings.depth = mode->bitsPerPixel;
        }
        Settings.cameraTime = m_nCameraTime;
        // A box can also report 2, which is stored as 1.
        Settings.fps = m_bShowFPS != 0 ? 1 : 0;
        Settings.sounds = m_bSounds != 0 ? 1 : 0;
        Settings.demon = m_bDemon != 0 ? 1 : 0;
        Settings.desktop = m_bDesktop != 0 ? 1 : 0;
    }
    // Reading back from Settings gives the members the normalized flags, or the defaults after
    // OnLoadDefaults.
    m_nCameraTime = Settings.cameraTime;
    controls.SetControlText(IDC_CAMERA_LABEL, CameraLabelText(Settings.cameraTime).c_str());
    m_bShowFPS = Settings.fps;
    m_bSounds = Settings.sounds;
    m_bDemon = Settings.demon;
    m_bDesktop = Settings.desktop;
    controls.EnableControl(IDC_MODE_COMBO, Settings.desktop == 0);
    CDisplay display;
    for (unsigned i = 0; i < display.GetModeCount(); ++i) {
        const SDisplayMode* mode = display.GetMode(static_cast<int>(i));
        // All three values must match. The last match wins, and without one m_nMode keeps its
        // value.
        if (mode->width == Settings.width && mode->height == Settings.height && mode->bitsPerPixel == Settings.depth)
            m_nMode = static_cast<int32_t>(i);
    }
    UpdateData(false);
}

void CSaverDlgData::OnLoadDefaults() {
    SetDefaultSettings();
    // Saving here would overwrite the new defaults with the controls' old values.
    SyncSettings(false, false);
}

void CSaverDlgData::OnOK() {
    SyncSettings(false, true);
    // Refreshes the members only; Settings was already written by the sync.
    UpdateData(true);
}

void ShowHelp() {
    CTrailFrame trail("ShowHelp");
    GetDialogBox().OpenHelp();
}

CSaverDlg::CSaverDlg(InstanceHandle inst, WindowHandle owner) : instance(inst), parent(owner) {
    m_hIcon = GetDialogBox().LoadAppIcon(inst);
}

CSaverDlg::~CSaverDlg() {}

int CSaverDlg::DoModal() {
    // The controls are the back end's and end with the modal loop, however it ends.
    struct SClosed {
        CSaverDlg& dialog;
        ~SClosed() {
            // The data object holds a reference to the controls, so it must not outlive them. Once
            // it is null, the forwarding handlers do nothing.
            dialog.data.reset();
            dialog.window = nullptr;
            dialog.hWnd = 0;
        }
    } closed{*this};
    SDialogSetup setup;
    setup.instance = instance;
    setup.parent = parent;
    setup.icon = m_hIcon;
    return GetDialogBox().RunModal(setup, *this);
}

void CSaverDlg::OnInitDialog(CDialogWindow& dialogWindow, CDialogControls& controls) {
    CTrailFrame trail("CSaverDlg::OnInitDialog");
    window = &dialogWindow;
    hWnd = dialogWindow.Window();
    // Events that arrive before this point find no data and are ignored.
    data.reset(new CSaverDlgData(controls));
    // The first exchange, with the construction values.
    data->OnInitDialog();
    dialogWindow.Center();
    // Its result is not looked at; a frame without a window of its own shows the
    // picture itself.
    if (WindowHandle frame = dialogWindow.ControlWindow(IDC_PICTURE_FRAME))
        m_Picture.Create(instance, frame, PREVIEW_BITMAP_ID);
    // Replaces the construction values shown so far with those in Settings.
    data->SyncSettings(true, true);
}

void CSaverDlg::OnSettingChanged() {
    if (data) data->OnSettingChanged();
}

void CSaverDlg::OnHScroll() {
    if (data) data->OnHScroll();
}

void CSaverDlg::OnLoadDefaults() {
    if (data) data->OnLoadDefaults();
}

void CSaverDlg::OnAbout() {
    CTrailFrame trail("CSaverDlg::OnAbout");
    if (window) window->ShowWaitCursor(true);
    ShowHelp();
    if (window) window->ShowWaitCursor(false);
}

// Updates Settings in memory; writing the store is not done here.
void CSaverDlg::OnOK() {
    CTrailFrame trail("CSaverDlg::OnOk");
    if (data) data->OnOK();
}

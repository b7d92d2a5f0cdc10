// The settings dialog's window and the help file, made by the back end: dialog
// template 102 on Windows, a GTK dialog laid out alike on Linux. The back end builds
// the window and its controls and runs the modal loop; what the user does goes to the
// dialog's events, which the core implements with the dialog's rules.
#pragma once
#include <cstdint>

#include "platform/handles.h"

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

// The dialog's controls by id, as the standard controls behave: a check box takes
// 0, 1 or 2, a drop-down list has no selection (-1) after an index it does not hold,
// a trackbar keeps its position inside its range.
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

// The dialog's own window.
class CDialogWindow {
public:
    virtual ~CDialogWindow() {}
    virtual WindowHandle Window() = 0;
    // The window of control `id`, for a child window inside it; 0 where the back end
    // gives the control no window of its own (GTK shows the preview in its frame itself).
    virtual WindowHandle ControlWindow(int id) = 0;
    // Centres the dialog on the screen's work area.
    virtual void Center() = 0;
    // Shows the wait cursor (true) and the one it replaced (false).
    virtual void ShowWaitCursor(bool wait) = 0;
};

// What happens in the dialog, in the program's terms. The core's dialog implements it
// with its rules; the back end calls it from its handlers. A call may throw: the
// failure ends the dialog and leaves RunModal.
class CDialogEvents {
public:
    virtual ~CDialogEvents() {}
    // The window and its controls exist (and stay until RunModal returns); nothing has
    // been exchanged with the controls yet.
    virtual void OnInitDialog(CDialogWindow& window, CDialogControls& controls) = 0;
    virtual void OnSettingChanged() = 0;  // a check box was clicked
    virtual void OnHScroll() = 0;         // the slider moved
    virtual void OnLoadDefaults() = 0;
    virtual void OnAbout() = 0;  // "More Info..."
    virtual void OnOK() = 0;     // OK was pressed; the dialog ends with 1 after it
};

// How the dialog is shown.
struct SDialogSetup {
    InstanceHandle instance = 0;
    WindowHandle parent = 0;
    uintptr_t icon = 0;  // drawn while the dialog is minimised; 0 for none
};

class CDialogBox {
public:
    virtual ~CDialogBox() {}
    // The application icon for the dialog (0 when there is none).
    virtual uintptr_t LoadAppIcon(InstanceHandle instance) = 0;
    // Shows the dialog modally; 1 (IDOK) when the user confirmed, 2 (IDCANCEL) otherwise.
    virtual int RunModal(const SDialogSetup& setup, CDialogEvents& events) = 0;
    // Opens the help, which each back end finds beside its own program file, never
    // under the current folder (the "Path" setting is kept but not consulted).
    virtual void OpenHelp() = 0;
};

// The installed dialog box; without one the dialog ends at once as a Cancel.
CDialogBox& GetDialogBox();
void SetDialogBox(CDialogBox* box);

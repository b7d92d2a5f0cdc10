// The settings dialog's window and the help file, made by the back end. The
// dialog's rules and fields are the core's (dialog/); the back end builds the
// controls, runs the modal loop and calls the rules.
#pragma once
#include <cstdint>

#include "platform/handles.h"

class CSaverDlg;

class CDialogBox {
public:
    virtual ~CDialogBox() {}
    // The application icon for the dialog (0 when there is none).
    virtual uintptr_t LoadAppIcon(InstanceHandle instance) = 0;
    // Shows the dialog modally; 1 (IDOK) when the user confirmed, 2 (IDCANCEL) otherwise.
    virtual int RunModal(CSaverDlg& dialog) = 0;
    // Opens the help, which each back end finds beside its own program file, never
    // under the current folder (the "Path" setting is kept but not consulted).
    virtual void OpenHelp() = 0;
};

// The installed dialog box; without one the dialog ends at once as a Cancel.
CDialogBox& GetDialogBox();
void SetDialogBox(CDialogBox* box);

// What the Linux program and its GTK module (zenthor3d-gtk.so) say to each other.
// Only the settings dialog and the fatal report need GTK, so the saver, preview and
// embedded runs never load it: the program opens the module the first time one of
// the two is shown. Between the two sides there are only the virtual calls below and
// those of platform/dialog_box.h (SRgbImage is plain data); no symbol of either is
// looked up by the other, and the module is never closed while the program runs.
#pragma once
#include <cstdint>

#include "platform/dialog_box.h"

struct SRgbImage;

// The program's side of the settings dialog: the dialog's events, which may throw
// (the module keeps the first failure and rethrows it once the dialog is closed),
// and the picture for its frame.
class CGtkDialogHost : public CDialogEvents {
public:
    // The preview picture for the dialog's frame; false when the program carries none.
    virtual bool LoadPreview(SRgbImage* picture) = 0;
};

class CGtkModule {
public:
    virtual ~CGtkModule() {}
    // 1 (OK) or 2 (Cancel; also when no display answers).
    virtual int RunSettingsDialog(CGtkDialogHost& host) = 0;
    // The report box; false when no display answers.
    virtual bool ShowMessage(const char* text, const char* caption, unsigned flags) = 0;
};

// The module's one exported function, looked up by this name; null for another version.
constexpr int GTK_MODULE_VERSION = 2;
#define ZENTHOR_GTK_MODULE_ENTRY "ZenthorGtkModule"
extern "C" typedef CGtkModule* (*GtkModuleEntry)(int version);

// The program's side: the module loaded from beside the program (never from the
// current folder), or null when it is missing or will not load.
CGtkModule* LoadGtkModule();

// Inside the module (gtk/saver_dlg_gtk.cpp, gtk/message_box_gtk.cpp).
int GtkRunSettingsDialog(CGtkDialogHost& host);
bool GtkShowMessage(const char* text, const char* caption, unsigned flags);

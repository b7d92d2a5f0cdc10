// The settings dialog on Linux: the program's side. The window is the GTK module's;
// the dialog's rules run here, in the trail frames the Windows dialog has.
#include <gio/gio.h>

#include <string>

#include "base/trail.h"
#include "dialog/saver_dlg.h"
#include "platform/linux/help_locator.h"
#include "platform/x11/gtk_module.h"
#include "platform/x11/preview_picture.h"
#include "platform/x11/x11_services.h"

namespace {
constexpr int ID_CANCEL = 2;

class CDialogHost : public CGtkDialogHost {
public:
    explicit CDialogHost(CSaverDlg& d) : dialog(d) {}
    void SetWindow(uintptr_t window) override { dialog.hWnd = window; }
    void OnInitDialog(CDialogControls* controls) override {
        dialog.controls.reset(controls);
        dialog.data.reset(new CSaverDlgData(*dialog.controls));
        CTrailFrame trail("CSaverDlg::OnInitDialog");
        dialog.data->OnInitDialog();
        dialog.data->SyncSettings(true, true);
    }
    void OnSettingChanged() override { dialog.data->OnSettingChanged(); }
    void OnHScroll() override { dialog.data->OnHScroll(); }
    void OnLoadDefaults() override { dialog.data->OnLoadDefaults(); }
    void OnMoreInfo() override {
        CTrailFrame trail("CSaverDlg::OnAbout");
        ShowHelp();
    }
    void OnOK() override {
        CTrailFrame trail("CSaverDlg::OnOk");
        dialog.data->OnOK();
    }
    bool LoadPreview(SRgbImage* picture) override { return LoadPreviewPicture(picture); }

    CSaverDlg& dialog;
};
}  // namespace

int CX11DialogBox::RunModal(CSaverDlg& dialog) {
    CGtkModule* module = LoadGtkModule();
    if (!module) return ID_CANCEL;
    CDialogHost host(dialog);
    return module->RunSettingsDialog(host);
}

void CX11DialogBox::OpenHelp() {
    // Found from the program's own path, never the current folder; opened by the
    // desktop's handler for HTML, never through a shell.
    std::string document = FindHelpDocument(ProgramPath(), IsRegularFile);
    if (document.empty()) return;
    gchar* absolute = g_canonicalize_filename(document.c_str(), nullptr);
    gchar* uri = absolute ? g_filename_to_uri(absolute, nullptr, nullptr) : nullptr;
    if (uri) g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
    g_free(uri);
    g_free(absolute);
}

CDialogBox& PlatformDialogBox() {
    static CX11DialogBox dialogs;
    return dialogs;
}

// The settings dialog on Linux: the program's side. The window is the GTK module's;
// its events go on to the dialog, and the preview picture comes from the program.
#include <gio/gio.h>

#include <string>

#include "platform/linux/help_locator.h"
#include "platform/x11/gtk_module.h"
#include "platform/x11/preview_picture.h"
#include "platform/x11/x11_services.h"

namespace {
constexpr int ID_CANCEL = 2;

class CDialogHost : public CGtkDialogHost {
public:
    explicit CDialogHost(CDialogEvents& e) : events(e) {}
    void OnInitDialog(CDialogWindow& window, CDialogControls& controls) override {
        events.OnInitDialog(window, controls);
    }
    void OnSettingChanged() override { events.OnSettingChanged(); }
    void OnHScroll() override { events.OnHScroll(); }
    void OnLoadDefaults() override { events.OnLoadDefaults(); }
    void OnAbout() override { events.OnAbout(); }
    void OnOK() override { events.OnOK(); }
    bool LoadPreview(SRgbImage* picture) override { return LoadPreviewPicture(picture); }

    CDialogEvents& events;
};
}  // namespace

// The Linux program has no icon resources (LoadAppIcon gives 0): the window manager
// shows its own.
int CX11DialogBox::RunModal(const SDialogSetup&, CDialogEvents& events) {
    CGtkModule* module = LoadGtkModule();
    if (!module) return ID_CANCEL;
    CDialogHost host(events);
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

// The GTK module's entry: the one symbol the program looks up in zenthor3d-gtk.so.
#include "platform/x11/gtk_module.h"

namespace {
class CModule : public CGtkModule {
public:
    int RunSettingsDialog(CGtkDialogHost& host) override { return GtkRunSettingsDialog(host); }
    bool ShowMessage(const char* text, const char* caption, unsigned flags) override {
        return GtkShowMessage(text, caption, flags);
    }
};
}  // namespace

extern "C" __attribute__((visibility("default"))) CGtkModule* ZenthorGtkModule(int version) {
    static CModule module;
    return version == GTK_MODULE_VERSION ? &module : nullptr;
}

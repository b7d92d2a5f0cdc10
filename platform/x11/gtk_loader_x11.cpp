// Opens the GTK module the first time the dialog or the report box is shown, from
// beside the program's own file, and the fatal report that goes through it.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/linux/help_locator.h"
#include "platform/x11/gtk_module.h"
#include "platform/x11/x11_services.h"

CGtkModule* LoadGtkModule() {
    static bool tried = false;
    static CGtkModule* module = nullptr;
    if (tried) return module;
    tried = true;
    std::string path = FindGtkModule(ProgramPath(), IsRegularFile);
    if (path.empty()) {
        std::fputs("zenthor3d: zenthor3d-gtk.so is not installed beside the program\n", stderr);
        return nullptr;
    }
    // Kept open for the process: the dialog's controls and the module's objects live in it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "zenthor3d: %s\n", dlerror());
        return nullptr;
    }
    GtkModuleEntry entry = reinterpret_cast<GtkModuleEntry>(dlsym(handle, ZENTHOR_GTK_MODULE_ENTRY));
    module = entry ? entry(GTK_MODULE_VERSION) : nullptr;
    if (!module) std::fprintf(stderr, "zenthor3d: %s is not this program's module\n", path.c_str());
    return module;
}

namespace {
// The fatal report: the module's box, or standard error without a display or a module.
class CReportBox : public CMessageBoxSink {
public:
    void Show(const char* text, const char* caption, unsigned flags) override {
        if (!text) text = "";
        if (!caption) caption = "";
        CGtkModule* module = LoadGtkModule();
        if (module && module->ShowMessage(text, caption, flags)) return;
        std::fprintf(stderr, "%s\n%s\n", caption, text);
    }
};
}  // namespace

CMessageBoxSink& PlatformMessageBoxSink() {
    static CReportBox sink;
    return sink;
}

// Test helper: gives the Xvfb screen's one output extra modes, so a test can switch
// the display to a size the server would otherwise not offer.
// Usage: linux_saver_add_modes WIDTHxHEIGHT...
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (!resources || resources->noutput < 1) {
        std::fprintf(stderr, "no RandR output\n");
        return 1;
    }
    RROutput output = resources->outputs[0];
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        unsigned width = 0, height = 0;
        if (std::sscanf(argv[i], "%ux%u", &width, &height) != 2 || width == 0 || height == 0) {
            std::fprintf(stderr, "bad size %s\n", argv[i]);
            status = 1;
            continue;
        }
        std::string name = std::string(argv[i]) + "_test";
        XRRModeInfo mode;
        std::memset(&mode, 0, sizeof mode);
        mode.width = width;
        mode.height = height;
        // A plausible 60 Hz timing; Xvfb only needs the numbers to be consistent.
        mode.hTotal = width + 160;
        mode.vTotal = height + 30;
        mode.hSyncStart = width + 16;
        mode.hSyncEnd = width + 96;
        mode.vSyncStart = height + 3;
        mode.vSyncEnd = height + 7;
        mode.dotClock = static_cast<unsigned long>(mode.hTotal) * mode.vTotal * 60;
        mode.name = const_cast<char*>(name.c_str());
        mode.nameLength = static_cast<unsigned>(name.size());
        RRMode id = XRRCreateMode(display, root, &mode);
        XRRAddOutputMode(display, output, id);
    }
    XSync(display, False);
    XRRFreeScreenResources(resources);
    XCloseDisplay(display);
    return status;
}

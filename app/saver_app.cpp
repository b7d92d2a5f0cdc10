#include "app/saver_app.h"

#include "base/random.h"
#include "base/settings.h"
#include "base/trail.h"
#include "platform/clock.h"
#include "platform/instance_marker.h"
#include "platform/message_box.h"
#include "platform/resource.h"
#include "resources/pack.h"

namespace {

const char* const INSTANCE_MARKER_NAME = "Zenthor3DMutex";

}  // namespace

CSaverApp::CSaverApp(const SRunRequest& r, InstanceHandle inst)
    : hMutex(0), request(r), policy(RunPolicy(r)), instance(inst) {}

CSaverApp::~CSaverApp() {
    if (hMutex) CloseInstanceMarker(hMutex);
}

int CSaverApp::InitInstance() {
    try {
        CTrailFrame trail("CSaverApp::InitInstance");
        MainLoop();
    } catch (...) {
        // The fatal report. A failure while building or showing it ends the run without a box.
        try {
            if (ErrorMessage.empty()) ErrorMessage = "\"Unknown Error\"";
            ErrorTrail += "\n\n";
            ErrorTrail += ErrorMessage;
            GetMessageBoxSink().Show(ErrorTrail.c_str(), "Zenthor 3D:", MESSAGE_BOX_SYSTEMMODAL_INFORMATION);
        } catch (...) {
        }
    }
    return 0;
}

void CSaverApp::MainLoop() {
    CTrailFrame trail("CSaverApp::MainLoop");
    RandomSeed(GetClockSource().TimeGetTime());
    SetDefaultSettings();
    LoadSettings();
    // The run's replacements land over what was loaded.
    policy.overrides.ApplyTo(Settings);
    // Every mode needs the pack, the settings dialog included.
    if (!LoadResourcePack(PACK_RESOURCE_ID)) throw CUserException();
    switch (request.mode) {
    case RUN_CONFIG:
        DoConfig();
        break;
    case RUN_PASSWORD:
        ChangePassword(request.window);
        break;
    case RUN_PREVIEW:
        if (IsFirstInstance()) DoPreview();
        break;
    case RUN_SAVER:
        if (!policy.takesInstanceMarker || IsFirstInstance()) DoSaver();
        break;
    case RUN_NOTHING:
        break;
    }
}

bool CSaverApp::IsFirstInstance() {
    // Opened once per process; the marker stays held until the application object goes.
    if (hMutex) CloseInstanceMarker(hMutex);
    hMutex = 0;
    return CreateInstanceMarker(INSTANCE_MARKER_NAME, &hMutex);
}

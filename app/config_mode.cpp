// The settings mode. Placeholder until the dialog lands.
#include "app/saver_app.h"
#include "base/trail.h"

void CSaverApp::DoConfig() {
    TrailFrame("CSaverApp::DoConfig", [] {});
}

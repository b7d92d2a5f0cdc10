// The saver run. Placeholder until the saver window and drawer land.
#include "app/saver_app.h"
#include "base/trail.h"

void CSaverApp::DoSaver() {
    TrailFrame("CSaverApp::DoSaver", [] {});
}

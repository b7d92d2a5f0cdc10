// The preview mode. Placeholder until the picture window lands.
#include "app/saver_app.h"
#include "base/trail.h"

void CSaverApp::DoPreview() {
    TrailFrame("CSaverApp::DoPreview", [] {});
}

// Ties to the system's screen-saver machinery. Placeholder: no-ops.
#include "app/saver_app.h"

void CSaverApp::ChangePassword(WindowHandle) {}
void CSaverApp::VerifyPassword(WindowHandle) {}
int CSaverApp::SetScreenSaverRunning(int) { return 0; }

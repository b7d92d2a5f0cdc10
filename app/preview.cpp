// The preview mode: the still picture inside the control panel's window, until
// that window (and with it ours) is destroyed.
#include "app/saver_app.h"
#include "display/splash_wnd.h"
#include "base/settings.h"
#include "base/trail.h"
#include "platform/message_pump.h"
#include "platform/resource.h"

void CSaverApp::DoPreview() {
    CTrailFrame trail("CSaverApp::DoPreview");
    CSplashWnd picture;
    // Without a window nothing would ever clear KeepRunning: end at once.
    if (!picture.Create(instance, request.window, PREVIEW_BITMAP_ID)) return;
    while (KeepRunning != 0) {
        if (!PumpOneMessage()) WaitForMessages(10);
    }
}

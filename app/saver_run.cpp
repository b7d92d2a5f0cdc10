// The saver run: cover, display mode, window and context, drawer, sound, the frame
// loop, and a teardown in a fixed order. Portable: both back ends run this.
#include <cstdint>

#include "app/saver_app.h"
#include "base/holders.h"
#include "base/scene_facts.h"
#include "base/settings.h"
#include "base/trail.h"
#include "display/black_wnd.h"
#include "display/display.h"
#include "display/frame_pacer.h"
#include "display/saver_wnd.h"
#include "platform/message_pump.h"
#include "render/gl_drawer.h"
#include "sound/ambient_scheduler.h"
#include "sound/sound_api.h"

namespace {
// Identifies this run's own sound requests; must differ from the ambient owner.
int RunOwnerId(const void* app) {
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(app) & 0x7fffffff);
    return id == AMBIENT_OWNER_ID ? id + 1 : id;
}
}  // namespace

void CSaverApp::DoSaver() {
    CTrailFrame trail("CSaverApp::DoSaver");
    try {
        // Declared in this order so that unwinding releases drawer, window, cover.
        CSmartPtr<CBlackWnd> cover(new CSmartPtrWrap<CBlackWnd>);
        // Without a cover the run goes on; the password dialog then has no owner.
        cover->Create(instance);
        CSmartPtr<CSaverWnd> window(new CSmartPtrWrap<CSaverWnd>);
        CSmartPtr<CGLDrawer> drawer(new CSmartPtrWrap<CGLDrawer>);
        drawer->options = SDrawerOptions::From(Settings);

        if (Settings.desktop == 0) {
            if (!SetDisplayMode(Settings.width, Settings.height, Settings.depth)) {
                ErrorMessage = "\"Could not set specified video mode\"";
                throw 0;
            }
            PlatformSleep(0);
        }
        if (!window->Create(instance)) {
            ErrorMessage = "\"Could not create main window\"";
            throw 0;
        }
        drawer->Reshape(window->width, window->height);
        drawer->Init(window);
        // Known once the context exists: a graphics processor has no need of savings
        // that change the picture.
        if (!SoftwareRenderer(drawer->Renderer())) drawer->RenderShortcuts.ExactDrawing();
        if (Settings.sounds != 0) StartSound(window->hWnd);
        CAmbientScheduler scheduler;
        scheduler.Init();

        // Made also when sounds are off: without a sound system they do nothing.
        SetSoundVolume(1.0f);
        const SVector3 origin = {0.0f, 0.0f, 0.0f};
        const SVector3 front = {0.0f, 0.0f, -1.0f};
        const SVector3 top = {0.0f, 1.0f, 0.0f};
        SetSoundListener(&origin, &front, &top, 20.0f);
        // Instance -1: no other request ever takes the looping voice over.
        PlaySample(PACK_NIGHT_LOOP, RunOwnerId(this), -1, PLAY_LOOP, 0.3f, 0.0f, 1.0f, &origin, &origin);
        SetScreenSaverRunning(1);

        // One message or one frame per pass: pending messages go first, so a
        // posted WM_CLOSE stops the loop before another frame is drawn. Without
        // a frame cap (the Windows program's run) frames follow back to back.
        // A run given no cap gets one that fits the renderer, known only now.
        const int32_t cap =
            policy.frameCap == FRAME_CAP_BY_RENDERER ? DefaultFrameCap(drawer->Renderer()) : policy.frameCap;
        CFramePacer pacer(cap);
        while (KeepRunning != 0) {
            if (PumpOneMessage()) continue;
            if (!pacer.FrameDue()) continue;
            drawer->Reshape(window->width, window->height);
            drawer->Draw();
            window->Present();
            scheduler.Tick();
            UpdateSound();
        }

        ShutdownSound();
        drawer.Reset();  // while the context still exists, so it can free its textures
        window.Reset();
        VerifyPassword(cover->GetHandle());
        cover.Reset();
        SetScreenSaverRunning(0);
        if (Settings.desktop == 0) RestoreDisplayMode();
        if (policy.writesSettings) SaveSettings();
    } catch (...) {
        // The holders are gone by now; undo the global effects so the report
        // appears on a restored desktop. No password, no saved settings.
        SetScreenSaverRunning(0);
        ShutdownSound();
        if (Settings.desktop == 0) RestoreDisplayMode();
        throw;
    }
}

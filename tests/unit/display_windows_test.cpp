// The core's windows over a recording window system: the order of the steps of the
// saver window, its GL context, the cover and the picture window, what each step is
// given, and what the core does with the events the back end hands back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "display/black_wnd.h"
#include "display/gl_context.h"
#include "display/saver_wnd.h"
#include "display/splash_wnd.h"
#include "platform/window_system.h"

namespace {

// Every call in one log; `failAt` names the one step that fails.
class CRecordingWindows : public CWindowSystem {
public:
    std::vector<std::string> log;
    std::string failAt;
    CSaverEventSink* saverEvents = nullptr;
    CPictureEventSink* pictureEvents = nullptr;
    // Run from inside CreatePicture, as a system sends its creation message.
    bool sendCreatedEvent = true;
    CSplashWnd* creatingSeen = nullptr;

    bool Ok(const std::string& step) {
        log.push_back(step);
        return failAt != step;
    }

    bool CreateCover(InstanceHandle, WindowHandle* window) override {
        if (!Ok("CreateCover")) return false;
        *window = 7;
        return true;
    }
    void DestroyCover(WindowHandle window) override { log.push_back("DestroyCover " + std::to_string(window)); }
    bool CreateSaver(InstanceHandle instance, CSaverEventSink& events, WindowHandle* window,
                     SWindowSize* size) override {
        saverEvents = &events;
        log.push_back("CreateSaver " + std::to_string(instance));
        if (failAt == "no window") return false;
        // A window that exists is handed back even when a later step fails.
        *window = 55;
        if (failAt == "CreateSaver") return false;
        *size = {640, 480};
        return true;
    }
    void DestroySaver(WindowHandle window) override { log.push_back("DestroySaver " + std::to_string(window)); }
    DeviceContextHandle GetDeviceContext(WindowHandle window) override {
        return Ok("GetDeviceContext " + std::to_string(window)) ? 200 : 0;
    }
    bool SetGLPixelFormat(DeviceContextHandle dc) override { return Ok("SetGLPixelFormat " + std::to_string(dc)); }
    GLContextHandle CreateGLContext(DeviceContextHandle dc) override {
        return Ok("CreateGLContext " + std::to_string(dc)) ? 300 : 0;
    }
    bool MakeGLCurrent(DeviceContextHandle dc, GLContextHandle context) override {
        return Ok("MakeGLCurrent " + std::to_string(dc) + " " + std::to_string(context));
    }
    void DeleteGLContext(GLContextHandle context) override {
        log.push_back("DeleteGLContext " + std::to_string(context));
    }
    int ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc) override {
        log.push_back("ReleaseDeviceContext " + std::to_string(window) + " " + std::to_string(dc));
        return 1;
    }
    int SwapGLBuffers(DeviceContextHandle dc) override {
        log.push_back("SwapGLBuffers " + std::to_string(dc));
        return 1;
    }
    bool CreatePicture(InstanceHandle, WindowHandle parent, CPictureEventSink& events,
                       WindowHandle* window) override {
        pictureEvents = &events;
        creatingSeen = CSplashWnd::Creating;
        if (!Ok("CreatePicture in " + std::to_string(parent))) return false;
        *window = parent + 1;
        if (sendCreatedEvent) events.OnPictureCreated(*window, SWindowSize{152, 112});
        return true;
    }
    void DestroyPicture(WindowHandle window) override { log.push_back("DestroyPicture " + std::to_string(window)); }
    BitmapHandle LoadPicture(WindowHandle window, int id, SWindowSize size) override {
        log.push_back("LoadPicture " + std::to_string(id) + " " + std::to_string(size.width) + "x" +
                      std::to_string(size.height) + " for " + std::to_string(window));
        return 900;
    }
    void FreePicture(BitmapHandle picture) override { log.push_back("FreePicture " + std::to_string(picture)); }
};

class WindowsTest : public ::testing::Test {
protected:
    CRecordingWindows windows;
    void SetUp() override {
        SetWindowSystem(&windows);
        KeepRunning = 1;
    }
    void TearDown() override {
        SetWindowSystem(nullptr);
        KeepRunning = 1;
    }
};

typedef std::vector<std::string> Log;

// The context's steps stop at the first that fails, and whatever was made is let go,
// the context before the device context; a second Release does nothing.
TEST_F(WindowsTest, ContextStepsStopAtTheFirstFailureAndReleaseWhatWasMade) {
    const Log made = {"GetDeviceContext 55", "SetGLPixelFormat 200", "CreateGLContext 200", "MakeGLCurrent 200 300"};
    const struct {
        std::string failAt;
        bool ok;
        Log expected;
    } cases[] = {
        {"", true, made},
        {"GetDeviceContext 55", false, {"GetDeviceContext 55"}},  // nothing to release
        {"SetGLPixelFormat 200", false, {"GetDeviceContext 55", "SetGLPixelFormat 200", "ReleaseDeviceContext 55 200"}},
        {"CreateGLContext 200", false,
         {"GetDeviceContext 55", "SetGLPixelFormat 200", "CreateGLContext 200", "ReleaseDeviceContext 55 200"}},
        {"MakeGLCurrent 200 300", false,
         {"GetDeviceContext 55", "SetGLPixelFormat 200", "CreateGLContext 200", "MakeGLCurrent 200 300",
          "DeleteGLContext 300", "ReleaseDeviceContext 55 200"}},
    };
    for (const auto& c : cases) {
        windows.log.clear();
        windows.failAt = c.failAt;
        {
            CWinGLWrapper context;
            EXPECT_EQ(context.Init(55), c.ok) << c.failAt;
            EXPECT_EQ(windows.log, c.expected) << c.failAt;
            EXPECT_EQ(context.hDC != 0, c.ok) << c.failAt;
            EXPECT_EQ(context.hGLRC != 0, c.ok) << c.failAt;
            windows.log.clear();
            context.Release();
            context.Release();
        }
        // The destructor's Release finds nothing left either.
        EXPECT_EQ(windows.log, c.ok ? Log({"DeleteGLContext 300", "ReleaseDeviceContext 55 200"}) : Log()) << c.failAt;
    }
}

TEST_F(WindowsTest, SaverWindowMakesItsContextOnTheWindowItGotAndReleasesItFirst) {
    {
        CSaverWnd window;
        ASSERT_TRUE(window.Create(3));
        EXPECT_EQ(window.hWnd, 55u);
        EXPECT_EQ(window.width, 640);
        EXPECT_EQ(window.height, 480);
        EXPECT_EQ(window.Present(), 1);
        windows.log.push_back("-- destroyed");
    }
    EXPECT_EQ(windows.log, Log({"CreateSaver 3", "GetDeviceContext 55", "SetGLPixelFormat 200", "CreateGLContext 200",
                                "MakeGLCurrent 200 300", "SwapGLBuffers 200", "-- destroyed", "DeleteGLContext 300",
                                "ReleaseDeviceContext 55 200", "DestroySaver 55"}));
}

TEST_F(WindowsTest, SaverWindowThatFailsKeepsAWindowThatExistsForItsDestruction) {
    const struct {
        const char* failAt;
        WindowHandle kept;
    } cases[] = {{"no window", 0}, {"CreateSaver", 55}};
    for (const auto& c : cases) {
        windows.log.clear();
        windows.failAt = c.failAt;
        {
            CSaverWnd window;
            EXPECT_FALSE(window.Create(3)) << c.failAt;
            EXPECT_EQ(window.hWnd, c.kept) << c.failAt;
        }
        // No context is tried without a window; the destruction gets what exists.
        EXPECT_EQ(windows.log, Log({"CreateSaver 3", "DestroySaver " + std::to_string(c.kept)})) << c.failAt;
    }
}

// The sink the back end is given answers by the input rules and follows the size.
TEST_F(WindowsTest, SaverWindowEventsAreAnsweredByTheInputRules) {
    CSaverWnd window;
    ASSERT_TRUE(window.Create(3));
    ASSERT_NE(windows.saverEvents, nullptr);
    CSaverEventSink& events = *windows.saverEvents;
    EXPECT_TRUE(events.OnSaverEvent(SSaverEvent{SAVER_EVENT_CREATE, 100, 100}).hideCursor);
    EXPECT_FALSE(events.OnSaverEvent(SSaverEvent{SAVER_EVENT_POINTER_MOVE, 130, 70}).postClose);
    EXPECT_TRUE(events.OnSaverEvent(SSaverEvent{SAVER_EVENT_POINTER_MOVE, 131, 100}).postClose);
    EXPECT_TRUE(events.OnSaverEvent(SSaverEvent{SAVER_EVENT_KEY, 0, 0}).postClose);
    EXPECT_EQ(KeepRunning, 1);
    EXPECT_TRUE(events.OnSaverEvent(SSaverEvent{SAVER_EVENT_CLOSE_REQUEST, 0, 0}).showCursor);
    EXPECT_EQ(KeepRunning, 0);

    events.OnSaverResized(SWindowSize{1024, 600});
    EXPECT_EQ(window.width, 1024);
    EXPECT_EQ(window.height, 600);
}

TEST_F(WindowsTest, CoverKeepsItsHandleAndGivesItBackForDestruction) {
    for (bool creates : {true, false}) {
        windows.log.clear();
        windows.failAt = creates ? "" : "CreateCover";
        {
            CBlackWnd cover;
            EXPECT_EQ(cover.Create(3), creates);
            // Without a cover the password dialog has no owner.
            EXPECT_EQ(cover.GetHandle(), creates ? 7u : 0u);
        }
        EXPECT_EQ(windows.log, Log({"CreateCover", creates ? "DestroyCover 7" : "DestroyCover 0"}));
    }
}

// The picture's life through its events: the creation message reaches the object
// being made (its handle is not known yet) and loads bitmap 146 at the client size,
// the paint copies that, the destroy frees it and ends the preview's loop.
TEST_F(WindowsTest, PictureLoadsAtItsClientSizePaintsAndEndsThePreviewWithItsWindow) {
    CSplashWnd picture;
    ASSERT_TRUE(picture.Create(3, 40, 146));
    EXPECT_EQ(windows.creatingSeen, &picture);
    EXPECT_EQ(CSplashWnd::Creating, nullptr);
    EXPECT_EQ(picture.hWnd, 41u);
    EXPECT_EQ(windows.log, Log({"CreatePicture in 40", "LoadPicture 146 152x112 for 41"}));
    EXPECT_EQ(picture.hBitmap, 900u);
    EXPECT_EQ(picture.clientRect.right, 152);
    EXPECT_EQ(picture.clientRect.bottom, 112);

    CPictureEventSink& events = *windows.pictureEvents;
    BitmapHandle painted = 0;
    SWindowSize size = {0, 0};
    ASSERT_TRUE(events.PictureToPaint(41, &painted, &size));
    EXPECT_EQ(painted, 900u);
    EXPECT_EQ(size.width, 152);
    EXPECT_EQ(size.height, 112);
    EXPECT_TRUE(events.OnPictureCloseRequest(41));

    // A window no picture shows gets the system's default handling.
    EXPECT_FALSE(events.PictureToPaint(99, &painted, &size));
    EXPECT_FALSE(events.OnPictureCloseRequest(99));
    EXPECT_FALSE(events.OnPictureDestroyed(99));
    EXPECT_EQ(KeepRunning, 1);

    windows.log.clear();
    EXPECT_TRUE(events.OnPictureDestroyed(41));
    EXPECT_EQ(windows.log, Log({"FreePicture 900"}));
    EXPECT_EQ(picture.hBitmap, 0u);
    EXPECT_EQ(KeepRunning, 0);
}

TEST_F(WindowsTest, PictureGoneFromInstancesHearsNothingOfItsWindowsLateDestroy) {
    CPictureEventSink* events = nullptr;
    {
        CSplashWnd picture;
        ASSERT_TRUE(picture.Create(3, 40, 146));
        events = windows.pictureEvents;
        windows.log.clear();
    }
    EXPECT_EQ(windows.log, Log({"DestroyPicture 41"}));
    EXPECT_FALSE(events->OnPictureDestroyed(41));
    EXPECT_EQ(KeepRunning, 1);
}

TEST_F(WindowsTest, PictureThatCannotBeMadeHasNoWindow) {
    windows.failAt = "CreatePicture in 40";
    CSplashWnd picture;
    EXPECT_FALSE(picture.Create(3, 40, 146));
    EXPECT_EQ(picture.hWnd, 0u);
    EXPECT_EQ(CSplashWnd::Creating, nullptr);
    EXPECT_EQ(picture.bitmapId, 146);
}

}  // namespace

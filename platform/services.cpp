// Which back-end service the core talks to. The program's entry installs the record
// its back end fills (services.h) at start-up and tests install fakes; until then
// each service is a stand-in that does nothing harmful (or, for the clock and pixel
// memory, the portable implementation).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/dialog_box.h"
#include "platform/display_mode.h"
#include "platform/gl_framebuffers.h"
#include "platform/instance_marker.h"
#include "platform/key_store.h"
#include "platform/message_box.h"
#include "platform/message_pump.h"
#include "platform/pixel_memory.h"
#include "platform/resource.h"
#include "platform/services.h"
#include "platform/system_saver.h"
#include "platform/window_system.h"

namespace {

// Counts in nanoseconds, so the fixed frequency of 1000000000 turns a difference of two counts
// into seconds. Both the counter and the millisecond time come from Nanoseconds, which keeps them
// in step.
class CMonotonicClock : public CClockSource {
public:
    bool QueryPerformanceFrequency(int64_t* frequency) override {
        *frequency = 1000000000;
        return true;
    }
    bool QueryPerformanceCounter(int64_t* count) override {
        *count = Nanoseconds();
        return true;
    }
    // Whole milliseconds cut to 32 bits: 2500000 ns gives 2. The value wraps to 0 after 2^32 ms,
    // about 49.7 days, so compare two times by unsigned subtraction, which stays right across one
    // wrap.
    uint32_t TimeGetTime() override { return static_cast<uint32_t>(static_cast<uint64_t>(Nanoseconds()) / 1000000u); }

private:
    // steady_clock does not jump when the wall clock is set. Its starting point is unspecified, so
    // only differences between readings mean anything.
    static int64_t Nanoseconds() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// Behaves like a store where no key can be had: both ways of getting a key give 0, the "no key"
// handle, and reads and writes report failure.
class CNoKeyStore : public CKeyStore {
public:
    KeyHandle CreateKey(const char*) override { return 0; }
    KeyHandle OpenKey(const char*) override { return 0; }
    // Leaves data and *size untouched, so whatever the caller put there beforehand is still in
    // place after the false.
    bool QueryValue(KeyHandle, const char*, void*, uint32_t*) override { return false; }
    bool SetValue(KeyHandle, const char*, uint32_t, const void*, uint32_t) override { return false; }
    long CloseKey(KeyHandle) override { return 0; }
};

class CStderrMessageBox : public CMessageBoxSink {
public:
    // A null pointer must not reach %s, so a missing caption or text prints as an empty line.
    void Show(const char* text, const char* caption, unsigned) override {
        std::fprintf(stderr, "%s\n%s\n", caption ? caption : "", text ? text : "");
    }
};

class CNoResources : public CResourceSource {
public:
    // The data and size outputs are not written, so they may be read only after a true result.
    bool LockRCData(int, const uint8_t**, uint32_t*) override { return false; }
};

class CNoAudio : public CAudioDeviceFactory {
public:
    bool CreateDevice(CAudioDevice**) override { return false; }
};

class CFreeMarkers : public CInstanceMarkers {
public:
    // Success with handle 0 makes each caller look like the first instance, so a run is not
    // refused for lack of a back end. Nothing is held, which is why Close has no work.
    bool Create(const char*, uintptr_t* handle) override {
        *handle = 0;
        return true;
    }
    void Close(uintptr_t) override {}
};

// With no message source, PumpOne reports an empty queue at once, so a loop that drains messages
// until false ends on its first call.
class CSleepingPump : public CMessagePump {
public:
    bool PumpOne() override { return false; }
    // No input can cut the wait short here, so it lasts the full time.
    void Wait(unsigned milliseconds) override { Sleep(milliseconds); }
    void Sleep(unsigned milliseconds) override {
        // Zero means giving up the time slice, which sleep_for with a zero duration need not do,
        // hence the explicit yield.
        if (milliseconds == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

// Far beyond any texture the program uploads (the largest is 256 x 256), and small
// enough that a corrupt header claiming 65535 x 65535 fails here instead of
// exhausting memory.
#ifndef ZENTHOR_MAX_PIXELS
#define ZENTHOR_MAX_PIXELS (uint64_t(1) << 26)
#endif

// The handle and the pixel pointer are the same calloc block in two forms; Free needs only the
// handle.
class CPlainPixelMemory : public CPixelMemory {
public:
    // Both outputs are cleared before any check, so each failure path leaves a null pointer and
    // handle 0.
    bool Allocate(int32_t width, int32_t height, uint32_t** bits, uintptr_t* handle) override {
        *bits = nullptr;
        *handle = 0;
        if (width <= 0 || height <= 0) return false;
        // Widening before the multiplication matters: 65535 x 65535 is 4294836225, beyond int32_t.
        // With the default cap of 2^26 = 67108864 pixels, 8192 x 8192 just passes and one more row
        // fails.
        uint64_t count = uint64_t(width) * uint64_t(height);
        if (count > uint64_t(ZENTHOR_MAX_PIXELS)) return false;
        // calloc supplies the zero fill that callers are promised; malloc would leave old bytes in
        // the picture.
        void* memory = std::calloc(static_cast<size_t>(count), sizeof(uint32_t));
        if (!memory) return false;
        *bits = static_cast<uint32_t*>(memory);
        *handle = reinterpret_cast<uintptr_t>(memory);
        return true;
    }
    // Handle 0 turns into a null pointer, which free ignores, so releasing after a failed Allocate
    // is harmless.
    void Free(uintptr_t handle, uint32_t*) override { std::free(reinterpret_cast<void*>(handle)); }
};

// VerifyPassword returns straight away, which by the interface's rule means that no check is
// needed.
class CNoSystemSaver : public CSystemSaver {
public:
    void ChangePassword(WindowHandle) override {}
    void VerifyPassword(WindowHandle) override {}
    int SetScreenSaverRunning(int) override { return 1; }
};

class CNoModeSwitch : public CDisplayModeSwitch {
public:
    // Since no switch ever succeeds, Restore has nothing to undo.
    bool Set(int32_t, int32_t, int32_t) override { return false; }
    void Restore() override {}
};

// Creation steps fail with false or 0 and leave their output handles unwritten, so a caller must
// test the result before using a handle. The destroy and release calls accept whatever they get
// and do nothing.
class CNoWindows : public CWindowSystem {
public:
    bool CreateCover(InstanceHandle, WindowHandle*) override { return false; }
    void DestroyCover(WindowHandle) override {}
    bool CreateSaver(InstanceHandle, CSaverEventSink&, WindowHandle*, SWindowSize*) override { return false; }
    void DestroySaver(WindowHandle) override {}
    DeviceContextHandle GetDeviceContext(WindowHandle) override { return 0; }
    bool SetGLPixelFormat(DeviceContextHandle) override { return false; }
    GLContextHandle CreateGLContext(DeviceContextHandle) override { return 0; }
    bool MakeGLCurrent(DeviceContextHandle, GLContextHandle) override { return false; }
    void DeleteGLContext(GLContextHandle) override {}
    int ReleaseDeviceContext(WindowHandle, DeviceContextHandle) override { return 0; }
    int SwapGLBuffers(DeviceContextHandle) override { return 0; }
    bool CreatePicture(InstanceHandle, WindowHandle, CPictureEventSink&, WindowHandle*) override { return false; }
    void DestroyPicture(WindowHandle) override {}
    BitmapHandle LoadPicture(WindowHandle, int, SWindowSize) override { return 0; }
    void FreePicture(BitmapHandle) override {}
};

class CNoDialogBox : public CDialogBox {
public:
    uintptr_t LoadAppIcon(InstanceHandle) override { return 0; }
    // Returns 2 at once, without showing anything or calling the events object.
    int RunModal(const SDialogSetup&, CDialogEvents&) override { return 2; }
    void OpenHelp() override {}
};

// The Windows program, and any context without them, draws with OpenGL 1.1 alone.
class CNoFramebuffers : public CGLFramebuffers {
public:
    // This answer is the gate for the whole class: the methods below only satisfy the interface.
    // GenFramebuffers and GenRenderbuffers, for instance, leave the names array unwritten.
    bool Available() override { return false; }
    void GenFramebuffers(GLsizei, GLuint*) override {}
    void DeleteFramebuffers(GLsizei, const GLuint*) override {}
    void BindFramebuffer(GLenum, GLuint) override {}
    void FramebufferTexture2D(GLenum, GLenum, GLenum, GLuint, GLint) override {}
    void GenRenderbuffers(GLsizei, GLuint*) override {}
    void DeleteRenderbuffers(GLsizei, const GLuint*) override {}
    void BindRenderbuffer(GLenum, GLuint) override {}
    void RenderbufferStorage(GLenum, GLenum, GLsizei, GLsizei) override {}
    void FramebufferRenderbuffer(GLenum, GLenum, GLenum, GLuint) override {}
    // 0 differs from GL_FRAMEBUFFER_COMPLETE, so a status test cannot mistake this for a usable
    // framebuffer.
    GLenum CheckFramebufferStatus(GLenum) override { return 0; }
    void BlitFramebuffer(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum) override {}
    void BlendFuncSeparate(GLenum, GLenum, GLenum, GLenum) override {}
};

// One installed service of type T with its stand-in.
template <class T, class Standin>
class CSlot {
public:
    // The choice is made on each call, so a caller always gets a working object and needs no null
    // test. A reference kept from an earlier call still names the old service after Set.
    T& Get() { return installed ? *installed : standin; }
    void Set(T* service) { installed = service; }

private:
    T* installed = nullptr;
    // Held by value, so the fallback needs no allocation and lives as long as the slot.
    Standin standin;
};

// One slot per service, private to this unit; the accessors and InstallServices below are the way
// in. A new service needs a slot, its Get and Set pair, and a line in InstallServices.
CSlot<CClockSource, CMonotonicClock> clockSlot;
CSlot<CKeyStore, CNoKeyStore> keyStoreSlot;
CSlot<CMessageBoxSink, CStderrMessageBox> messageBoxSlot;
CSlot<CResourceSource, CNoResources> resourceSlot;
CSlot<CAudioDeviceFactory, CNoAudio> audioSlot;
CSlot<CInstanceMarkers, CFreeMarkers> markerSlot;
CSlot<CMessagePump, CSleepingPump> pumpSlot;
CSlot<CPixelMemory, CPlainPixelMemory> pixelSlot;
CSlot<CSystemSaver, CNoSystemSaver> systemSaverSlot;
CSlot<CDisplayModeSwitch, CNoModeSwitch> modeSlot;
CSlot<CWindowSystem, CNoWindows> windowSlot;
CSlot<CDialogBox, CNoDialogBox> dialogSlot;
CSlot<CGLFramebuffers, CNoFramebuffers> framebufferSlot;

}  // namespace

CClockSource& GetClockSource() { return clockSlot.Get(); }
void SetClockSource(CClockSource* source) { clockSlot.Set(source); }
CKeyStore& GetKeyStore() { return keyStoreSlot.Get(); }
void SetKeyStore(CKeyStore* store) { keyStoreSlot.Set(store); }
CMessageBoxSink& GetMessageBoxSink() { return messageBoxSlot.Get(); }
void SetMessageBoxSink(CMessageBoxSink* sink) { messageBoxSlot.Set(sink); }
CResourceSource& GetResourceSource() { return resourceSlot.Get(); }
void SetResourceSource(CResourceSource* source) { resourceSlot.Set(source); }
CAudioDeviceFactory& GetAudioDeviceFactory() { return audioSlot.Get(); }
void SetAudioDeviceFactory(CAudioDeviceFactory* factory) { audioSlot.Set(factory); }
CInstanceMarkers& GetInstanceMarkers() { return markerSlot.Get(); }
void SetInstanceMarkers(CInstanceMarkers* markers) { markerSlot.Set(markers); }
CMessagePump& GetMessagePump() { return pumpSlot.Get(); }
void SetMessagePump(CMessagePump* pump) { pumpSlot.Set(pump); }
CPixelMemory& GetPixelMemory() { return pixelSlot.Get(); }
void SetPixelMemory(CPixelMemory* memory) { pixelSlot.Set(memory); }
CSystemSaver& GetSystemSaver() { return systemSaverSlot.Get(); }
void SetSystemSaver(CSystemSaver* saver) { systemSaverSlot.Set(saver); }
CDisplayModeSwitch& GetDisplayModeSwitch() { return modeSlot.Get(); }
void SetDisplayModeSwitch(CDisplayModeSwitch* modes) { modeSlot.Set(modes); }
CWindowSystem& GetWindowSystem() { return windowSlot.Get(); }
void SetWindowSystem(CWindowSystem* windows) { windowSlot.Set(windows); }
CDialogBox& GetDialogBox() { return dialogSlot.Get(); }
void SetDialogBox(CDialogBox* box) { dialogSlot.Set(box); }
CGLFramebuffers& GetGLFramebuffers() { return framebufferSlot.Get(); }
void SetGLFramebuffers(CGLFramebuffers* framebuffers) { framebufferSlot.Set(framebuffers); }

// Each slot is overwritten, also by null entries, so a service set singly beforehand is lost
// unless the record names it too. Call this first and the single setters afterwards. Only the
// pointers are copied: the record may go away, but the services must stay.
void InstallServices(const SPlatformServices& services) {
    clockSlot.Set(services.clock);
    keyStoreSlot.Set(services.keyStore);
    messageBoxSlot.Set(services.messageBox);
    resourceSlot.Set(services.resources);
    audioSlot.Set(services.audio);
    markerSlot.Set(services.markers);
    pumpSlot.Set(services.pump);
    pixelSlot.Set(services.pixels);
    systemSaverSlot.Set(services.systemSaver);
    modeSlot.Set(services.modes);
    windowSlot.Set(services.windows);
    dialogSlot.Set(services.dialogs);
    framebufferSlot.Set(services.framebuffers);
}

// The pump is looked up anew on each call, so a newly installed one takes effect from the next
// call, even inside a running loop.
bool PumpOneMessage() { return GetMessagePump().PumpOne(); }
void WaitForMessages(unsigned milliseconds) { GetMessagePump().Wait(milliseconds); }
void PlatformSleep(unsigned milliseconds) { GetMessagePump().Sleep(milliseconds); }

// Zenthor3DProbe.scr, the saver built once more for the Wine suite. Its entry is the
// program's own with two of the Win32 back end's services wrapped: each wrapper
// does its part and then calls the real service. The program itself is unchanged.
//   - before the saver window is created (the window system's CreateSaver), and
//     before the password check after the saver window is gone (the system saver's
//     VerifyPassword), the run stops until the suite has looked at the screen:
//     it writes probe-<stage>.txt into the current folder and waits (at most 15 s)
//     for probe-<stage>.go to appear there;
//   - every copy of pixels into a picture window (BitBlt, the one Win32 import the
//     linker's --wrap redirects here) is made once more into a bitmap of that
//     window's size and written to probe-picture.bmp: Wine discards what a process
//     paints into a child of another process's window, so the suite reads the
//     preview's picture here, as the program itself put it there.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/saver_app.h"
#include "platform/handles.h"
#include "platform/services.h"
#include "platform/system_saver.h"
#include "platform/win32/win32_services.h"
#include "platform/window_system.h"

extern "C" {
extern decltype(&BitBlt) __real___imp_BitBlt;
}

namespace {
void PauseAt(const char* stage) {
    std::string report = std::string("probe-") + stage + ".txt";
    std::string go = std::string("probe-") + stage + ".go";
    if (FILE* f = std::fopen(report.c_str(), "w")) {
        std::fprintf(f, "stage=%s\nscreen=%dx%d\n", stage, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN));
        std::fclose(f);
    }
    const DWORD give_up = GetTickCount() + 60000;
    while (GetFileAttributesA(go.c_str()) == INVALID_FILE_ATTRIBUTES &&
           static_cast<LONG>(give_up - GetTickCount()) > 0) {
        // Nothing is dispatched, as in the real run; the wait lets Wine put what was
        // painted on the X screen.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        Sleep(20);
    }
}

// Every copy into a picture window is made a second time into a bitmap of the
// window's client size, which is then written out as a 24-bit bottom-up BMP.
BOOL WINAPI ProbeBitBlt(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    BOOL result = __real___imp_BitBlt(target, x, y, width, height, source, sx, sy, rop);
    HWND window = WindowFromDC(target);
    char cls[64] = "";
    if (!window || !GetClassNameA(window, cls, sizeof cls) || std::strcmp(cls, "Korvello Splash Window") != 0)
        return result;
    RECT rc;
    GetClientRect(window, &rc);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0) return result;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    if (bitmap && bits && memory) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        __real___imp_BitBlt(memory, x, y, width, height, source, sx, sy, rop);
        GdiFlush();
        SelectObject(memory, previous);
        DWORD imageBytes = ((static_cast<DWORD>(cx) * 3 + 3) / 4) * 4 * static_cast<DWORD>(cy);
        BITMAPFILEHEADER header = {};
        header.bfType = 0x4D42;
        header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        header.bfSize = header.bfOffBits + imageBytes;
        if (FILE* f = std::fopen("probe-picture.bmp", "wb")) {
            std::fwrite(&header, sizeof header, 1, f);
            std::fwrite(&info.bmiHeader, sizeof(BITMAPINFOHEADER), 1, f);
            std::fwrite(bits, 1, imageBytes, f);
            std::fclose(f);
        }
    }
    if (memory) DeleteDC(memory);
    if (bitmap) DeleteObject(bitmap);
    return result;
}
// The installed system-saver service, with a stop before the password check.
class CPausingSystemSaver : public CSystemSaver {
public:
    explicit CPausingSystemSaver(CSystemSaver& real) : real(real) {}
    void ChangePassword(WindowHandle owner) override { real.ChangePassword(owner); }
    void VerifyPassword(WindowHandle owner) override {
        PauseAt("teardown");
        real.VerifyPassword(owner);
    }
    int SetScreenSaverRunning(int flag) override { return real.SetScreenSaverRunning(flag); }

private:
    CSystemSaver& real;
};

// The installed window system, with a stop before the saver window is made.
class CPausingWindows : public CWindowSystem {
public:
    explicit CPausingWindows(CWindowSystem& real) : real(real) {}
    bool CreateCover(InstanceHandle instance, WindowHandle* window) override {
        return real.CreateCover(instance, window);
    }
    void DestroyCover(WindowHandle window) override { real.DestroyCover(window); }
    bool CreateSaver(InstanceHandle instance, CSaverEventSink& events, WindowHandle* window,
                     SWindowSize* size) override {
        PauseAt("cover");
        return real.CreateSaver(instance, events, window, size);
    }
    void DestroySaver(WindowHandle window) override { real.DestroySaver(window); }
    DeviceContextHandle GetDeviceContext(WindowHandle window) override { return real.GetDeviceContext(window); }
    bool SetGLPixelFormat(DeviceContextHandle dc) override { return real.SetGLPixelFormat(dc); }
    GLContextHandle CreateGLContext(DeviceContextHandle dc) override { return real.CreateGLContext(dc); }
    bool MakeGLCurrent(DeviceContextHandle dc, GLContextHandle context) override {
        return real.MakeGLCurrent(dc, context);
    }
    void DeleteGLContext(GLContextHandle context) override { real.DeleteGLContext(context); }
    int ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc) override {
        return real.ReleaseDeviceContext(window, dc);
    }
    int SwapGLBuffers(DeviceContextHandle dc) override { return real.SwapGLBuffers(dc); }
    bool CreatePicture(InstanceHandle instance, WindowHandle parent, CPictureEventSink& events,
                       WindowHandle* window) override {
        return real.CreatePicture(instance, parent, events, window);
    }
    void DestroyPicture(WindowHandle window) override { real.DestroyPicture(window); }
    BitmapHandle LoadPicture(WindowHandle window, int id, SWindowSize size) override {
        return real.LoadPicture(window, id, size);
    }
    void FreePicture(BitmapHandle picture) override { real.FreePicture(picture); }

private:
    CWindowSystem& real;
};
}  // namespace

extern "C" {
decltype(&BitBlt) __wrap___imp_BitBlt = ProbeBitBlt;
}

// The program's entry (programs/windows/main.cpp) with the two services wrapped.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    SPlatformServices services = Win32Services();
    static CPausingSystemSaver pausing(*services.systemSaver);
    static CPausingWindows windows(*services.windows);
    services.systemSaver = &pausing;
    services.windows = &windows;
    InstallServices(services);
    CSaverApp app(RequestFromSwitches(__argc, __argv), reinterpret_cast<InstanceHandle>(instance));
    app.InitInstance();
    return 0;
}

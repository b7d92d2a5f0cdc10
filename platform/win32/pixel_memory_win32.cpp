/*
 * Supplies 32-bit pixel memory that the program writes directly and GDI can use as a bitmap.
 * Allocate hands out two views of one object, the pixel pointer and the bitmap handle, and Free
 * ends both through the handle.
 */
#include <windows.h>

#include "platform/win32/win32_services.h"

// A real DIB section: 32 bits per pixel, bottom-up rows, made with the screen's DC.
bool CWin32PixelMemory::Allocate(int32_t width, int32_t height, uint32_t** bits, uintptr_t* handle) {
    *bits = nullptr;
    *handle = 0;
    BITMAPINFO info;
    ZeroMemory(&info, sizeof(info));
    // The size of BITMAPINFOHEADER alone; a 32-bit BI_RGB image needs no colour table.
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !memory) {
        // Reached with a bitmap but no pixel pointer: the bitmap is deleted so that failure leaks
        // nothing.
        if (bitmap) DeleteObject(bitmap);
        return false;
    }
    *bits = static_cast<uint32_t*>(memory);
    *handle = reinterpret_cast<uintptr_t>(bitmap);
    return true;
}

// Deleting the bitmap also frees its pixels, so bits must not be used afterwards.
void CWin32PixelMemory::Free(uintptr_t handle, uint32_t* bits) {
    (void)bits;
    if (handle) DeleteObject(reinterpret_cast<HBITMAP>(handle));
}

CPixelMemory& PlatformPixelMemory() {
    static CWin32PixelMemory pixels;
    return pixels;
}

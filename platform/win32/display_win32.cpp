// The display-mode switch of a saver run: temporary, never stored as the user's setting.
#include <windows.h>

#include <cstring>

#include "platform/win32/win32_services.h"

static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA is the full structure");

bool CWin32ModeSwitch::Set(int32_t width, int32_t height, int32_t depth) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(depth);
    // No refresh rate: the system chooses it.
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return ::ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void CWin32ModeSwitch::Restore() { ::ChangeDisplaySettingsA(nullptr, 0); }

CDisplayModeSwitch& PlatformDisplayModeSwitch() {
    static CWin32ModeSwitch modes;
    return modes;
}

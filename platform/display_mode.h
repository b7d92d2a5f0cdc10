// The display-mode switch of a saver run. Windows: ChangeDisplaySettingsA; Linux: XRandR.
#pragma once
#include <cstdint>

class CDisplayModeSwitch {
public:
    virtual ~CDisplayModeSwitch() {}
    // True when the primary display now runs in the mode.
    virtual bool Set(int32_t width, int32_t height, int32_t depth) = 0;
    // Back to the mode the user chose; nothing when no switch was made.
    virtual void Restore() = 0;
};

// The installed switch; without one no mode can be set.
CDisplayModeSwitch& GetDisplayModeSwitch();
void SetDisplayModeSwitch(CDisplayModeSwitch* modes);

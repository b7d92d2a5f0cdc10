// The fixed list of display modes the dialog offers, and the mode switch of a saver run.
#pragma once
#include <cstdint>

struct SDisplayMode {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
};

class CDisplay {
public:
    CDisplay();
    virtual ~CDisplay();
    CDisplay(const CDisplay&) = delete;  // owns its array
    CDisplay& operator=(const CDisplay&) = delete;
    void BuildModeList();
    unsigned GetModeCount() const;
    const SDisplayMode* GetMode(int index) const;  // none when index (as unsigned) >= count

    int32_t count;
    SDisplayMode* modes;
};

// Through the platform's mode switch (Windows: ChangeDisplaySettingsA; Linux: XRandR).
bool SetDisplayMode(int32_t width, int32_t height, int32_t depth);
void RestoreDisplayMode();

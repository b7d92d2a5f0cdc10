/*
 * Copies a constant table into a heap array owned by each CDisplay, and passes mode changes to the
 * platform's switch without checking them against that list.
 */
#include "display/display.h"

#include "base/trail.h"
#include "platform/display_mode.h"

namespace {
const SDisplayMode MODE_LIST[] = {
    {640, 480, 16}, {640, 480, 32}, {800, 600, 16}, {800, 600, 32}, {1024, 768, 16}, {1024, 768, 32},
};
constexpr int32_t MODE_COUNT = sizeof MODE_LIST / sizeof MODE_LIST[0];
}  // namespace

CDisplay::CDisplay() : count(0), modes(nullptr) { BuildModeList(); }

CDisplay::~CDisplay() { delete[] modes; }

void CDisplay::BuildModeList() {
    CTrailFrame trail("CDisplay::BuildModeList");
    SDisplayMode* list = new SDisplayMode[MODE_COUNT];
    for (int32_t i = 0; i < MODE_COUNT; ++i) list[i] = MODE_LIST[i];
    // Freed only once the new array is filled, so a failed allocation keeps the old list; pointers
    // from GetMode end here.
    delete[] modes;
    modes = list;
    count = MODE_COUNT;
}

unsigned CDisplay::GetModeCount() const { return static_cast<unsigned>(count); }

const SDisplayMode* CDisplay::GetMode(int index) const {
    // As unsigned, -1 becomes 4294967295, so one comparison with 6 rejects negative indexes too.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(count)) return nullptr;
    return &modes[index];
}

bool SetDisplayMode(int32_t width, int32_t height, int32_t depth) {
    return GetDisplayModeSwitch().Set(width, height, depth);
}

void RestoreDisplayMode() { GetDisplayModeSwitch().Restore(); }

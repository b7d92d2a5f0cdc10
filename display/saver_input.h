// What the saver window does with each event (platform/saver_event.h): the rules
// that end a saver run.
#pragma once
#include <cstdint>

#include "platform/saver_event.h"

// The movement that ends a run: more than this many pixels at 96 pixels per inch,
// scaled to the window's monitor.
constexpr int32_t SAVER_MOVE_THRESHOLD = 30;
constexpr int32_t SAVER_BASE_DPI = 96;

// True when a pointer `distance` pixels away on one axis is past the threshold at
// `pixelsPerInch` (exactly: 30 logical pixels are 45 at 144 per inch, 37.5 at 120).
bool SaverMovedTooFar(int64_t distance, int32_t pixelsPerInch);

// Decides the reaction; records the start position (and the monitor's pixels per
// inch) at SAVER_EVENT_CREATE and clears
// KeepRunning at SAVER_EVENT_CLOSE_REQUEST and SAVER_EVENT_DESTROY.
SSaverReaction SaverWindowReaction(const SSaverEvent& event);

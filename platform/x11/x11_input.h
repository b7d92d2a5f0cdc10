// How X input becomes saver events. Plain functions, so they are tested without a
// server.
#pragma once
#include <cstdint>

#include "platform/saver_event.h"

// A key press by its unshifted keysym and the modifier state at the press.
ESaverEventKind SaverKeyEvent(unsigned long keysym, unsigned state);
// A button press by X button number.
ESaverEventKind SaverButtonEvent(unsigned button);
// Whether a FocusIn/FocusOut with this mode and detail is the window gaining or losing focus.
bool FocusChangesActivation(int mode, int detail);

// How X input becomes saver events, and how the program's command
// line is read for embedding. Plain functions, so they are tested without a server.
#pragma once
#include <cstdint>

#include "display/saver_input.h"

// A key press by its unshifted keysym and the modifier state at the press.
ESaverEventKind SaverKeyEvent(unsigned long keysym, unsigned state);
// A button press by X button number.
ESaverEventKind SaverButtonEvent(unsigned button);
// Whether a FocusIn/FocusOut with this mode and detail is the window gaining or losing focus.
bool FocusChangesActivation(int mode, int detail);

enum EEmbedding { EMBED_NONE, EMBED_ROOT, EMBED_WINDOW, EMBED_BAD };
// "-root", "-window-id ID" anywhere on the line, else XSCREENSAVER_WINDOW (the
// value given, may be null) when there is no argument at all. *window is set for
// EMBED_WINDOW.
EEmbedding FindEmbedding(int argc, const char* const* argv, const char* daemonWindow, unsigned long* window);

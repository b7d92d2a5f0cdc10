// Where the primary display is on the X screen (x11_screen.cpp, through RandR).
#pragma once
#include <X11/Xlib.h>

// The primary display's rectangle on the screen, as the system's screen metrics give
// it: the primary output's CRTC (or the CRTC at the origin) when RandR knows one,
// else the whole root window. False without a display.
bool X11PrimaryRect(Display* display, int* x, int* y, unsigned* width, unsigned* height);

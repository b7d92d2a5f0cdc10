// The system's suspend notice for the saver window, from the login manager on the
// system bus (x11_suspend_watch.cpp).
#pragma once
#include <X11/Xlib.h>

// Asks the login manager to tell the window when the system is about to suspend.
// Without a system bus (or without the login manager) nothing is ever told.
void X11WatchSuspend(Window window);
void X11UnwatchSuspend();
// Hands over the bus notices that wait, if a watch is on; the pump calls it.
void X11DispatchSuspendNotices();

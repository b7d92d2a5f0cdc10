// Errors of X requests never end the program: the handler records them. Trap
// around a request sequence to learn whether one of them failed.
#pragma once

// Installed on the connection when it opens (x11_display.cpp).
void X11InstallErrorHandlers();
void X11BeginErrorTrap();
int X11EndErrorTrap();  // syncs; the first error code seen since the trap began, or 0

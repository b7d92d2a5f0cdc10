// X11 has no system password dialogs or "a saver runs" flag for a program to drive:
// the locking daemon owns both. These do nothing.
#include "platform/system_saver.h"

void SystemChangePassword(WindowHandle) {}
void SystemVerifyPassword(WindowHandle) {}
int SystemSetScreenSaverRunning(int) { return 1; }

// The system's screen-saver machinery: the password change and check dialogs and
// the "a screen saver runs" flag. Windows: the password libraries loaded by name
// and SystemParametersInfoA; platforms without them make these no-ops.
#pragma once
#include "platform/handles.h"

void SystemChangePassword(WindowHandle owner);
// Returns once no check is needed, or once the right password was given.
void SystemVerifyPassword(WindowHandle owner);
int SystemSetScreenSaverRunning(int flag);

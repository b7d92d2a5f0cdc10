// The system's screen-saver machinery: the password change and check dialogs and
// the "a screen saver runs" flag. Windows: the password libraries loaded by name
// and SystemParametersInfoA; platforms without them install nothing.
#pragma once
#include "platform/handles.h"

class CSystemSaver {
public:
    virtual ~CSystemSaver() {}
    virtual void ChangePassword(WindowHandle owner) = 0;
    // Returns once no check is needed, or once the right password was given.
    virtual void VerifyPassword(WindowHandle owner) = 0;
    virtual int SetScreenSaverRunning(int flag) = 0;
};

// The installed machinery; without one there are no passwords and no flag (1 returned).
CSystemSaver& GetSystemSaver();
void SetSystemSaver(CSystemSaver* saver);

inline void SystemChangePassword(WindowHandle owner) { GetSystemSaver().ChangePassword(owner); }
inline void SystemVerifyPassword(WindowHandle owner) { GetSystemSaver().VerifyPassword(owner); }
inline int SystemSetScreenSaverRunning(int flag) { return GetSystemSaver().SetScreenSaverRunning(flag); }

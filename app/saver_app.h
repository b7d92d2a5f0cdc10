// The application object: start-up, switch parsing and the run modes.
#pragma once
#include <cstdint>

#include "platform/handles.h"

class CSaverApp {
public:
    CSaverApp(int argc, char** argv, InstanceHandle instance);
    virtual ~CSaverApp();  // closes hMutex when set

    int InitInstance();  // runs everything; always returns FALSE (0)
    void MainLoop();
    bool IsFirstInstance();
    void DoConfig();
    void DoSaver();
    void DoPreview();
    void ChangePassword(WindowHandle window);
    void VerifyPassword(WindowHandle window);
    int SetScreenSaverRunning(int flag);
    void LoadSettings();
    long SaveSettings();

    uintptr_t hMutex;
    int argc;
    char** argv;
    InstanceHandle instance;
};

bool IsSwitch(const char* argument, const char* letter);
// Argument 2 as a window handle (atol rules: 0 when there are no digits).
WindowHandle HandleArgument(const char* argument);

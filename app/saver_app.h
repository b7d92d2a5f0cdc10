// The application object: start-up, switch parsing and the run modes.
#pragma once
#include <cstdint>

#include "app/run_request.h"
#include "platform/handles.h"

class CSaverApp {
public:
    CSaverApp(const SRunRequest& request, InstanceHandle instance);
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
    SRunRequest request;
    SRunPolicy policy;  // how the request is run, settled at construction
    InstanceHandle instance;
};

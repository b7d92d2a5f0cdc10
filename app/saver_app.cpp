// Interim application object; the foundation fills in start-up and the mode table.
#include "app/saver_app.h"

CSaverApp::CSaverApp(int c, char** v, InstanceHandle inst) : hMutex(0), argc(c), argv(v), instance(inst) {}
CSaverApp::~CSaverApp() {}
int CSaverApp::InitInstance() { return 0; }

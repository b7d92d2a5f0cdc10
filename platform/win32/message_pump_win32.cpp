// The message pump of the saver and preview loops.
#include <windows.h>

#include "platform/message_pump.h"

bool PumpOneMessage() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return true;
}

void WaitForMessages(unsigned milliseconds) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLEVENTS);
}

void PlatformSleep(unsigned milliseconds) { Sleep(milliseconds); }

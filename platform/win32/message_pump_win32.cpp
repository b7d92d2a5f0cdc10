// The message pump of the saver and preview loops.
#include <windows.h>

#include "platform/win32/win32_services.h"

bool CWin32MessagePump::PumpOne() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return true;
}

// Input, posted messages, timers, paint and hot keys. Newer headers fold touch and
// pointer input into QS_ALLEVENTS; systems before Windows 8 refuse those bits and
// the wait then fails at once instead of sleeping.
constexpr DWORD WAIT_EVENTS = QS_KEY | QS_MOUSE | QS_RAWINPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
static_assert(WAIT_EVENTS == 0x4BF, "the classic all-events mask");

void CWin32MessagePump::Wait(unsigned milliseconds) { MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, WAIT_EVENTS); }

void CWin32MessagePump::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

CMessagePump& PlatformMessagePump() {
    static CWin32MessagePump pump;
    return pump;
}

// The message pump of the saver and preview loops, one message at a time.
#pragma once

class CMessagePump {
public:
    virtual ~CMessagePump() {}
    // Takes one pending message and dispatches it (PeekMessageA + TranslateMessage +
    // DispatchMessageA on Windows). False when none was waiting.
    virtual bool PumpOne() = 0;
    // Waits until input arrives or the time is up (MsgWaitForMultipleObjects on Windows).
    virtual void Wait(unsigned milliseconds) = 0;
    // Sleep(ms); 0 gives up the rest of the time slice.
    virtual void Sleep(unsigned milliseconds) = 0;
};

// The installed pump; without one no message ever waits and the waits only sleep.
CMessagePump& GetMessagePump();
void SetMessagePump(CMessagePump* pump);

// What the loops call.
bool PumpOneMessage();
void WaitForMessages(unsigned milliseconds);
void PlatformSleep(unsigned milliseconds);

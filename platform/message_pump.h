// The message pump of the saver and preview loops, one message at a time.
#pragma once

// Takes one pending message and dispatches it (PeekMessageA + TranslateMessage +
// DispatchMessageA on Windows). False when none was waiting.
bool PumpOneMessage();
// Waits until input arrives or the time is up (MsgWaitForMultipleObjects on Windows).
void WaitForMessages(unsigned milliseconds);
// Sleep(ms); 0 gives up the rest of the time slice.
void PlatformSleep(unsigned milliseconds);

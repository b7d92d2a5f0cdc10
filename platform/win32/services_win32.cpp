// Interim Windows services; the foundation replaces them with the registry, RCDATA and MessageBoxA.
#include <windows.h>

#include "platform/clock.h"
#include "platform/instance_marker.h"
#include "platform/key_store.h"
#include "platform/message_box.h"
#include "platform/resource.h"

namespace {
// QueryPerformanceFrequency leaves *f unwritten when the system call fails, so a caller has to
// test the result before dividing by it.
class CWinClock : public CClockSource {
public:
    bool QueryPerformanceFrequency(int64_t* f) override {
        LARGE_INTEGER v;
        if (!::QueryPerformanceFrequency(&v)) return false;
        *f = v.QuadPart;
        return true;
    }
    bool QueryPerformanceCounter(int64_t* c) override {
        LARGE_INTEGER v;
        BOOL ok = ::QueryPerformanceCounter(&v);
        *c = v.QuadPart;
        return ok != 0;
    }
    uint32_t TimeGetTime() override { return ::timeGetTime(); }
};
// A store with no keys: opening and creating both give handle 0, and QueryValue returns false
// without touching the caller's buffer or size, so whatever the caller put there beforehand stays.
class CNoKeyStore : public CKeyStore {
public:
    KeyHandle CreateKey(const char*) override { return 0; }
    KeyHandle OpenKey(const char*) override { return 0; }
    bool QueryValue(KeyHandle, const char*, void*, uint32_t*) override { return false; }
    bool SetValue(KeyHandle, const char*, uint32_t, const void*, uint32_t) override { return false; }
    long CloseKey(KeyHandle) override { return 0; }
};
class CWinMessageBox : public CMessageBoxSink {
public:
    // The box has no owner window, and the call returns only once the user has dismissed it. Which
    // button was pressed is dropped.
    void Show(const char* text, const char* caption, unsigned flags) override {
        ::MessageBoxA(nullptr, text, caption, flags);
    }
};
class CNoResource : public CResourceSource {
public:
    // Neither out parameter is written, so they mean nothing after the false result.
    bool LockRCData(int, const uint8_t**, uint32_t*) override { return false; }
};
}  // namespace

CClockSource& PlatformClockSource() {
    static CWinClock clock;
    return clock;
}
CKeyStore& PlatformKeyStore() {
    static CNoKeyStore store;
    return store;
}
CMessageBoxSink& PlatformMessageBoxSink() {
    static CWinMessageBox sink;
    return sink;
}
CResourceSource& PlatformResourceSource() {
    static CNoResource source;
    return source;
}
// Reports success with handle 0 and creates no system object, which is why CloseInstanceMarker has
// nothing to release.
bool CreateInstanceMarker(const char*, uintptr_t* handle) {
    *handle = 0;
    return true;
}
void CloseInstanceMarker(uintptr_t) {}

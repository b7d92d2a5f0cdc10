// Interim Linux services (key store, message box, instance marker); the foundation replaces them.
#include <cstdio>

#include "platform/instance_marker.h"
#include "platform/key_store.h"
#include "platform/message_box.h"

namespace {
// A store that holds nothing: opening or creating a key gives handle 0, and reads and writes
// report failure. QueryValue leaves the caller's buffer and size untouched.
class CNoKeyStore : public CKeyStore {
public:
    KeyHandle CreateKey(const char*) override { return 0; }
    KeyHandle OpenKey(const char*) override { return 0; }
    bool QueryValue(KeyHandle, const char*, void*, uint32_t*) override { return false; }
    bool SetValue(KeyHandle, const char*, uint32_t, const void*, uint32_t) override { return false; }
    long CloseKey(KeyHandle) override { return 0; }
};
// Prints the caption, then the text on the next line, and returns without waiting for an answer.
class CStderrMessageBox : public CMessageBoxSink {
public:
    void Show(const char* text, const char* caption, unsigned) override {
        std::fprintf(stderr, "%s\n%s\n", caption, text);
    }
};
}  // namespace

// Created on the first call and shared by all later ones.
CKeyStore& PlatformKeyStore() {
    static CNoKeyStore store;
    return store;
}
CMessageBoxSink& PlatformMessageBoxSink() {
    static CStderrMessageBox sink;
    return sink;
}
// Reports success without making a marker, so the handle is 0 and CloseInstanceMarker has nothing
// to release.
bool CreateInstanceMarker(const char*, uintptr_t* handle) {
    *handle = 0;
    return true;
}
void CloseInstanceMarker(uintptr_t) {}

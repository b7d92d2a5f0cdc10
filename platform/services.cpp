// Which back-end service the core talks to: the platform's own unless a test installed a fake.
#include "platform/clock.h"
#include "platform/key_store.h"
#include "platform/message_box.h"
#include "platform/resource.h"

namespace {
CClockSource* clockOverride = nullptr;
CKeyStore* keyStoreOverride = nullptr;
CMessageBoxSink* messageBoxOverride = nullptr;
CResourceSource* resourceOverride = nullptr;
}  // namespace

CClockSource& GetClockSource() { return clockOverride ? *clockOverride : PlatformClockSource(); }
void SetClockSource(CClockSource* source) { clockOverride = source; }

CKeyStore& GetKeyStore() { return keyStoreOverride ? *keyStoreOverride : PlatformKeyStore(); }
void SetKeyStore(CKeyStore* store) { keyStoreOverride = store; }

CMessageBoxSink& GetMessageBoxSink() {
    return messageBoxOverride ? *messageBoxOverride : PlatformMessageBoxSink();
}
void SetMessageBoxSink(CMessageBoxSink* sink) { messageBoxOverride = sink; }

CResourceSource& GetResourceSource() {
    return resourceOverride ? *resourceOverride : PlatformResourceSource();
}
void SetResourceSource(CResourceSource* source) { resourceOverride = source; }

// The fatal report's box.
#include <windows.h>

#include "platform/message_box.h"
#include "platform/win32/win32_services.h"

namespace {
// No owner window is passed, so the box needs no window of the program. Show returns only once it
// is answered.
class CWinMessageBox : public CMessageBoxSink {
public:
    void Show(const char* text, const char* caption, unsigned flags) override {
        ::MessageBoxA(nullptr, text, caption, flags);
    }
};
}  // namespace

CMessageBoxSink& PlatformMessageBoxSink() {
    static CWinMessageBox sink;
    return sink;
}

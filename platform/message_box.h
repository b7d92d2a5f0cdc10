// The one message box the program shows: the fatal report.
#pragma once

class CMessageBoxSink {
public:
    virtual ~CMessageBoxSink() {}
    // Windows: MessageBoxA(none, text, caption, flags). Linux: a modal GTK dialog.
    virtual void Show(const char* text, const char* caption, unsigned flags) = 0;
};

// The installed sink; without one the text goes to standard error.
CMessageBoxSink& GetMessageBoxSink();
void SetMessageBoxSink(CMessageBoxSink* sink);

constexpr unsigned MESSAGE_BOX_SYSTEMMODAL_INFORMATION = 0x1040;

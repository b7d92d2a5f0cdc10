// The fatal report on Linux: a modal GTK message dialog kept above other windows,
// the caption as its title. Without a display the text goes to standard error.
#include <gtk/gtk.h>

#include <cstdio>

#include "platform/message_box.h"
#include "platform/x11/x11_services.h"

namespace {

class CGtkMessageBox : public CMessageBoxSink {
public:
    void Show(const char* text, const char* caption, unsigned flags) override {
        if (!text) text = "";
        if (!caption) caption = "";
        if (!gtk_init_check(nullptr, nullptr)) {
            std::fprintf(stderr, "%s\n%s\n", caption, text);
            return;
        }
        // The icon bits of the Windows flags: 0x10 error, 0x20 question, 0x30 warning, 0x40 information.
        GtkMessageType type = GTK_MESSAGE_INFO;
        switch (flags & 0xF0) {
            case 0x10: type = GTK_MESSAGE_ERROR; break;
            case 0x20: type = GTK_MESSAGE_QUESTION; break;
            case 0x30: type = GTK_MESSAGE_WARNING; break;
            default: break;
        }
        GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", text);
        gtk_window_set_title(GTK_WINDOW(dialog), caption);
        // System-modal on Windows: here it stays on top and takes the focus.
        gtk_window_set_keep_above(GTK_WINDOW(dialog), (flags & 0x1000) != 0);
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
        gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
        while (gtk_events_pending()) gtk_main_iteration();
    }
};

}  // namespace

CMessageBoxSink& PlatformMessageBoxSink() {
    static CGtkMessageBox sink;
    return sink;
}

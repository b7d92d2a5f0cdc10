// The fatal report's box on Linux, part of the GTK module: a modal GTK message
// dialog kept above other windows, the caption as its title.
#include <gtk/gtk.h>

#include "platform/x11/gtk_module.h"

bool GtkShowMessage(const char* text, const char* caption, unsigned flags) {
    if (!text) text = "";
    if (!caption) caption = "";
    if (!gtk_init_check(nullptr, nullptr)) return false;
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
    return true;
}

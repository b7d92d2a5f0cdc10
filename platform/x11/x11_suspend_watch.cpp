// The suspend watch: the login manager's notice on the system bus that the system is
// about to sleep, handed to the saver window that asked for it.
#include "platform/x11/x11_suspend_watch.h"

#include <gio/gio.h>

#include "platform/x11/x11_display.h"

namespace {
struct SSuspendWatch {
    GDBusConnection* systemBus = nullptr;
    guint subscription = 0;
    Window window = 0;
} watch;

void OnPrepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, gpointer) {
    gboolean starting = FALSE;
    if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) g_variant_get(parameters, "(b)", &starting);
    if (!starting) return;  // the resume after a suspend
    X11NotifySuspend(watch.window);
}
}  // namespace

void X11WatchSuspend(Window window) {
    X11UnwatchSuspend();
    watch.systemBus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    if (!watch.systemBus) return;
    watch.window = window;
    // Only the login manager's own notice counts, not one from any program on the bus.
    watch.subscription = g_dbus_connection_signal_subscribe(
        watch.systemBus, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
        "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnPrepareForSleep, nullptr, nullptr);
}

void X11UnwatchSuspend() {
    if (watch.systemBus && watch.subscription != 0)
        g_dbus_connection_signal_unsubscribe(watch.systemBus, watch.subscription);
    watch.subscription = 0;
    watch.window = 0;
    if (watch.systemBus) g_object_unref(watch.systemBus);
    watch.systemBus = nullptr;
}

void X11DispatchSuspendNotices() {
    // The bus's notices arrive through GLib's main context.
    if (watch.subscription != 0 && g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

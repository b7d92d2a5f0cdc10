// The settings dialog's window on Linux, part of the GTK module: a GTK 3 modal dialog
// laid out like the Windows template. The rules and the preview picture are the
// program's, reached through CGtkDialogHost. Without a display it ends as a Cancel.
#include <gtk/gtk.h>

#include <exception>
#include <map>

#include "base/settings_schema.h"
#include "platform/dialog_box.h"
#include "platform/x11/gtk_module.h"
#include "platform/x11/preview_picture.h"

namespace {
constexpr int ID_OK = 1;
constexpr int ID_CANCEL = 2;

// The dialog's window and its controls by id.
class CGtkDialog : public CDialogWindow, public CDialogControls {
public:
    GtkWidget* window = nullptr;
    std::map<int, GtkWidget*> widgets;
    // Programmatic changes must not run the handlers that react to the user.
    int quiet = 0;

    GtkWidget* Get(int id) {
        auto it = widgets.find(id);
        return it == widgets.end() ? nullptr : it->second;
    }
    void ResetCombo(int id) override {
        if (GtkWidget* w = Get(id)) {
            ++quiet;
            gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(w));
            --quiet;
        }
    }
    void InsertComboString(int id, int index, const char* text) override {
        if (GtkWidget* w = Get(id)) gtk_combo_box_text_insert_text(GTK_COMBO_BOX_TEXT(w), index, text);
    }
    int GetComboSelection(int id) override {
        GtkWidget* w = Get(id);
        return w ? gtk_combo_box_get_active(GTK_COMBO_BOX(w)) : -1;
    }
    void SetComboSelection(int id, int index) override {
        if (GtkWidget* w = Get(id)) {
            ++quiet;
            gtk_combo_box_set_active(GTK_COMBO_BOX(w), index);
            --quiet;
        }
    }
    int GetCheck(int id) override {
        GtkWidget* w = Get(id);
        return w && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w)) ? 1 : 0;
    }
    void SetCheck(int id, int state) override {
        if (GtkWidget* w = Get(id)) {
            ++quiet;
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), state != 0);
            --quiet;
        }
    }
    void SetSliderRange(int id, int minimum, int maximum, bool) override {
        if (GtkWidget* w = Get(id)) {
            ++quiet;
            gtk_range_set_range(GTK_RANGE(w), minimum, maximum);
            --quiet;
        }
    }
    int GetSliderPosition(int id) override {
        GtkWidget* w = Get(id);
        return w ? static_cast<int>(gtk_range_get_value(GTK_RANGE(w)) + 0.5) : 0;
    }
    void SetSliderPosition(int id, int position, bool) override {
        if (GtkWidget* w = Get(id)) {
            ++quiet;
            gtk_range_set_value(GTK_RANGE(w), position);
            --quiet;
        }
    }
    void EnableControl(int id, bool enable) override {
        if (GtkWidget* w = Get(id)) gtk_widget_set_sensitive(w, enable);
    }
    void SetControlText(int id, const char* text) override {
        if (GtkWidget* w = Get(id)) gtk_label_set_text(GTK_LABEL(w), text);
    }

    WindowHandle Window() override { return reinterpret_cast<WindowHandle>(window); }
    // The picture frame shows the picture itself: no control has a window for a child.
    WindowHandle ControlWindow(int) override { return 0; }
    // Before the window is shown, so it appears there.
    void Center() override { gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER); }
    // The help opens through the desktop's handler, which answers at once.
    void ShowWaitCursor(bool) override {}
};

struct SDialogState {
    CGtkDialogHost* host;
    CGtkDialog* dialog;
};

// A failure inside a handler cannot cross GTK's C frames: it is kept and rethrown
// once the modal loop has returned.
std::exception_ptr pendingFailure;

template <class F>
void Guarded(GtkWidget* window, F&& body) {
    if (pendingFailure) return;
    try {
        body();
    } catch (...) {
        pendingFailure = std::current_exception();
        if (window) gtk_dialog_response(GTK_DIALOG(window), ID_CANCEL);
    }
}

void OnToggled(GtkToggleButton*, gpointer data) {
    SDialogState* state = static_cast<SDialogState*>(data);
    if (state->dialog->quiet) return;
    Guarded(state->dialog->window, [&] { state->host->OnSettingChanged(); });
}

void OnSlider(GtkRange*, gpointer data) {
    SDialogState* state = static_cast<SDialogState*>(data);
    if (state->dialog->quiet) return;
    Guarded(state->dialog->window, [&] { state->host->OnHScroll(); });
}

void OnDefaults(GtkButton*, gpointer data) {
    SDialogState* state = static_cast<SDialogState*>(data);
    Guarded(state->dialog->window, [&] { state->host->OnLoadDefaults(); });
}

void OnMoreInfo(GtkButton*, gpointer data) {
    SDialogState* state = static_cast<SDialogState*>(data);
    Guarded(state->dialog->window, [&] { state->host->OnAbout(); });
}

GtkWidget* Check(CGtkDialog& controls, int id, int32_t SSettings::*field) {
    GtkWidget* w = gtk_check_button_new_with_label(SettingOf(field).label);
    controls.widgets[id] = w;
    return w;
}

GtkWidget* Group(const char* title, GtkWidget* content) {
    GtkWidget* frame = gtk_frame_new(title);
    gtk_container_set_border_width(GTK_CONTAINER(content), 6);
    gtk_container_add(GTK_CONTAINER(frame), content);
    return frame;
}

// The mode list and "Use desktop settings".
GtkWidget* VideoGroup(CGtkDialog& c) {
    GtkWidget* video = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    GtkWidget* combo = gtk_combo_box_text_new();
    c.widgets[IDC_MODE_COMBO] = combo;
    gtk_box_pack_start(GTK_BOX(video), combo, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(video), Check(c, IDC_USE_DESKTOP, &SSettings::desktop), FALSE, FALSE, 0);
    return Group("Video Mode", video);
}

GtkWidget* SettingsGroup(CGtkDialog& c) {
    GtkWidget* options = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_box_pack_start(GTK_BOX(options), Check(c, IDC_ENABLE_SOUNDS, &SSettings::sounds), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(options), Check(c, IDC_SHOW_DEMON, &SSettings::demon), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(options), Check(c, IDC_SHOW_FPS, &SSettings::fps), FALSE, FALSE, 0);
    return Group("Settings", options);
}

// The speed's label and the slider.
GtkWidget* CameraGroup(CGtkDialog& c) {
    GtkWidget* camera = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    const SSettingInfo& speed = SettingOf(&SSettings::cameraTime);
    // The refresh at initialisation writes the stored value's text.
    GtkWidget* label = gtk_label_new(speed.label);
    gtk_widget_set_size_request(label, 170, -1);
    gtk_label_set_xalign(GTK_LABEL(label), 1.0f);
    c.widgets[IDC_CAMERA_LABEL] = label;
    GtkWidget* slider = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, speed.low, speed.high, 1);
    gtk_scale_set_draw_value(GTK_SCALE(slider), FALSE);
    gtk_widget_set_hexpand(slider, TRUE);
    c.widgets[IDC_CAMERA_SLIDER] = slider;
    gtk_box_pack_start(GTK_BOX(camera), label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(camera), slider, TRUE, TRUE, 0);
    return Group("Camera Control", camera);
}

// The preview picture in a frame on the right, at its own 200 x 150.
GtkWidget* PictureFrame(CGtkDialogHost& host) {
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
    gtk_widget_set_valign(frame, GTK_ALIGN_START);
    SRgbImage picture;
    GtkWidget* image = nullptr;
    if (host.LoadPreview(&picture)) {
        GBytes* bytes = g_bytes_new(picture.rgb.data(), picture.rgb.size());
        GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, FALSE, 8, picture.width,
                                                      picture.height, picture.width * 3);
        g_bytes_unref(bytes);
        image = gtk_image_new_from_pixbuf(pixbuf);
        g_object_unref(pixbuf);
    } else {
        image = gtk_image_new();
        gtk_widget_set_size_request(image, 200, 150);
    }
    gtk_container_add(GTK_CONTAINER(frame), image);
    return frame;
}

// The groups, the title, "More Info..." and the picture, in the dialog's content area.
void LayOutContent(CGtkDialog& c, CGtkDialogHost& host) {
    // GNOME's spacing: 12 pixels between groups and to the window's edge, 6 inside a group.
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 12);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
    gtk_grid_attach(GTK_GRID(grid), VideoGroup(c), 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), SettingsGroup(c), 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), CameraGroup(c), 0, 1, 2, 1);
    GtkWidget* title = gtk_label_new("Zenthor 3D Screen Saver\nKorvello Software");
    gtk_label_set_justify(GTK_LABEL(title), GTK_JUSTIFY_CENTER);
    c.widgets[IDC_TITLE_TEXT] = title;
    gtk_grid_attach(GTK_GRID(grid), title, 0, 2, 1, 1);
    GtkWidget* more = gtk_button_new_with_mnemonic("_More Info...");
    c.widgets[IDC_MORE_INFO] = more;
    gtk_grid_attach(GTK_GRID(grid), more, 1, 2, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), PictureFrame(host), 2, 0, 1, 2);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(c.window))), grid, TRUE, TRUE, 0);
}

// Load Defaults apart on the left, then GTK's order: Cancel, then OK at the outer edge.
void AddButtons(CGtkDialog& c) {
    GtkWidget* defaults = gtk_button_new_with_mnemonic("_Load Defaults");
    c.widgets[IDC_LOAD_DEFAULTS] = defaults;
    gtk_dialog_add_action_widget(GTK_DIALOG(c.window), defaults, GTK_RESPONSE_NONE);
    // Load Defaults sits apart from OK and Cancel, as in the template.
    gtk_button_box_set_child_secondary(GTK_BUTTON_BOX(gtk_widget_get_parent(defaults)), defaults, TRUE);
    gtk_dialog_add_button(GTK_DIALOG(c.window), "_Cancel", ID_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(c.window), "_OK", ID_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(c.window), ID_OK);
    // The buttons keep the same 12 pixels from the window's edge as the content.
    GtkWidget* actions = gtk_widget_get_parent(defaults);
    gtk_container_set_border_width(GTK_CONTAINER(actions), 0);
    gtk_widget_set_margin_start(actions, 12);
    gtk_widget_set_margin_end(actions, 12);
    gtk_widget_set_margin_bottom(actions, 12);
    gtk_box_set_spacing(GTK_BOX(actions), 6);
}

void ConnectHandlers(SDialogState* state) {
    CGtkDialog& c = *state->dialog;
    for (int id : {IDC_USE_DESKTOP, IDC_ENABLE_SOUNDS, IDC_SHOW_FPS, IDC_SHOW_DEMON})
        g_signal_connect(c.widgets[id], "toggled", G_CALLBACK(OnToggled), state);
    g_signal_connect(c.widgets[IDC_CAMERA_SLIDER], "value-changed", G_CALLBACK(OnSlider), state);
    g_signal_connect(c.widgets[IDC_LOAD_DEFAULTS], "clicked", G_CALLBACK(OnDefaults), state);
    g_signal_connect(c.widgets[IDC_MORE_INFO], "clicked", G_CALLBACK(OnMoreInfo), state);
}

// The first exchange, then the modal loop until OK, Cancel or a failure; the result.
int RunModalLoop(CGtkDialog& c, CGtkDialogHost& host) {
    host.OnInitDialog(c, c);
    gtk_widget_show_all(c.window);
    for (;;) {
        int response = gtk_dialog_run(GTK_DIALOG(c.window));
        if (pendingFailure) return ID_CANCEL;
        if (response == ID_OK) {
            host.OnOK();
            return ID_OK;
        }
        // Load Defaults answers without ending the dialog.
        if (response != GTK_RESPONSE_NONE) return ID_CANCEL;
    }
}
}  // namespace

int GtkRunSettingsDialog(CGtkDialogHost& host) {
    if (!gtk_init_check(nullptr, nullptr)) return ID_CANCEL;
    CGtkDialog c;
    c.window = gtk_dialog_new();
    SDialogState state = {&host, &c};
    gtk_window_set_title(GTK_WINDOW(c.window), "Zenthor 3D: Settings");
    gtk_window_set_resizable(GTK_WINDOW(c.window), FALSE);
    LayOutContent(c, host);
    AddButtons(c);
    ConnectHandlers(&state);

    pendingFailure = nullptr;
    int result = ID_CANCEL;
    try {
        result = RunModalLoop(c, host);
    } catch (...) {
        gtk_widget_destroy(c.window);
        throw;
    }
    gtk_widget_destroy(c.window);
    while (gtk_events_pending()) gtk_main_iteration();
    if (pendingFailure) {
        std::exception_ptr failure = pendingFailure;
        pendingFailure = nullptr;
        std::rethrow_exception(failure);
    }
    return result;
}


// The settings mode: the dialog edits Settings in place; only OK stores them.
#include "app/saver_app.h"
#include "base/trail.h"
#include "dialog/saver_dlg.h"

void CSaverApp::DoConfig() {
    CTrailFrame trail("CSaverApp::DoConfig");
    CSaverDlg dialog(instance, 0);
    if (dialog.DoModal() == 1) SaveSettings();
}

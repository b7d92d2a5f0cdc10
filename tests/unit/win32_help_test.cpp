// The Windows back end's one rule in plain C++: where the help file is.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "platform/win32/help_file.h"

namespace {

TEST(Win32Help, HelpFileLivesBesideTheProgramWhateverThePathSetting) {
    struct SCase {
        const char* program;
        const char* help;
    } cases[] = {
        {"C:\\Program Files\\Zenthor\\Zenthor3D.scr", "C:\\Program Files\\Zenthor\\ReadMe.chm"},
        {"Z:\\tmp/run/Zenthor3D.scr", "Z:\\tmp/run/ReadMe.chm"},  // the last separator of either kind
        {"/usr/lib/zenthor3d/zenthor3d", "/usr/lib/zenthor3d/ReadMe.chm"},
        {"\\\\server\\share\\Zenthor3D.scr", "\\\\server\\share\\ReadMe.chm"},
        {"C:\\", "C:\\ReadMe.chm"},
        // No folder named: nothing to open rather than a name under the current folder.
        {"Zenthor3D.scr", ""},
        {"", ""},
    };
    for (const char* path : {".\\", "D:\\Elsewhere\\", ""}) {
        Settings.path = path;
        for (const SCase& c : cases) EXPECT_EQ(HelpFileBeside(c.program), c.help) << c.program << " / " << path;
    }
}
}  // namespace

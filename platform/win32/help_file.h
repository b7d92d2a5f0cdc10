// Where the Windows program's help is: plain string work, no Win32 call, so the host's
// tests read it too.
#pragma once
#include <string>

// The help file in the folder of the program file `programFile` (a full path, with
// either separator), whatever the current folder is; empty when `programFile` names
// no folder. The "Path" setting is not consulted: a relative one would name a folder
// under whatever directory the program was started from.
std::string HelpFileBeside(const std::string& programFile);

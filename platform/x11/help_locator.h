// Where the Linux program's help lives: beside the program's own file, never in
// whatever folder is current (a document planted there would be opened instead).
#pragma once
#include <functional>
#include <string>

// The running program's own file, links resolved; empty when the system does not say.
std::string ProgramPath();

// The help document for a program at programPath: the installed tree's
// (PREFIX/libexec/xscreensaver/zenthor3d -> PREFIX/share/doc/zenthor3d) or the build
// tree's (BUILD/programs/zenthor3d -> BUILD/share/doc/zenthor3d). Empty when no
// candidate exists or the path is not absolute.
std::string FindHelpDocument(const std::string& programPath,
                             const std::function<bool(const std::string&)>& isFile);

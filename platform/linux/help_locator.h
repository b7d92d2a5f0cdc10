// Where the Linux program's help and GTK module live: found from the program's own
// file, never in whatever folder is current (a file planted there would be used instead).
#pragma once
#include <functional>
#include <string>

// The running program's own file, links resolved; empty when the system does not say.
std::string ProgramPath();
// Whether a plain file (not a folder or a device) is at the path.
bool IsRegularFile(const std::string& path);

// The help document for a program at programPath: the installed tree's
// (PREFIX/libexec/xscreensaver/zenthor3d -> PREFIX/share/doc/zenthor3d) or the build
// tree's (BUILD/programs/zenthor3d -> BUILD/share/doc/zenthor3d). Empty when no
// candidate exists or the path is not absolute.
std::string FindHelpDocument(const std::string& programPath,
                             const std::function<bool(const std::string&)>& isFile);

// The module with the GTK dialog and report box, found the same way:
// PREFIX/lib/zenthor3d/zenthor3d-gtk.so or BUILD/lib/zenthor3d/zenthor3d-gtk.so.
std::string FindGtkModule(const std::string& programPath, const std::function<bool(const std::string&)>& isFile);

// A file at `relative` under the installed tree's or the build tree's top, seen from
// the program's folder; empty when neither exists or the path is not absolute.
std::string FindProgramFile(const std::string& programPath, const std::string& relative,
                            const std::function<bool(const std::string&)>& isFile);

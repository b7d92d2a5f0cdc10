/*
 * Finds the help page by climbing from the folder of the executable's path, leaving the existence
 * test to the caller's isFile.
 */
#include "platform/x11/help_locator.h"

#include <limits.h>
#include <unistd.h>

#include <vector>

std::string ProgramPath() {
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the returned length alone bounds the string.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(length));
}

std::string FindHelpDocument(const std::string& programPath, const std::function<bool(const std::string&)>& isFile) {
    if (programPath.empty() || programPath[0] != '/') return std::string();
    const std::string folder = programPath.substr(0, programPath.rfind('/'));
    const std::string document = "/share/doc/zenthor3d/index.html";
    // Installed: PREFIX/libexec/xscreensaver/ (or PREFIX/bin/ for a copy put there);
    // built: BUILD/programs/.
    const std::vector<std::string> candidates = {folder + "/../.." + document, folder + "/.." + document};
    // The first hit wins: /usr/bin/zenthor3d tries /usr/bin/../../share, which is /share, before
    // /usr/share.
    for (const std::string& candidate : candidates)
        if (isFile(candidate)) return candidate;
    return std::string();
}

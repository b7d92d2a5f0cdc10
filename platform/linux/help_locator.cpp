/*
 * Locates files that belong to the program by climbing from the folder of its own executable.
 * ProgramPath supplies the starting path, and FindProgramFile tries two parent levels through the
 * caller's isFile test, which lets the search run without a real file system.
 */
#include "platform/linux/help_locator.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

std::string ProgramPath() {
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(length));
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FindProgramFile(const std::string& programPath, const std::string& relative,
                            const std::function<bool(const std::string&)>& isFile) {
    if (programPath.empty() || programPath[0] != '/') return std::string();
    // For /usr/libexec/xscreensaver/zenthor3d the folder is /usr/libexec/xscreensaver, and the
    // first candidate resolves to /usr/ plus relative.
    const std::string folder = programPath.substr(0, programPath.rfind('/'));
    // Installed: PREFIX/libexec/xscreensaver/ (or PREFIX/bin/ for a copy put there);
    // built: BUILD/programs/.
    const std::vector<std::string> candidates = {folder + "/../../" + relative, folder + "/../" + relative};
    for (const std::string& candidate : candidates)
        if (isFile(candidate)) return candidate;
    return std::string();
}

std::string FindHelpDocument(const std::string& programPath, const std::function<bool(const std::string&)>& isFile) {
    return FindProgramFile(programPath, "share/doc/zenthor3d/index.html", isFile);
}

std::string FindGtkModule(const std::string& programPath, const std::function<bool(const std::string&)>& isFile) {
    return FindProgramFile(programPath, "lib/zenthor3d/zenthor3d-gtk.so", isFile);
}

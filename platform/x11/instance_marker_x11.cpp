// The single-instance marker on Linux: an exclusive lock on a file in the user's
// runtime directory, held until the process closes it or ends. A lock, unlike the
// file itself, never outlives a crashed instance.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/x11/x11_services.h"

namespace {

// A directory we may keep the lock in: ours, not a link, closed to others.
bool IsPrivateFolder(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

std::string MarkerFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime)) return runtime;
    std::string fallback = "/tmp/zenthor3d-" + std::to_string(static_cast<unsigned long>(getuid()));
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    return IsPrivateFolder(fallback) ? fallback : std::string();
}

bool IsPlainName(const char* name) {
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return std::strchr(name, '/') == nullptr;
}

}  // namespace

bool CX11Markers::Create(const char* name, uintptr_t* handle) {
    *handle = 0;
    // Like a mutex that cannot be created: no marker, and nothing stops the run.
    if (!IsPlainName(name)) return true;
    std::string folder = MarkerFolder();
    if (folder.empty()) return true;
    std::string path = folder + "/" + name + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;
    *handle = static_cast<uintptr_t>(fd) + 1;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    return errno != EWOULDBLOCK;
}

void CX11Markers::Close(uintptr_t handle) {
    if (handle) close(static_cast<int>(handle - 1));
}

CInstanceMarkers& PlatformInstanceMarkers() {
    static CX11Markers markers;
    return markers;
}

// The single-instance marker: a named mutex that is never waited on.
#include <windows.h>

#include "platform/instance_marker.h"

bool CreateInstanceMarker(const char* name, uintptr_t* handle) {
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, name);
    // Kept even when the mutex already existed: it is closed with the application object.
    *handle = reinterpret_cast<uintptr_t>(mutex);
    return ::GetLastError() != ERROR_ALREADY_EXISTS;
}

void CloseInstanceMarker(uintptr_t handle) {
    if (handle) ::CloseHandle(reinterpret_cast<HANDLE>(handle));
}

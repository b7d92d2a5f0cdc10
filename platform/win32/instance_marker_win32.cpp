// The single-instance marker: a named mutex that is never waited on.
#include <windows.h>

#include "platform/win32/win32_services.h"

bool CWin32Markers::Create(const char* name, uintptr_t* handle) {
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, name);
    // Kept even when the mutex already existed: it is closed with the application object.
    *handle = reinterpret_cast<uintptr_t>(mutex);
    return ::GetLastError() != ERROR_ALREADY_EXISTS;
}

void CWin32Markers::Close(uintptr_t handle) {
    if (handle) ::CloseHandle(reinterpret_cast<HANDLE>(handle));
}

CInstanceMarkers& PlatformInstanceMarkers() {
    static CWin32Markers markers;
    return markers;
}

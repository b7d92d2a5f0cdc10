// Screen-saver passwords and the running flag. The password libraries belong to the
// system and exist only on some versions, so they are loaded by name for one call.
#include <windows.h>

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_services.h"

namespace {
// WINAPI must match the libraries' calling convention; on 32-bit Windows a mismatch would
// unbalance the stack.
typedef void(WINAPI* PwdChangePasswordFn)(LPCSTR provider, HWND owner, DWORD reserved1, DWORD reserved2);
typedef BOOL(WINAPI* VerifyScreenSavePwdFn)(HWND owner);

// Gives null when the library has no export of that name, so callers test the result before
// calling it.
template <class F>
F Entry(HMODULE library, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
}  // namespace

int CWin32SystemSaver::SetScreenSaverRunning(int flag) {
    UINT previous = 0;
    return SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, static_cast<UINT>(flag), &previous, 0);
}

void CWin32SystemSaver::ChangePassword(WindowHandle owner) {
    HMODULE library = LoadLibraryA("MPR.DLL");
    if (library == nullptr) return;
    if (PwdChangePasswordFn change = Entry<PwdChangePasswordFn>(library, "PwdChangePasswordA"))
        change("SCRSAVE", ToHwnd(owner), 0, 0);
    // Only after the call, since unloading the library would leave the function pointer dangling.
    FreeLibrary(library);
}

void CWin32SystemSaver::VerifyPassword(WindowHandle owner) {
    // Only the Windows 95 family asks the saver itself for the password.
    OSVERSIONINFOA version;
    ZeroMemory(&version, sizeof(version));
    // GetVersionExA fails unless the size is filled in first.
    version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Windows NT and its successors report another platform id and leave here, before the registry
    // is read.
    if (!GetVersionExA(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_WINDOWS) return;
#pragma GCC diagnostic pop
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key) != ERROR_SUCCESS) return;
    DWORD usePassword = 0;
    DWORD size = sizeof(usePassword);
    // On input, size is the room available, 4 bytes. A missing value or a longer one makes the
    // query fail, which counts as no password wanted.
    if (RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, nullptr, reinterpret_cast<BYTE*>(&usePassword),
                         &size) == ERROR_SUCCESS &&
        usePassword != 0) {
        HMODULE library = LoadLibraryA("PASSWORD.CPL");
        // On the Windows 95 family this flag disables Ctrl+Alt+Del and Alt+Tab, so it is set
        // before the prompt appears.
        SetScreenSaverRunning(TRUE);
        if (library != nullptr) {
            if (VerifyScreenSavePwdFn verify = Entry<VerifyScreenSavePwdFn>(library, "VerifyScreenSavePwd")) {
                // Any answer but TRUE asks again, so once the prompt is found this method returns
                // only after the password is accepted.
                while (verify(ToHwnd(owner)) != TRUE) {
                }
            }
            FreeLibrary(library);
        }
    }
    RegCloseKey(key);
}

CSystemSaver& PlatformSystemSaver() {
    static CWin32SystemSaver systemSaver;
    return systemSaver;
}

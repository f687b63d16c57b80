// Restarting Windows after a 9x profile installation: the message, the RunOnce command that
// starts the wizard again, the shutdown privilege on NT 4, and the restart request.
#include <cstring>

#include "regutil.h"
#include "settings_keys.h"
#include "text_util.h"
#include "zuravud/dialup.h"

using namespace zuravud;

void dialup::RunOnce(char* command) {
    if (!command) return;
    // The caller's buffer has room for the fifteen characters.
    std::strcat(command, kRunOnRestart);
    HKEY root = m_osType == OS_WINNT4 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    HKEY key = nullptr;
    if (!regutil::OpenKey(root, kRunOnceKey, &key, false)) return;
    regutil::SetStringValue(key, kRunOnceValue, command, static_cast<DWORD>(std::strlen(command) + 1));
    regutil::CloseKey(key);
}

bool dialup::Shutdown(UINT flags, bool storeCommand, char* command, const char* message) {
    MessageBoxA(nullptr, message ? message : "", kMessageCaption, MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
    if (storeCommand) RunOnce(command);

    if (m_osType == OS_WINNT4) {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
            MessageBoxA(nullptr, kNoTokenText, kMessageCaption, MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
        } else {
            TOKEN_PRIVILEGES privileges{};
            privileges.PrivilegeCount = 1;
            privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            bool enabled = LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) &&
                           AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
                           GetLastError() == ERROR_SUCCESS;
            if (!enabled) MessageBoxA(nullptr, kRestartNowText, kMessageCaption, MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
            CloseHandle(token);
        }
    }
    Sleep(kRestartPauseMs);
    return ExitWindowsEx(flags, 0) != FALSE;
}

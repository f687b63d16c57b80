// What the emulated installation reports about itself.
#include <cstring>

#include "win32_errors.h"
#include "win32_system.h"
#include "zv/root.h"

namespace {

const zv::OsFlavourInfo& flavour() { return zv::flavourInfo(zv::currentRoot().config().os); }

// Copies text into a caller's buffer with the size rules of GetWindowsDirectory and its kin:
// the length without terminator when it fits, else the size needed with the terminator.
UINT copyOut(const char* text, LPSTR buffer, UINT size) {
    UINT length = static_cast<UINT>(std::strlen(text));
    if (!buffer || size < length + 1) return length + 1;
    std::memcpy(buffer, text, length + 1);
    return length;
}

}  // namespace

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) {
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const auto& f = flavour();
    info->dwMajorVersion = f.major;
    info->dwMinorVersion = f.minor;
    // On the 9x platform the high word of the build number repeats the version.
    info->dwBuildNumber = f.platformId == VER_PLATFORM_WIN32_NT
                              ? f.build
                              : (f.major << 24) | (f.minor << 16) | (f.build & 0xffff);
    info->dwPlatformId = f.platformId;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    std::strncpy(info->szCSDVersion, f.csdVersion, sizeof info->szCSDVersion - 1);
    return TRUE;
}

DWORD WINAPI GetVersion() {
    const auto& f = flavour();
    DWORD version = f.major | (f.minor << 8);
    if (f.platformId == VER_PLATFORM_WIN32_NT) return version | ((f.build & 0x7fff) << 16);
    return version | 0x80000000u;  // the high bit marks the 9x platform
}

LANGID WINAPI GetUserDefaultLangID() { return zv::currentRoot().config().languageId; }
LANGID WINAPI GetSystemDefaultLangID() { return zv::currentRoot().config().languageId; }

BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string& user = zv::currentRoot().config().user;
    if (!buffer || *size < user.size() + 1) {
        *size = static_cast<DWORD>(user.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, user.c_str(), user.size() + 1);
    *size = static_cast<DWORD>(user.size() + 1);  // the count includes the terminator here
    return TRUE;
}

BOOL WINAPI GetComputerNameA(LPSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string& name = zv::currentRoot().config().computer;
    if (!buffer || *size < name.size() + 1) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return TRUE;
}

UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size) { return copyOut(flavour().windowsDir, buffer, size); }
UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size) { return copyOut(flavour().systemDir, buffer, size); }

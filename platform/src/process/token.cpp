// Access tokens, just enough for a program to enable the shutdown privilege on NT flavours.
#include <strings.h>

#include "win32_errors.h"
#include "win32_system.h"
#include "zv/handles.h"
#include "zv/root.h"

namespace zv {
void enableShutdownPrivilege(bool enabled);
}

namespace {

struct TokenObject : zv::KernelObject {
    DWORD access;
    explicit TokenObject(DWORD a) : access(a) {}
};

struct Privilege {
    const char* name;
    DWORD luid;
};
constexpr Privilege kPrivileges[] = {
    {"SeSystemtimePrivilege", 12}, {"SeShutdownPrivilege", 19}, {"SeDebugPrivilege", 20},
    {"SeRemoteShutdownPrivilege", 24},
};
constexpr DWORD kShutdownLuid = 19;

bool nt() { return zv::isNtFlavour(zv::currentRoot().config().os); }

}  // namespace

BOOL WINAPI OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) {
    if (!nt()) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    if (!token || process != GetCurrentProcess()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *token = zv::insertHandle(std::make_shared<TokenObject>(access));
    return TRUE;
}

BOOL WINAPI LookupPrivilegeValueA(LPCSTR system, LPCSTR name, PLUID luid) {
    if (!nt()) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    if (system && *system) {
        SetLastError(ERROR_BAD_NETPATH);
        return FALSE;
    }
    for (const auto& p : kPrivileges) {
        if (name && strcasecmp(name, p.name) == 0) {
            if (luid) *luid = LUID{p.luid, 0};
            return TRUE;
        }
    }
    SetLastError(ERROR_NO_SUCH_PRIVILEGE);
    return FALSE;
}

BOOL WINAPI AdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState, DWORD,
                                  PTOKEN_PRIVILEGES, PDWORD returnLength) {
    if (!nt()) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    auto object = zv::findHandleAs<TokenObject>(token);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(object->access & TOKEN_ADJUST_PRIVILEGES)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (returnLength) *returnLength = 0;
    if (disableAll) {
        zv::enableShutdownPrivilege(false);
    } else if (newState) {
        for (DWORD i = 0; i < newState->PrivilegeCount; ++i) {
            const LUID_AND_ATTRIBUTES& p = newState->Privileges[i];
            if (p.Luid.LowPart == kShutdownLuid && p.Luid.HighPart == 0)
                zv::enableShutdownPrivilege((p.Attributes & SE_PRIVILEGE_ENABLED) != 0);
        }
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

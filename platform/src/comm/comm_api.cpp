// The serial functions, dispatched to the port object behind the handle.
#include <mutex>

#include "win32_comm.h"
#include "win32_errors.h"
#include "win32_system.h"
#include "zv/comm_port.h"

namespace zv {
namespace {

std::mutex& openerMutex() {
    static std::mutex m;
    return m;
}
CommPortOpener& opener() {
    static CommPortOpener o;
    return o;
}

}  // namespace

std::shared_ptr<CommPort> openCommPort(int number, DWORD& error) {
    CommPortOpener custom;
    {
        std::lock_guard lock(openerMutex());
        custom = opener();
    }
    return custom ? custom(number, error) : openTtyCommPort(number, error);
}

void setCommPortOpener(CommPortOpener o) {
    std::lock_guard lock(openerMutex());
    opener() = std::move(o);
}

}  // namespace zv

namespace {

std::shared_ptr<zv::CommPort> port(HANDLE handle) {
    auto object = zv::findHandleAs<zv::CommPort>(handle);
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

}  // namespace

BOOL WINAPI GetCommState(HANDLE handle, LPDCB dcb) {
    auto p = port(handle);
    if (!p) return FALSE;
    if (!dcb) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return p->getState(*dcb);
}

BOOL WINAPI SetCommState(HANDLE handle, LPDCB dcb) {
    auto p = port(handle);
    if (!p) return FALSE;
    if (!dcb) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return p->setState(*dcb);
}

BOOL WINAPI GetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts) {
    auto p = port(handle);
    if (!p) return FALSE;
    if (!timeouts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return p->getTimeouts(*timeouts);
}

BOOL WINAPI SetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts) {
    auto p = port(handle);
    if (!p) return FALSE;
    if (!timeouts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return p->setTimeouts(*timeouts);
}

BOOL WINAPI SetupComm(HANDLE handle, DWORD inQueue, DWORD outQueue) {
    auto p = port(handle);
    return p ? p->setupQueues(inQueue, outQueue) : FALSE;
}

BOOL WINAPI EscapeCommFunction(HANDLE handle, DWORD function) {
    auto p = port(handle);
    return p ? p->escape(function) : FALSE;
}

BOOL WINAPI PurgeComm(HANDLE handle, DWORD flags) {
    auto p = port(handle);
    return p ? p->purge(flags) : FALSE;
}

BOOL WINAPI ClearCommError(HANDLE handle, LPDWORD errors, LPCOMSTAT stat) {
    auto p = port(handle);
    return p ? p->clearError(errors, stat) : FALSE;
}

BOOL WINAPI GetCommModemStatus(HANDLE handle, LPDWORD status) {
    auto p = port(handle);
    return p ? p->modemStatus(status) : FALSE;
}

// Threads and events. A thread handle is signalled when its thread ends; waits run on the
// layer's clock so that a time scale shortens them.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "win32_errors.h"
#include "win32_process.h"
#include "win32_system.h"
#include "zv/clock.h"
#include "zv/handles.h"
#include "zv/waitable.h"

namespace zv {

DWORD Waitable::wait(DWORD milliseconds) {
    std::unique_lock lock(mutex_);
    auto ready = [&] { return signalled_; };
    if (milliseconds == INFINITE) {
        cv_.wait(lock, ready);
    } else if (!cv_.wait_for(lock, clock().toHost(milliseconds), ready)) {
        return WAIT_TIMEOUT;
    }
    if (autoReset_) signalled_ = false;
    return WAIT_OBJECT_0;
}

void Waitable::signal() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_all();
}

void Waitable::reset() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool Waitable::signalled() {
    std::lock_guard lock(mutex_);
    return signalled_;
}

}  // namespace zv

namespace {

std::atomic<DWORD> nextThreadId{1000};
thread_local DWORD currentThreadId = 0;

struct ThreadExit {
    DWORD code;
};

class ThreadObject : public zv::Waitable {
public:
    ThreadObject() : Waitable(false, false) {}
    std::atomic<DWORD> exitCode{STILL_ACTIVE};
    DWORD id = 0;
    // Start gate for CREATE_SUSPENDED.
    std::mutex gateMutex;
    std::condition_variable gateCv;
    bool released = true;
};

}  // namespace

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                           DWORD flags, LPDWORD threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>();
    object->id = nextThreadId.fetch_add(1);
    object->released = !(flags & CREATE_SUSPENDED);
    try {
        std::thread([object, start, parameter] {
            currentThreadId = object->id;
            {
                std::unique_lock lock(object->gateMutex);
                object->gateCv.wait(lock, [&] { return object->released; });
            }
            DWORD code = 0;
            try {
                code = start(parameter);
            } catch (const ThreadExit& exit) {
                code = exit.code;
            }
            object->exitCode.store(code);
            object->signal();
        }).detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId) *threadId = object->id;
    return zv::insertHandle(object);
}

DWORD WINAPI ResumeThread(HANDLE thread) {
    auto object = zv::findHandleAs<ThreadObject>(thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xffffffffu;
    }
    DWORD previous;
    {
        std::lock_guard lock(object->gateMutex);
        previous = object->released ? 0 : 1;
        object->released = true;
    }
    object->gateCv.notify_all();
    return previous;
}

BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto object = zv::findHandleAs<ThreadObject>(thread);
    if (!object || !exitCode) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = object->exitCode.load();
    return TRUE;
}

void WINAPI ExitThread(DWORD exitCode) { throw ThreadExit{exitCode}; }

DWORD WINAPI GetCurrentThreadId() {
    if (currentThreadId == 0) currentThreadId = nextThreadId.fetch_add(1);
    return currentThreadId;
}

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR) {
    return zv::insertHandle(std::make_shared<zv::Waitable>(!manualReset, initialState != FALSE));
}

BOOL WINAPI SetEvent(HANDLE event) {
    auto object = zv::findHandleAs<zv::Waitable>(event);
    if (!object || std::dynamic_pointer_cast<ThreadObject>(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->signal();
    return TRUE;
}

BOOL WINAPI ResetEvent(HANDLE event) {
    auto object = zv::findHandleAs<zv::Waitable>(event);
    if (!object || std::dynamic_pointer_cast<ThreadObject>(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->reset();
    return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    auto object = zv::findHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->wait(milliseconds);
}

LONG WINAPI InterlockedIncrement(LONG volatile* value) {
    return __atomic_add_fetch(const_cast<LONG*>(value), 1, __ATOMIC_SEQ_CST);
}
LONG WINAPI InterlockedDecrement(LONG volatile* value) {
    return __atomic_sub_fetch(const_cast<LONG*>(value), 1, __ATOMIC_SEQ_CST);
}
LONG WINAPI InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(const_cast<LONG*>(target), value, __ATOMIC_SEQ_CST);
}

// The message API: queues, posting, sending, dispatching, timers and registered messages.
#include <algorithm>
#include <cctype>

#include "input_state.h"
#include "message_queue.h"
#include "remote_window.h"
#include "window_state.h"
#include "zv/clock.h"

namespace zv::win {

LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return 0;
        proc = w->proc;
    }
    traceDelivery(window, message, wParam, lParam, false);
    return proc ? proc(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

namespace {

bool isThreadFilter(HWND filter) { return filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)); }

bool validFilter(HWND filter) {
    if (!filter || isThreadFilter(filter)) return true;
    auto w = findWindow(filter);
    return w && w->threadId == GetCurrentThreadId();
}

MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(clock().nowMs());
    GetCursorPos(&msg.pt);
    return msg;
}

std::optional<LRESULT> sendLocal(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                 std::optional<uint64_t> timeoutMs) {
    auto w = findWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    if (w->threadId == GetCurrentThreadId()) return callProcedure(window, message, wParam, lParam);
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    if (!sendToThread(w->threadId, sent, timeoutMs)) {
        SetLastError(timeoutMs ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    return sent->result;
}

}  // namespace
}  // namespace zv::win

using namespace zv::win;

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT min, UINT max) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!validFilter(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    retrieveMessage(*msg, window, min, max, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT min, UINT max, UINT remove) {
    if (!msg || !validFilter(window)) return FALSE;
    return retrieveMessage(*msg, window, min, max, (remove & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

BOOL WINAPI WaitMessage() {
    auto queue = currentQueue();
    serveIncomingSends(*queue);
    MSG msg;
    // Looks without removing; blocks until something can be retrieved.
    for (;;) {
        if (retrieveMessage(msg, nullptr, 0, 0, false, false)) return TRUE;
        std::unique_lock lock(queue->mutex);
        if (!queue->posted.empty() || queue->quit) return TRUE;  // automation input included
        if (!queue->incoming.empty()) continue;
        queue->wake.wait_for(lock, std::chrono::milliseconds(20));
    }
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    WNDPROC proc = nullptr;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(msg->hwnd);
        if (!w || w->threadId != GetCurrentThreadId()) {
            SetLastError(w ? ERROR_MESSAGE_SYNC_ONLY : ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        proc = w->proc;
    }
    traceDelivery(msg->hwnd, msg->message, msg->wParam, msg->lParam, true);
    return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam)
                : DefWindowProcA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
    if (window == HWND_BROADCAST) {
        std::vector<HWND> targets;
        {
            StateLock lock(stateMutex());
            targets = topLevelOrderLocked();
        }
        for (HWND target : targets) PostMessageA(target, message, wParam, lParam);
        return TRUE;
    }
    if (!isLocalHandle(window)) return remotePost(window, message, wParam, lParam) ? TRUE : FALSE;
    auto w = findWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    QueuedMessage q;
    q.msg = makeMessage(window, message, wParam, lParam);
    if (!postToThread(w->threadId, std::move(q))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (threadId == GetCurrentThreadId()) currentQueue();
    QueuedMessage q;
    q.msg = makeMessage(nullptr, message, wParam, lParam);
    if (!postToThread(threadId, std::move(q))) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        std::vector<HWND> targets;
        {
            StateLock lock(stateMutex());
            targets = topLevelOrderLocked();
        }
        for (HWND target : targets) SendMessageA(target, message, wParam, lParam);
        return 0;
    }
    if (window && !isLocalHandle(window)) {
        LRESULT result = 0;
        return remoteSend(window, message, wParam, lParam, result, std::nullopt) ? result : 0;
    }
    return sendLocal(window, message, wParam, lParam, std::nullopt).value_or(0);
}

LRESULT WINAPI SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                                   DWORD_PTR* result) {
    std::optional<LRESULT> r;
    if (window && !isLocalHandle(window)) {
        LRESULT value = 0;
        if (remoteSend(window, message, wParam, lParam, value, timeout)) r = value;
    } else {
        r = sendLocal(window, message, wParam, lParam, timeout);
    }
    if (!r) return 0;
    if (result) *result = static_cast<DWORD_PTR>(*r);
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
    auto queue = currentQueue();
    {
        std::lock_guard lock(queue->mutex);
        queue->quit = true;
        queue->quitCode = exitCode;
    }
    queue->wake.notify_all();
}

BOOL WINAPI InSendMessage() {
    auto queue = currentQueue();
    std::lock_guard lock(queue->mutex);
    return queue->servingSends > 0;
}

DWORD WINAPI GetMessageTime() {
    auto queue = currentQueue();
    std::lock_guard lock(queue->mutex);
    return queue->lastTime;
}

DWORD WINAPI GetMessagePos() {
    POINT p{};
    GetCursorPos(&p);
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!procedure) return 0;
    return procedure(window, message, wParam, lParam);
}

// Registered messages are numbered by a hash of the lower-case name, so that every program of
// the root gets the same number without asking anyone.
UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    uint32_t hash = 2166136261u;
    for (const char* p = name; *p; ++p) {
        hash ^= static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(*p)));
        hash *= 16777619u;
    }
    return 0xC000 + hash % 0x3FFF;
}

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    if (window) {
        auto w = findWindow(window);
        if (!w || w->threadId != GetCurrentThreadId()) {
            SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    elapse = std::max<UINT>(elapse, 10);
    auto queue = currentQueue();
    std::lock_guard lock(queue->mutex);
    if (!window) id = queue->nextTimerId++ + 0x7000;
    uint64_t due = zv::clock().nowMs() + elapse;
    for (auto& timer : queue->timers) {
        if (timer.hwnd == window && timer.id == id) {
            timer.interval = elapse;
            timer.due = due;
            timer.proc = procedure;
            return window ? (id ? id : 1) : id;
        }
    }
    queue->timers.push_back(Timer{window, id, elapse, due, procedure});
    queue->wake.notify_all();
    return window ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
    auto queue = currentQueue();
    std::lock_guard lock(queue->mutex);
    auto before = queue->timers.size();
    std::erase_if(queue->timers, [&](const Timer& t) { return t.hwnd == window && t.id == id; });
    return queue->timers.size() != before;
}

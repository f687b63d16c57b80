#include "message_queue.h"

#include <algorithm>
#include <map>

#include "input_state.h"
#include "window_lifetime.h"
#include "window_state.h"
#include "zv/clock.h"
#include "zv/message_trace.h"

namespace zv::win {
namespace {

std::mutex& registryMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::map<DWORD, std::shared_ptr<MessageQueue>>& registry() {
    static auto* r = new std::map<DWORD, std::shared_ptr<MessageQueue>>;
    return *r;
}

std::mutex& tracerMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
MessageTracer& tracer() {
    static auto* t = new MessageTracer;
    return *t;
}

void completeSend(const std::shared_ptr<SentMessage>& sent, LRESULT result) {
    auto sender = sent->sender;
    if (!sender) return;
    {
        std::lock_guard lock(sender->mutex);
        sent->result = result;
        sent->done = true;
    }
    sender->wake.notify_all();
}

// Ends a thread's queue: senders waiting on it get 0, its windows disappear.
void retire(const std::shared_ptr<MessageQueue>& queue) {
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard lock(queue->mutex);
        queue->dead = true;
        pending.swap(queue->incoming);
        queue->posted.clear();
        queue->timers.clear();
    }
    for (auto& sent : pending) completeSend(sent, 0);
    {
        std::lock_guard lock(registryMutex());
        registry().erase(queue->threadId);
    }
    removeWindowsOfThread(queue->threadId);
}

struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;
    ~QueueHolder() {
        if (queue) retire(queue);
    }
};

thread_local QueueHolder holder;

bool matchesFilter(const MSG& msg, HWND filter, UINT min, UINT max) {
    if (min || max) {
        if (msg.message < min || msg.message > max) return false;
    }
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return msg.hwnd == nullptr;
    if (msg.hwnd == filter) return true;
    StateLock lock(stateMutex());
    return isDescendantLocked(filter, msg.hwnd);
}

bool windowAlive(HWND window) { return !window || findWindow(window) != nullptr; }

}  // namespace

std::shared_ptr<MessageQueue> currentQueue() {
    if (!holder.queue) {
        auto queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
        std::lock_guard lock(registryMutex());
        registry()[queue->threadId] = queue;
        holder.queue = queue;
    }
    return holder.queue;
}

std::shared_ptr<MessageQueue> queueOfThread(DWORD threadId) {
    std::lock_guard lock(registryMutex());
    auto it = registry().find(threadId);
    return it == registry().end() ? nullptr : it->second;
}

bool postToThread(DWORD threadId, QueuedMessage message) {
    auto queue = queueOfThread(threadId);
    if (!queue) return false;
    {
        std::lock_guard lock(queue->mutex);
        if (queue->dead) return false;
        queue->posted.push_back(std::move(message));
    }
    queue->wake.notify_all();
    return true;
}

bool serveOneIncomingSend(MessageQueue& queue) {
    std::shared_ptr<SentMessage> sent;
    {
        std::lock_guard lock(queue.mutex);
        if (queue.incoming.empty()) return false;
        sent = queue.incoming.front();
        queue.incoming.pop_front();
        ++queue.servingSends;
    }
    LRESULT result = sent->call ? sent->call() : callProcedure(sent->hwnd, sent->message, sent->wParam, sent->lParam);
    {
        std::lock_guard lock(queue.mutex);
        --queue.servingSends;
    }
    completeSend(sent, result);
    return true;
}

bool serveIncomingSends(MessageQueue& queue) {
    bool any = false;
    while (serveOneIncomingSend(queue)) any = true;
    return any;
}

bool enqueueSend(DWORD threadId, const std::shared_ptr<SentMessage>& sent) {
    auto target = queueOfThread(threadId);
    if (!target) return false;
    sent->sender = currentQueue();
    {
        std::lock_guard lock(target->mutex);
        if (target->dead) return false;
        target->incoming.push_back(sent);
    }
    target->wake.notify_all();
    return true;
}

void completeSent(const std::shared_ptr<SentMessage>& sent, LRESULT result) { completeSend(sent, result); }

bool waitForCompletion(const std::shared_ptr<SentMessage>& sent, std::optional<uint64_t> timeoutMs) {
    auto self = currentQueue();
    if (!sent->sender) sent->sender = self;
    // A time-out runs on the layer's clock (scaled); a fake clock, which does not block, counts
    // it in host milliseconds instead.
    std::chrono::steady_clock::time_point deadline{};
    if (timeoutMs) {
        auto host = clock().toHost(*timeoutMs);
        if (host.count() == 0 && *timeoutMs > 0) host = std::chrono::milliseconds(*timeoutMs);
        deadline = std::chrono::steady_clock::now() + host;
    }
    std::unique_lock lock(self->mutex);
    while (!sent->done) {
        if (!self->incoming.empty()) {
            lock.unlock();
            serveIncomingSends(*self);
            lock.lock();
            continue;
        }
        if (timeoutMs) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            self->wake.wait_until(lock, deadline);
        } else {
            self->wake.wait(lock);
        }
    }
    return true;
}

bool sendToThread(DWORD threadId, const std::shared_ptr<SentMessage>& sent, std::optional<uint64_t> timeoutMs) {
    if (!enqueueSend(threadId, sent)) return false;
    return waitForCompletion(sent, timeoutMs);
}

LRESULT runOnWindowThread(HWND window, std::function<LRESULT()> call) {
    auto w = findWindow(window);
    if (!w) return 0;
    if (w->threadId == GetCurrentThreadId()) return call();
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = window;
    sent->call = std::move(call);
    if (!sendToThread(w->threadId, sent, std::nullopt)) return 0;
    return sent->result;
}

bool retrieveMessage(MSG& out, HWND filter, UINT min, UINT max, bool remove, bool wait) {
    auto queue = currentQueue();
    for (;;) {
        serveIncomingSends(*queue);
        std::unique_lock lock(queue->mutex);
        if (!queue->incoming.empty()) continue;
        // Posted messages first, in order.
        bool restart = false;
        for (auto it = queue->posted.begin(); it != queue->posted.end(); ++it) {
            if (it->marker) {
                if (!remove) continue;
                auto marker = std::move(it->marker);
                queue->posted.erase(it);
                lock.unlock();
                marker();
                restart = true;
                break;
            }
            if (!matchesFilter(it->msg, filter, min, max)) continue;
            if (!windowAlive(it->msg.hwnd)) {  // posted to a window destroyed since
                queue->posted.erase(it);
                restart = true;
                break;
            }
            QueuedMessage found = *it;
            if (remove) {
                queue->posted.erase(it);
                queue->lastTime = found.msg.time;
                if (isInputMessage(found.msg.message)) queue->keyModifiers = found.modifiers;
            }
            out = found.msg;
            return true;
        }
        if (restart) continue;
        if (queue->quit) {
            out = MSG{};
            out.message = WM_QUIT;
            out.wParam = static_cast<WPARAM>(queue->quitCode);
            out.time = static_cast<DWORD>(clock().nowMs());
            if (remove) queue->quit = false;
            return true;
        }
        // Timers that are due.
        uint64_t now = clock().nowMs();
        std::optional<uint64_t> nextDue;
        for (auto& timer : queue->timers) {
            MSG msg{};
            msg.hwnd = timer.hwnd;
            msg.message = WM_TIMER;
            msg.wParam = timer.id;
            msg.lParam = reinterpret_cast<LPARAM>(timer.proc);
            msg.time = static_cast<DWORD>(now);
            if (timer.due <= now && matchesFilter(msg, filter, min, max)) {
                if (remove) timer.due = now + timer.interval;
                out = msg;
                return true;
            }
            if (!nextDue || timer.due < *nextDue) nextDue = timer.due;
        }
        if (!wait) return false;
        if (nextDue) {
            auto hostWait = clock().toHost(*nextDue > now ? *nextDue - now : 0);
            if (hostWait.count() == 0) hostWait = std::chrono::milliseconds(2);
            queue->wake.wait_for(lock, hostWait);
        } else {
            queue->wake.wait(lock);
        }
    }
}

void forgetWindowInQueue(DWORD threadId, HWND window) {
    auto queue = queueOfThread(threadId);
    if (!queue) return;
    std::lock_guard lock(queue->mutex);
    std::erase_if(queue->timers, [&](const Timer& t) { return t.hwnd == window; });
}

void traceDelivery(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool posted) {
    MessageTracer copy;
    {
        std::lock_guard lock(tracerMutex());
        copy = tracer();
    }
    if (copy) copy(TracedMessage{window, message, wParam, lParam, posted});
}

}  // namespace zv::win

namespace zv {
void setMessageTracer(MessageTracer t) {
    std::lock_guard lock(win::tracerMutex());
    win::tracer() = std::move(t);
}
}  // namespace zv

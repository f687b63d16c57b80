// The message queue of a thread: posted messages, messages sent by other threads, the quit
// flag and the thread's timers.
//
// A thread gets its queue on first use. When the thread ends, its queue is retired: pending
// sends to it complete with 0 and its windows are removed without further messages.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "win32.h"

namespace zv::win {

class MessageQueue;

// A message sent to a window of another thread (or a call to run on that thread). `done` and
// `result` are guarded by the sender's queue mutex.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<LRESULT()> call;  // runs instead of the window procedure when set
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<MessageQueue> sender;
};

struct QueuedMessage {
    MSG msg{};
    uint8_t modifiers = 0;               // key state (kShift...) carried by input messages
    std::function<void()> marker;        // internal: run when reached, never returned
};

constexpr uint8_t kShift = 1, kControl = 2, kAlt = 4;

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

class MessageQueue : public std::enable_shared_from_this<MessageQueue> {
public:
    explicit MessageQueue(DWORD threadId) : threadId(threadId) {}

    const DWORD threadId;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<QueuedMessage> posted;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    bool dead = false;
    uint8_t keyModifiers = 0;  // state of the last input message retrieved
    DWORD lastTime = 0;
    int servingSends = 0;
    UINT_PTR nextTimerId = 1;
};

// The calling thread's queue (created on first use).
std::shared_ptr<MessageQueue> currentQueue();
// The queue of a thread, if it has one.
std::shared_ptr<MessageQueue> queueOfThread(DWORD threadId);

// Queues a message; false when the thread has no queue any more.
bool postToThread(DWORD threadId, QueuedMessage message);
// Sends to a window of another thread of this process and waits (serving sends to the calling
// thread meanwhile). `timeoutMs` of nullopt waits for ever; false on time-out or a dead target.
bool sendToThread(DWORD threadId, const std::shared_ptr<SentMessage>& sent, std::optional<uint64_t> timeoutMs);
// The two halves of a send: queue it for the target thread, then wait for its completion while
// serving sends to the calling thread. A send completed by someone else (a helper thread that
// talks to another program) uses only waitForCompletion and completeSent.
bool enqueueSend(DWORD threadId, const std::shared_ptr<SentMessage>& sent);
bool waitForCompletion(const std::shared_ptr<SentMessage>& sent, std::optional<uint64_t> timeoutMs);
void completeSent(const std::shared_ptr<SentMessage>& sent, LRESULT result);

// Runs `call` on the thread that owns `window` and returns its result (directly when that is
// the calling thread). 0 when the window or its thread is gone.
LRESULT runOnWindowThread(HWND window, std::function<LRESULT()> call);

// Serves every message other threads have sent to the calling thread. True if any was served.
bool serveIncomingSends(MessageQueue& queue);
// Serves the oldest one only (false when none waits).
bool serveOneIncomingSend(MessageQueue& queue);

// Retrieves the next message for GetMessage/PeekMessage. Returns false when nothing is there
// and `wait` is false.
bool retrieveMessage(MSG& out, HWND filter, UINT min, UINT max, bool remove, bool wait);

// Removes the timers and posted messages of a destroyed window from its thread's queue.
void forgetWindowInQueue(DWORD threadId, HWND window);

// Called by the layer when a message is delivered to a window procedure (tests trace with it).
void traceDelivery(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool posted);

}  // namespace zv::win

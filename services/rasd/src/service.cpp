#include "service.h"

#include <charconv>
#include <chrono>
#include <mutex>
#include <thread>

#include "win32.h"

namespace rasd {
namespace {

using zv::ras::Message;
using zv::ras::MessageChannel;

uint32_t handleField(const Message& m, size_t index) {
    if (index >= m.size()) return 0;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(m[index].data(), m[index].data() + m[index].size(), value);
    return ec == std::errc() && end == m[index].data() + m[index].size() ? value : 0;
}

// A dial's notices, written to the session of the program that dialled. Writes may come from the
// connection's thread and from the session's own thread, so they take turns.
class SessionSink : public EventSink {
public:
    explicit SessionSink(std::shared_ptr<MessageChannel> session) : session_(std::move(session)) {}
    void send(const Message& m) {
        std::lock_guard lock(mutex_);
        session_->send(m);
    }
    void event(uint32_t handle, RASCONNSTATE state, DWORD error) override {
        send({"event", std::to_string(handle), std::to_string(static_cast<unsigned>(state)), std::to_string(error)});
    }
    void closed(uint32_t handle) override {
        send({"closed", std::to_string(handle)});
        session_->shutdown();
    }

private:
    std::mutex mutex_;
    std::shared_ptr<MessageChannel> session_;
};

}  // namespace

Service::~Service() { drain(); }

void Service::drain() {
    while (openSessions_.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void Service::serve(std::unique_ptr<MessageChannel> session) {
    std::shared_ptr<MessageChannel> shared(std::move(session));
    ++openSessions_;
    std::thread([this, shared] {
        handle(shared);
        --openSessions_;
    }).detach();
}

void Service::handle(const std::shared_ptr<MessageChannel>& session) {
    // A request comes at once; a session that says nothing is not kept waiting for.
    auto request = session->receive(10000);
    if (!request || request->empty()) return;
    const std::string& verb = (*request)[0];
    if (verb == "dial" && request->size() >= 3) {
        auto sink = std::make_shared<SessionSink>(session);
        uint32_t handle = 0;
        DWORD status = table_.dial((*request)[1], (*request)[2], sink,
                                   [&](uint32_t h) { sink->send({"ok", std::to_string(h)}); }, handle);
        if (status != ERROR_SUCCESS) {
            sink->send({"error", std::to_string(status)});
            return;
        }
        // The session lives as long as the connection's notices: until "closed" shuts it, or the
        // program goes away (the connection stays).
        while (session->receive()) {
        }
        return;
    }
    if (verb == "hangup" && request->size() >= 2) {
        DWORD status = table_.hangUp(handleField(*request, 1));
        session->send(status == ERROR_SUCCESS ? Message{"ok"} : Message{"error", std::to_string(status)});
        return;
    }
    if (verb == "status" && request->size() >= 2) {
        auto info = table_.status(handleField(*request, 1));
        if (!info) {
            session->send({"error", std::to_string(ERROR_INVALID_HANDLE)});
            return;
        }
        session->send({"status", std::to_string(static_cast<unsigned>(info->state)), std::to_string(info->error),
                       info->deviceType, info->deviceName});
        return;
    }
    if (verb == "list") {
        for (const ConnectionInfo& c : table_.list())
            session->send({"conn", std::to_string(c.handle), c.entry, std::to_string(static_cast<unsigned>(c.state)),
                           std::to_string(c.error), c.deviceType, c.deviceName, "COM" + std::to_string(c.comNumber)});
        session->send({"end"});
        return;
    }
    if (verb == "ping") {
        session->send({"pong", std::to_string(GetCurrentProcessId())});
        return;
    }
    session->send({"error", std::to_string(ERROR_INVALID_PARAMETER)});
}

}  // namespace rasd

#include "async_notices.h"
#include "socket_core.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "win32_net.h"
#include "zv/debug_trace.h"
#include "zv/window_poster.h"

namespace zv::net {
namespace {

struct Registration {
    HWND window = nullptr;
    UINT message = 0;
    bool armed = false;
};

class NoticeWatcher {
public:
    ~NoticeWatcher() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake();
        if (thread_.joinable()) thread_.join();
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }

    void add(int s, HWND window, UINT message, long events) {
        std::lock_guard lock(mutex_);
        if (!(events & FD_READ)) {
            registrations_.erase(s);
        } else {
            registrations_[s] = Registration{window, message, true};
            startLocked();
        }
        wakeLocked();
    }

    void remove(int s) {
        std::lock_guard lock(mutex_);
        if (registrations_.erase(s)) wakeLocked();
    }

    bool has(int s) {
        std::lock_guard lock(mutex_);
        return registrations_.count(s) != 0;
    }

    void rearm(int s) {
        std::lock_guard lock(mutex_);
        auto it = registrations_.find(s);
        if (it == registrations_.end() || it->second.armed) return;
        it->second.armed = true;
        wakeLocked();
    }

private:
    void startLocked() {
        if (thread_.joinable()) return;
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd_ < 0) {
            debugTrace("socket notices: no event descriptor; WSAAsyncSelect notices are not posted");
            return;
        }
        thread_ = std::thread([this] { run(); });
    }

    void wakeLocked() {
        if (wakeFd_ < 0) return;
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
    void wake() {
        std::lock_guard lock(mutex_);
        wakeLocked();
    }

    void run() {
        for (;;) {
            std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                for (auto& [s, r] : registrations_)
                    if (r.armed) fds.push_back({s, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
            if (fds[0].revents) {
                uint64_t count;
                [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
            }
            for (size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLERR | POLLHUP))) continue;
                Registration r;
                {
                    std::lock_guard lock(mutex_);
                    auto it = registrations_.find(fds[i].fd);
                    if (it == registrations_.end() || !it->second.armed) continue;
                    it->second.armed = false;  // until the program reads
                    r = it->second;
                }
                if (!postToWindow(r.window, r.message, static_cast<WPARAM>(fds[i].fd), WSAMAKESELECTREPLY(FD_READ, 0)))
                    debugTrace("socket notices: the window of socket " + std::to_string(fds[i].fd) +
                               " did not take the message");
            }
        }
    }

    std::mutex mutex_;
    std::map<int, Registration> registrations_;
    std::thread thread_;
    int wakeFd_ = -1;
    bool stopping_ = false;
};

NoticeWatcher& watcher() {
    static NoticeWatcher w;
    return w;
}

}  // namespace

void registerNotices(int s, HWND window, UINT message, long events) { watcher().add(s, window, message, events); }
void forgetNotices(int s) { watcher().remove(s); }
bool hasNotices(int s) { return watcher().has(s); }
void rearmNotice(int s) { watcher().rearm(s); }

}  // namespace zv::net

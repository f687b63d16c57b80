#include "client_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace modemsim {

ClientWatch::~ClientWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool ClientWatch::start(const std::string& devicePath) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return false;
    if (::inotify_add_watch(fd_, devicePath.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

std::vector<ClientEvent> ClientWatch::readEvents() {
    std::vector<ClientEvent> events;
    if (fd_ < 0) return events;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) return events;
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            if (event.mask & IN_OPEN) {
                if (openCount_++ == 0) events.push_back(ClientEvent::Opened);
            }
            if (event.mask & IN_CLOSE) {
                if (openCount_ > 0 && --openCount_ == 0) events.push_back(ClientEvent::Closed);
            }
        }
    }
}

}  // namespace modemsim

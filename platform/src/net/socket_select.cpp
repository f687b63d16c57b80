// select() over the layer's sockets, waiting on the layer's clock.
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <map>

#include "socket_core.h"
#include "zv/clock.h"

namespace zv::net {

int selectSockets(std::vector<int>& readable, std::vector<int>& writable, std::vector<int>& exceptional,
                  std::optional<uint64_t> timeoutMs, int& error) {
    std::map<int, short> wanted;
    for (int s : readable) wanted[s] |= POLLIN;
    for (int s : writable) wanted[s] |= POLLOUT;
    for (int s : exceptional) wanted[s] |= POLLPRI;
    if (wanted.empty()) {
        error = EINVAL;
        return -1;
    }
    std::vector<pollfd> fds;
    for (auto& [s, events] : wanted) {
        if (!isSocket(s)) {
            error = ENOTSOCK;
            return -1;
        }
        fds.push_back({s, events, 0});
    }
    int hostMs = -1;
    if (timeoutMs) {
        auto ms = std::chrono::ceil<std::chrono::milliseconds>(clock().toHost(*timeoutMs)).count();
        hostMs = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    }
    int n;
    do {
        n = ::poll(fds.data(), fds.size(), hostMs);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        error = errno;
        return -1;
    }
    std::map<int, short> ready;
    for (const pollfd& p : fds) ready[p.fd] = p.revents;
    auto keep = [&](std::vector<int>& list, short mask) {
        std::vector<int> kept;
        for (int s : list)
            if (ready[s] & mask) kept.push_back(s);
        list.swap(kept);
        return static_cast<int>(list.size());
    };
    // An error or hang-up makes a read return at once, so it counts as readable.
    return keep(readable, POLLIN | POLLERR | POLLHUP) + keep(writable, POLLOUT) + keep(exceptional, POLLPRI);
}

}  // namespace zv::net

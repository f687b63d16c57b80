// The process's sockets: real UDP sockets of the host, the start count of the socket library,
// and the modem link's routing (zv/link_endpoint.h).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "async_notices.h"
#include "socket_core.h"
#include "zv/debug_trace.h"
#include "zv/link_endpoint.h"
#include "zv/root.h"

namespace zv::net {
namespace {

struct SocketEntry {
    bool bound = false;
    bool nonBlocking = false;
};

struct Table {
    std::mutex mutex;
    int startCount = 0;
    std::map<int, SocketEntry> sockets;
};

Table& table() {
    static Table t;
    return t;
}

sockaddr_in toHost(Peer peer) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(peer.port);
    a.sin_addr.s_addr = htonl(peer.address);
    return a;
}

Peer fromHost(const sockaddr_in& a) { return Peer{ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)}; }

// Checks that s is a socket of the table; fills `entry` with a copy.
bool lookup(int s, SocketEntry* entry, int& error) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.sockets.find(s);
    if (it == t.sockets.end()) {
        error = ENOTSOCK;
        return false;
    }
    if (entry) *entry = it->second;
    return true;
}

void closeHostSocket(int fd) {
    forgetNotices(fd);
    // Wakes a thread blocked in a read of this socket before the descriptor goes away.
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace

void startup() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    ++t.startCount;
}

bool cleanup() {
    std::map<int, SocketEntry> toClose;
    {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        if (t.startCount == 0) return false;
        if (--t.startCount == 0) toClose.swap(t.sockets);
    }
    for (auto& [fd, entry] : toClose) closeHostSocket(fd);
    return true;
}

bool started() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.startCount > 0;
}

int openDatagramSocket(int& error) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.sockets[fd] = SocketEntry{};
    return fd;
}

int bindSocket(int s, Peer local, int& error) {
    SocketEntry entry;
    if (!lookup(s, &entry, error)) return -1;
    if (entry.bound) {
        error = EINVAL;
        return -1;
    }
    Peer host = local;
    if (local.port == link::kModemPort) {
        // The link's local port: the root's link port, reachable only from this machine.
        host.port = currentRoot().config().linkPort;
        host.address = INADDR_LOOPBACK;
    }
    sockaddr_in a = toHost(host);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        error = errno;
        return -1;
    }
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.sockets.find(s); it != t.sockets.end()) it->second.bound = true;
    return 0;
}

int sendTo(int s, const void* data, size_t length, Peer to, int& error) {
    if (!lookup(s, nullptr, error)) return -1;
    Peer target = to;
    if (to.address == link::kModemAddress) {
        std::optional<link::Endpoint> endpoint;
        if (to.port == link::kModemPort) endpoint = link::activeLinkEndpoint(currentRoot().dir());
        if (!endpoint) return static_cast<int>(length);  // no link: the datagram goes nowhere
        target = Peer{endpoint->address, endpoint->port};
    }
    sockaddr_in a = toHost(target);
    ssize_t n = ::sendto(s, data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (n < 0) {
        error = errno;
        return -1;
    }
    return static_cast<int>(n);
}

int receiveFrom(int s, void* buffer, size_t length, bool peek, Peer* from, int& error) {
    SocketEntry entry;
    if (!lookup(s, &entry, error)) return -1;
    sockaddr_in a{};
    socklen_t size = sizeof a;
    int flags = MSG_TRUNC | (peek ? MSG_PEEK : 0);
    ssize_t n;
    do {
        n = ::recvfrom(s, buffer, length, flags, reinterpret_cast<sockaddr*>(&a), &size);
    } while (n < 0 && errno == EINTR);
    int saved = errno;
    rearmNotice(s);
    if (n < 0) {
        error = saved;
        return -1;
    }
    if (from) {
        Peer source = fromHost(a);
        // Datagrams of the modem link come from the modem's address.
        if ((source.address >> 24) == 127 &&
            link::isPublishedEndpoint(currentRoot().dir(), link::Endpoint{source.address, source.port}))
            source = Peer{link::kModemAddress, link::kModemPort};
        *from = source;
    }
    if (static_cast<size_t>(n) > length) {
        error = EMSGSIZE;
        return -1;
    }
    return static_cast<int>(n);
}

int closeSocket(int s, int& error) {
    {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        if (t.sockets.erase(s) == 0) {
            error = ENOTSOCK;
            return -1;
        }
    }
    closeHostSocket(s);
    return 0;
}

int setNonBlocking(int s, bool nonBlocking, int& error) {
    if (!lookup(s, nullptr, error)) return -1;
    if (!nonBlocking && hasNotices(s)) {
        error = EINVAL;  // a socket with window notices stays non-blocking
        return -1;
    }
    int flags = ::fcntl(s, F_GETFL);
    if (flags < 0 || ::fcntl(s, F_SETFL, nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) != 0) {
        error = errno;
        return -1;
    }
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.sockets.find(s); it != t.sockets.end()) it->second.nonBlocking = nonBlocking;
    return 0;
}

int bytesWaiting(int s, unsigned long& bytes, int& error) {
    if (!lookup(s, nullptr, error)) return -1;
    int n = 0;
    if (::ioctl(s, FIONREAD, &n) != 0) {
        error = errno;
        return -1;
    }
    bytes = static_cast<unsigned long>(n);
    return 0;
}

int asyncSelect(int s, HWND window, UINT message, long events, int& error) {
    if (!lookup(s, nullptr, error)) return -1;
    if (events != 0 && setNonBlocking(s, true, error) != 0) return -1;
    registerNotices(s, window, message, events);
    return 0;
}

bool isSocket(int s) {
    int error = 0;
    return lookup(s, nullptr, error);
}

}  // namespace zv::net

// Echo requests over the modem link: one datagram to the emulator's endpoint, one back.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>

#include "icmp_echo.h"
#include "zv/clock.h"
#include "zv/debug_trace.h"

namespace zv::net {
namespace {

std::atomic<uint16_t> nextSequence{1};

// Closes the descriptor when the echo is done.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

int hostMs(uint64_t programMs) {
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(clock().toHost(programMs)).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

EchoResult echoOverLink(const link::Endpoint& endpoint, const EchoRequest& request) {
    EchoResult result;
    Descriptor s{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
    if (s.fd < 0) {
        debugTrace("ICMP echo over the link: no socket");
        return result;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(endpoint.port);
    target.sin_addr.s_addr = htonl(endpoint.address);
    link::EchoDatagram echo;
    echo.address = request.destination;
    echo.identifier = static_cast<uint16_t>(::getpid());
    echo.sequence = nextSequence++;
    echo.ttl = request.ttl;
    echo.data = request.data;
    std::string bytes = link::encodeEcho(echo);
    uint64_t start = clock().nowMs();
    if (::bind(s.fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::sendto(s.fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0) {
        debugTrace("ICMP echo over the link: the request could not be sent");
        return result;
    }
    uint64_t deadline = start + request.timeoutMs;
    for (;;) {
        uint64_t now = clock().nowMs();
        pollfd p{s.fd, POLLIN, 0};
        if (now >= deadline || ::poll(&p, 1, hostMs(deadline - now)) <= 0) {
            result.outcome = EchoOutcome::TimedOut;
            return result;
        }
        std::string buffer(65536, '\0');
        ssize_t n = ::recv(s.fd, buffer.data(), buffer.size(), 0);
        if (n < 0) continue;
        auto reply = link::decodeEcho(std::string_view(buffer.data(), static_cast<size_t>(n)));
        if (!reply || !reply->reply || reply->identifier != echo.identifier || reply->sequence != echo.sequence)
            continue;
        result.outcome = EchoOutcome::Reply;
        result.from = reply->address;
        result.ttl = reply->ttl;
        result.data = reply->data;
        result.roundTripMs = static_cast<uint32_t>(clock().nowMs() - start);
        return result;
    }
}

}  // namespace zv::net

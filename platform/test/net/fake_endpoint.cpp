#include "fake_endpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "zv/link_endpoint.h"

namespace zv::testing {

FakeEndpoint::FakeEndpoint() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        throw std::runtime_error("fake endpoint: no socket");
    port_ = ntohs(a.sin_port);
}

FakeEndpoint::~FakeEndpoint() {
    stop_ = true;
    if (responder_.joinable()) responder_.join();
    ::close(fd_);
}

std::optional<Datagram> FakeEndpoint::receive(int hostMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, hostMs) <= 0) return std::nullopt;
    char buffer[2048];
    sockaddr_in from{};
    socklen_t size = sizeof from;
    ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
    if (n < 0) return std::nullopt;
    return Datagram{std::string(buffer, static_cast<size_t>(n)), ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
}

bool FakeEndpoint::sendTo(const std::string& bytes, uint16_t port, uint32_t address) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    return ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(bytes.size());
}

void FakeEndpoint::answerEchoes() {
    responder_ = std::thread([this] {
        while (!stop_) {
            auto d = receive(50);
            if (!d) continue;
            auto echo = link::decodeEcho(d->bytes);
            if (!echo || echo->reply) continue;
            echo->reply = true;
            echo->ttl = 60;
            sendTo(link::encodeEcho(*echo), d->fromPort, d->fromAddress);
        }
    });
}

uint16_t freeUdpPort() {
    FakeEndpoint probe;
    return probe.port();
}

bool hostCanSendIcmp() {
    for (int type : {SOCK_RAW, SOCK_DGRAM}) {
        int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

}  // namespace zv::testing

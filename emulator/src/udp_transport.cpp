#include "udp_transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace modemsim {

namespace {
// Larger than any datagram of the link, so that nothing is cut on the way in.
constexpr size_t kMaxDatagram = 65536;
}  // namespace

UdpTransport::~UdpTransport() { close(); }

bool UdpTransport::open(std::string& error) {
    close();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = std::string("bind: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    port_ = ntohs(address.sin_port);
    return true;
}

void UdpTransport::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    port_ = 0;
}

void UdpTransport::send(const Peer& to, std::string_view bytes) {
    if (fd_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(to.address);
    address.sin_port = htons(to.port);
    // A datagram that cannot go (the peer's socket is gone) is lost, as on the air.
    [[maybe_unused]] const ssize_t n =
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

std::optional<ReceivedDatagram> UdpTransport::receive() {
    if (fd_ < 0) return std::nullopt;
    std::string buffer(kMaxDatagram, '\0');
    for (;;) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        const ssize_t n =
            ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&address), &length);
        if (n < 0 && errno == EINTR) continue;
        // Errors left by an earlier send (a peer that went away) are passed over.
        if (n < 0 && errno == ECONNREFUSED) continue;
        if (n < 0) return std::nullopt;
        buffer.resize(static_cast<size_t>(n));
        return ReceivedDatagram{std::move(buffer), Peer{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)}};
    }
}

}  // namespace modemsim

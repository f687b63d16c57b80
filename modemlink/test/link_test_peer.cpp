#include "link_test_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "zv/atomic_file.h"
#include "zv/link_endpoint.h"
#include "zv/root.h"

namespace linktest {
namespace {

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

int BoundSocket(uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a = Loopback(0);
    socklen_t size = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

uint16_t FreeUdpPort() {
    uint16_t port = 0;
    int fd = BoundSocket(port);
    if (fd >= 0) ::close(fd);
    return port;
}

bool UseLinkPort(uint16_t port) {
    zv::SystemConfig config = zv::currentRoot().config();
    config.linkPort = port;
    std::string error;
    return zv::currentRoot().saveConfig(config, error);
}

FakeModemEndpoint::FakeModemEndpoint() { fd_ = BoundSocket(port_); }

FakeModemEndpoint::~FakeModemEndpoint() {
    if (fd_ >= 0) ::close(fd_);
}

bool FakeModemEndpoint::ConnectLink(const std::filesystem::path& root, int comNumber) {
    std::string error;
    if (!zv::link::publishEndpoint(root, comNumber, zv::link::Endpoint{INADDR_LOOPBACK, port_}, error)) return false;
    zv::link::ConnectionTable table;
    table.servicePid = ::getpid();
    table.connections.push_back(
        zv::link::ConnectionRecord{1, zv::link::ConnectionState::Connected, comNumber, "ZededarCDPD"});
    return zv::writeFileAtomically(zv::link::connectionsFile(root), zv::link::formatConnections(table), error);
}

void FakeModemEndpoint::DisconnectLink(const std::filesystem::path& root, int comNumber) {
    std::error_code ec;
    std::filesystem::remove(zv::link::connectionsFile(root), ec);
    zv::link::withdrawEndpoint(root, comNumber);
}

bool FakeModemEndpoint::SendTo(uint16_t port, const Packet& bytes) {
    sockaddr_in a = Loopback(port);
    ssize_t n = ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return n == static_cast<ssize_t>(bytes.size());
}

std::optional<Packet> FakeModemEndpoint::Receive(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
    Packet bytes(65536);
    ssize_t n = ::recv(fd_, bytes.data(), bytes.size(), 0);
    if (n < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(n));
    return bytes;
}

}  // namespace linktest

// The far end of the modem link for tests, on real loopback UDP: a free local link port for the
// test's root, and a stand-in for the modem's UDP endpoint that the root's dial-up record points
// at. Kept apart from the tests because it uses the host's sockets, which cannot share a
// translation unit with the Win32 socket declarations.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace linktest {

using Packet = std::vector<uint8_t>;

// A UDP port of 127.0.0.1 that nobody held a moment ago.
uint16_t FreeUdpPort();
// Makes `port` the current root's link port (system.conf "link_port").
bool UseLinkPort(uint16_t port);

// A UDP socket on 127.0.0.1 standing in for the modem (or any other sender).
class FakeModemEndpoint {
public:
    FakeModemEndpoint();
    ~FakeModemEndpoint();
    FakeModemEndpoint(const FakeModemEndpoint&) = delete;
    FakeModemEndpoint& operator=(const FakeModemEndpoint&) = delete;

    uint16_t port() const { return port_; }
    // Publishes this socket as the UDP endpoint of the modem on COMn and records a connected
    // dial-up connection through COMn, made by this process, in the root.
    bool ConnectLink(const std::filesystem::path& root, int comNumber);
    // Removes the connection record: datagrams for the modem go nowhere again.
    void DisconnectLink(const std::filesystem::path& root, int comNumber);
    // Sends one datagram to 127.0.0.1:port.
    bool SendTo(uint16_t port, const Packet& bytes);
    // The next datagram that arrives within timeoutMs, whole.
    std::optional<Packet> Receive(int timeoutMs);

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace linktest

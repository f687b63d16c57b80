// The link's UDP socket on the host: bound to a free port of 127.0.0.1, non-blocking.
#pragma once

#include <optional>
#include <string>

#include "link_transport.h"

namespace modemsim {

struct ReceivedDatagram {
    std::string bytes;
    Peer from;
};

class UdpTransport : public LinkTransport {
public:
    UdpTransport() = default;
    ~UdpTransport() override;
    UdpTransport(const UdpTransport&) = delete;
    UdpTransport& operator=(const UdpTransport&) = delete;

    bool open(std::string& error) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    uint16_t port() const override { return port_; }
    void send(const Peer& to, std::string_view bytes) override;

    int fd() const { return fd_; }
    // The next waiting datagram, or nothing when none is waiting (or the socket is closed).
    std::optional<ReceivedDatagram> receive();

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace modemsim

// The modem's side of the link as the status service sees it: a UDP socket that exists while a
// CDPD call is up, and the notice in the installation root that tells the computer's socket
// layer where that socket is (<root>/run/link-comN, "127.0.0.1 PORT").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace modemsim {

// A datagram's other end: IPv4 address (first dotted octet most significant) and UDP port.
struct Peer {
    uint32_t address = 0;
    uint16_t port = 0;
    bool operator==(const Peer&) const = default;
};

class LinkTransport {
public:
    virtual ~LinkTransport() = default;
    // Binds a UDP socket to a free port of 127.0.0.1. False with a reason on failure.
    virtual bool open(std::string& error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual uint16_t port() const = 0;
    virtual void send(const Peer& to, std::string_view bytes) = 0;
};

class EndpointNotice {
public:
    virtual ~EndpointNotice() = default;
    virtual bool publish(uint16_t port, std::string& error) = 0;
    virtual void withdraw() = 0;
};

}  // namespace modemsim

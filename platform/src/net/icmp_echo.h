// The host side of IcmpSendEcho: one echo request over the modem link (to the emulator's
// endpoint, zv/link_endpoint.h) or as a real ICMP echo of the host.
#pragma once

#include <cstdint>
#include <string>

#include "zv/link_endpoint.h"

namespace zv::net {

struct EchoRequest {
    uint32_t destination = 0;  // host byte order
    std::string data;
    uint8_t ttl = 0;  // 0: default
    uint64_t timeoutMs = 0;  // program time
};

enum class EchoOutcome { Reply, TimedOut, Unreachable, TtlExpired, Failed };

struct EchoResult {
    EchoOutcome outcome = EchoOutcome::Failed;
    uint32_t from = 0;  // host byte order
    uint32_t roundTripMs = 0;
    uint8_t ttl = 0;
    std::string data;
    int unreachableCode = 0;  // ICMP destination-unreachable code when outcome is Unreachable
};

EchoResult echoOverLink(const link::Endpoint& endpoint, const EchoRequest& request);
// A real ICMP echo: a raw socket as root, else an unprivileged ICMP datagram socket; when neither
// can be opened the result is Failed and the debug trace says why.
EchoResult echoOverHost(const EchoRequest& request);

}  // namespace zv::net

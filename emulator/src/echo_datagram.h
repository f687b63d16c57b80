// Echo requests over the link. The computer's ICMP echo reaches the modem as a datagram of its
// own kind (all numbers big-endian):
//
//   0   4  "ZVEQ" request, "ZVER" reply
//   4   4  IPv4 address: request = the address pinged; reply = the address that answered
//   8   2  identifier        (copied into the reply)
//   10  2  sequence number   (copied into the reply)
//   12  1  TTL: asked for (0: default) / of the answer
//   13  1  0
//   14  2  data length L
//   16  L  data (the reply carries it back)
//
// Its first byte ('Z') can never start a status datagram, whose operation codes are small.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

inline constexpr size_t kEchoHeaderSize = 16;

struct EchoDatagram {
    bool reply = false;
    uint32_t address = 0;  // first dotted octet most significant
    uint16_t identifier = 0;
    uint16_t sequence = 0;
    uint8_t ttl = 0;
    std::string data;
    bool operator==(const EchoDatagram&) const = default;
};

// Whether the bytes begin like an echo datagram ("ZVEQ" or "ZVER"), whole or not.
bool looksLikeEcho(std::string_view bytes);

// Nothing when the bytes are not a whole echo datagram (under 16 bytes, or under 16 + L).
// Bytes after the data are ignored.
std::optional<EchoDatagram> decodeEchoDatagram(std::string_view bytes);

std::string encodeEchoDatagram(const EchoDatagram& echo);

// The reply a host gives to a request: same address, identifier, sequence and data.
EchoDatagram echoReplyFor(const EchoDatagram& request, uint8_t ttl);

}  // namespace modemsim

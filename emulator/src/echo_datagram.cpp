#include "echo_datagram.h"

namespace modemsim {

namespace {

void putBig(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

uint32_t getBig(std::string_view in, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<uint8_t>(in[at + static_cast<size_t>(i)]);
    return value;
}

}  // namespace

bool looksLikeEcho(std::string_view bytes) {
    return bytes.substr(0, 4) == "ZVEQ" || bytes.substr(0, 4) == "ZVER";
}

std::optional<EchoDatagram> decodeEchoDatagram(std::string_view bytes) {
    if (bytes.size() < kEchoHeaderSize || !looksLikeEcho(bytes)) return std::nullopt;
    EchoDatagram echo;
    echo.reply = bytes.substr(0, 4) == "ZVER";
    echo.address = getBig(bytes, 4, 4);
    echo.identifier = static_cast<uint16_t>(getBig(bytes, 8, 2));
    echo.sequence = static_cast<uint16_t>(getBig(bytes, 10, 2));
    echo.ttl = static_cast<uint8_t>(bytes[12]);
    const size_t length = getBig(bytes, 14, 2);
    if (bytes.size() < kEchoHeaderSize + length) return std::nullopt;
    echo.data = std::string(bytes.substr(kEchoHeaderSize, length));
    return echo;
}

std::string encodeEchoDatagram(const EchoDatagram& echo) {
    const std::string_view data = std::string_view(echo.data).substr(0, 0xffff);
    std::string out = echo.reply ? "ZVER" : "ZVEQ";
    putBig(out, echo.address, 4);
    putBig(out, echo.identifier, 2);
    putBig(out, echo.sequence, 2);
    putBig(out, echo.ttl, 1);
    putBig(out, 0, 1);
    putBig(out, static_cast<uint32_t>(data.size()), 2);
    out += data;
    return out;
}

EchoDatagram echoReplyFor(const EchoDatagram& request, uint8_t ttl) {
    EchoDatagram reply = request;
    reply.reply = true;
    reply.ttl = ttl;
    return reply;
}

}  // namespace modemsim

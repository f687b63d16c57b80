// Real ICMP echo requests of the host: a raw ICMP socket when the process may open one (root),
// else an unprivileged ICMP datagram socket (allowed by net.ipv4.ping_group_range).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>

#include "icmp_echo.h"
#include "zv/clock.h"
#include "zv/debug_trace.h"

namespace zv::net {
namespace {

constexpr uint8_t kEchoReply = 0;
constexpr uint8_t kUnreachable = 3;
constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kTimeExceeded = 11;

std::atomic<uint16_t> nextSequence{1};

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

uint16_t checksum(const std::string& bytes) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        sum += static_cast<uint32_t>(static_cast<uint8_t>(bytes[i]) << 8 | static_cast<uint8_t>(bytes[i + 1]));
    if (bytes.size() % 2) sum += static_cast<uint32_t>(static_cast<uint8_t>(bytes.back()) << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

std::string echoPacket(uint16_t identifier, uint16_t sequence, const std::string& data) {
    std::string packet(8, '\0');
    packet[0] = static_cast<char>(kEchoRequest);
    packet[4] = static_cast<char>(identifier >> 8);
    packet[5] = static_cast<char>(identifier & 0xff);
    packet[6] = static_cast<char>(sequence >> 8);
    packet[7] = static_cast<char>(sequence & 0xff);
    packet += data;
    uint16_t sum = checksum(packet);
    packet[2] = static_cast<char>(sum >> 8);
    packet[3] = static_cast<char>(sum & 0xff);
    return packet;
}

uint16_t big16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

std::string pingGroupRange() {
    std::ifstream in("/proc/sys/net/ipv4/ping_group_range");
    std::string low, high;
    if (!(in >> low >> high)) return "unknown";
    return low + " " + high;
}

int hostMs(uint64_t programMs) {
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(clock().toHost(programMs)).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

EchoResult echoOverHost(const EchoRequest& request) {
    EchoResult result;
    std::string address = std::to_string(request.destination >> 24) + "." +
                          std::to_string((request.destination >> 16) & 0xff) + "." +
                          std::to_string((request.destination >> 8) & 0xff) + "." +
                          std::to_string(request.destination & 0xff);
    Descriptor s;
    bool raw = true;
    s.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    int rawError = errno;
    if (s.fd < 0) {
        raw = false;
        s.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    }
    if (s.fd < 0) {
        int dgramError = errno;
        debugTrace("ICMP echo to " + address + " not sent: no raw ICMP socket (" + std::strerror(rawError) +
                   "; it needs root) and no unprivileged ICMP socket (" + std::strerror(dgramError) +
                   "; net.ipv4.ping_group_range is \"" + pingGroupRange() + "\")");
        return result;
    }
    if (request.ttl) {
        int ttl = request.ttl;
        ::setsockopt(s.fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    }
    int on = 1;
    if (!raw) ::setsockopt(s.fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);

    uint16_t identifier = static_cast<uint16_t>(::getpid());
    uint16_t sequence = nextSequence++;
    std::string packet = echoPacket(identifier, sequence, request.data);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(request.destination);
    uint64_t start = clock().nowMs();
    if (::sendto(s.fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0) {
        debugTrace("ICMP echo to " + address + " not sent: " + std::strerror(errno));
        if (errno == ENETUNREACH || errno == EHOSTUNREACH) {
            result.outcome = EchoOutcome::Unreachable;
            result.unreachableCode = errno == ENETUNREACH ? 0 : 1;
        }
        return result;
    }
    uint64_t deadline = start + request.timeoutMs;
    std::string buffer(65536, '\0');
    for (;;) {
        uint64_t now = clock().nowMs();
        pollfd p{s.fd, POLLIN, 0};
        if (now >= deadline || ::poll(&p, 1, hostMs(deadline - now)) <= 0) {
            result.outcome = EchoOutcome::TimedOut;
            return result;
        }
        char control[64];
        iovec iov{buffer.data(), buffer.size()};
        sockaddr_in from{};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &iov;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t n = ::recvmsg(s.fd, &message, 0);
        if (n <= 0) continue;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(buffer.data());
        size_t length = static_cast<size_t>(n);
        uint8_t ttl = 0;
        if (raw) {
            // A raw socket delivers the IP header too.
            size_t headerLength = (bytes[0] & 0x0f) * 4u;
            if (length < headerLength + 8) continue;
            ttl = bytes[8];
            bytes += headerLength;
            length -= headerLength;
        } else {
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL) {
                    int value;
                    std::memcpy(&value, CMSG_DATA(c), sizeof value);
                    ttl = static_cast<uint8_t>(value);
                }
        }
        if (length < 8) continue;
        // The datagram socket replaces the identifier with its own; only the sequence is ours there.
        bool ours = big16(bytes + 6) == sequence && (!raw || big16(bytes + 4) == identifier);
        if (bytes[0] == kEchoReply && ours && ntohl(from.sin_addr.s_addr) == request.destination) {
            result.outcome = EchoOutcome::Reply;
            result.from = request.destination;
            result.ttl = ttl;
            result.data.assign(reinterpret_cast<const char*>(bytes + 8), length - 8);
            result.roundTripMs = static_cast<uint32_t>(clock().nowMs() - start);
            return result;
        }
        if (raw && (bytes[0] == kUnreachable || bytes[0] == kTimeExceeded) && length >= 8 + 20 + 8) {
            // The error quotes our request: its IP header, then the first 8 bytes of our echo.
            const uint8_t* quoted = bytes + 8;
            size_t quotedHeader = (quoted[0] & 0x0f) * 4u;
            if (length < 8 + quotedHeader + 8) continue;
            const uint8_t* original = quoted + quotedHeader;
            if (original[0] != kEchoRequest || big16(original + 4) != identifier || big16(original + 6) != sequence)
                continue;
            result.outcome = bytes[0] == kTimeExceeded ? EchoOutcome::TtlExpired : EchoOutcome::Unreachable;
            result.unreachableCode = bytes[1];
            result.from = ntohl(from.sin_addr.s_addr);
            return result;
        }
    }
}

}  // namespace zv::net

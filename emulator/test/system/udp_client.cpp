#include "udp_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace modemsim::systest {

namespace {
using Clock = std::chrono::steady_clock;
}

UdpClient::UdpClient() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

UdpClient::~UdpClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool UdpClient::send(int port, std::string_view bytes) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
           static_cast<ssize_t>(bytes.size());
}

std::vector<std::string> UdpClient::until(std::string_view hexPrefix, std::chrono::milliseconds timeout) {
    std::vector<std::string> out;
    const auto end = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return out;
        pollfd fd{fd_, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[2048];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0) continue;
        out.push_back(hex(std::string_view(buffer, static_cast<size_t>(n))));
        if (!hexPrefix.empty() && out.back().rfind(hexPrefix, 0) == 0) return out;
    }
}

std::vector<std::string> UdpClient::collect(std::chrono::milliseconds within) { return until("", within); }

std::string hex(std::string_view bytes) {
    std::string text;
    char piece[4];
    for (const char c : bytes) {
        std::snprintf(piece, sizeof piece, "%02X", static_cast<unsigned char>(c));
        if (!text.empty()) text += ' ';
        text += piece;
    }
    return text;
}

std::string bytesFromHex(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 3) bytes.push_back(static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return bytes;
}

int endpointPort(const std::string& fileText) {
    const std::string prefix = "127.0.0.1 ";
    if (fileText.rfind(prefix, 0) != 0 || fileText.back() != '\n') return 0;
    return std::atoi(fileText.c_str() + prefix.size());
}

}  // namespace modemsim::systest

// The computer's side of the link for whole-program tests: a UDP socket on loopback that talks
// to the endpoint the emulator published.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim::systest {

class UdpClient {
public:
    UdpClient();  // bound to a free port of 127.0.0.1
    ~UdpClient();
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;

    bool ok() const { return fd_ >= 0; }
    bool send(int port, std::string_view bytes);
    // Every datagram that arrives within the time (hex, "01 02 00 00").
    std::vector<std::string> collect(std::chrono::milliseconds within);
    // Datagrams until one begins with the hex prefix, or the time-out; all of them.
    std::vector<std::string> until(std::string_view hexPrefix, std::chrono::milliseconds timeout);

private:
    int fd_ = -1;
};

std::string hex(std::string_view bytes);
std::string bytesFromHex(std::string_view text);

// "127.0.0.1 PORT" of <root>/run/link-comN: the port, or 0 when there is no such file.
int endpointPort(const std::string& fileText);

}  // namespace modemsim::systest

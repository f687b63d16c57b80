// A stand-in for the modem emulator's side of the link in tests: a UDP socket on 127.0.0.1 that
// records what reaches it and answers as told. Built on the host's sockets, so it lives in a
// translation unit of its own (win32_net.h and the host's socket headers do not mix).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace zv::testing {

struct Datagram {
    std::string bytes;
    uint32_t fromAddress = 0;  // host byte order
    uint16_t fromPort = 0;
};

class FakeEndpoint {
public:
    FakeEndpoint();
    ~FakeEndpoint();
    uint16_t port() const { return port_; }
    // The next datagram within hostMs milliseconds.
    std::optional<Datagram> receive(int hostMs);
    bool sendTo(const std::string& bytes, uint16_t port, uint32_t address = 0x7f000001u);
    // From now on a thread answers every echo request of the link ("ZVEQ") with its reply,
    // as the emulator does while the modem is registered.
    void answerEchoes();

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread responder_;
};

// A UDP port of 127.0.0.1 that was free a moment ago.
uint16_t freeUdpPort();
// Whether this process can open an ICMP socket of either kind (raw, or unprivileged datagram).
bool hostCanSendIcmp();

}  // namespace zv::testing

// A modem with its link side on fakes: the AT side on a fake port, the status service on a fake
// socket and a fake endpoint notice, all driven by one fake clock. Datagrams are written as hex
// ("02 02 00 01 01") in the tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link_transport.h"
#include "modem_harness.h"
#include "status_service.h"

namespace modemsim::test {

class FakeTransport : public LinkTransport {
public:
    bool failOpen = false;
    bool openNow = false;
    int opens = 0;
    std::vector<std::pair<Peer, std::string>> sent;

    bool open(std::string& error) override;
    void close() override { openNow = false; }
    bool isOpen() const override { return openNow; }
    uint16_t port() const override { return openNow ? 40001 : 0; }
    void send(const Peer& to, std::string_view bytes) override { sent.emplace_back(to, std::string(bytes)); }
};

class FakeNotice : public EndpointNotice {
public:
    std::optional<uint16_t> published;
    int withdrawals = 0;
    bool publish(uint16_t port, std::string&) override {
        published = port;
        return true;
    }
    void withdraw() override {
        published.reset();
        ++withdrawals;
    }
};

// The computer's status socket and its ICMP socket.
inline constexpr Peer kClient{0x7f000001, 20480};
inline constexpr Peer kPinger{0x7f000001, 33000};

// The version a KT50 gives: 04 15, then "4.21 KT50 CDPD" and its NUL.
inline constexpr char kKt50VersionReply[] = "01 00 00 11 04 15 34 2E 32 31 20 4B 54 35 30 20 43 44 50 44 00";

// A NEI for account 1, so that the modem registers.
HarnessSetup withNei(HarnessSetup setup = HarnessSetup());

std::string hex(std::string_view bytes);
std::string bytesFromHex(std::string_view text);

class LinkHarness {
public:
    explicit LinkHarness(const HarnessSetup& setup = withNei());

    // Dials in the modem's mode and lets time pass until the call is connected.
    void dial();
    // Sends a datagram (hex) and returns, as hex, every datagram sent at that instant.
    std::vector<std::string> request(std::string_view hexBytes, const Peer& from = kClient);
    // Lets time pass, firing every deadline of the modem and of the link on the way; returns what
    // went out meanwhile.
    std::vector<std::string> wait(Millis duration);
    // The same, leaving what went out in transport.sent (with the peers it went to).
    void run(Millis duration);
    // The datagrams sent to a peer so far (hex), taking them.
    std::vector<std::string> take();
    // The reports among what take() would return, by message number, taking everything.
    std::vector<std::string> takeReports(uint8_t msgId);

    ModemHarness modem;
    FakeTransport transport;
    FakeNotice notice;
    StatusService service;
};

}  // namespace modemsim::test

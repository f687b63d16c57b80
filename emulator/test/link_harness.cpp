#include "link_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace modemsim::test {

bool FakeTransport::open(std::string& error) {
    if (failOpen) {
        error = "no sockets today";
        return false;
    }
    ++opens;
    openNow = true;
    return true;
}

HarnessSetup withNei(HarnessSetup setup) {
    auto earlier = setup.settings_;
    setup.settings([earlier](ModemSettings& s) {
        s.neis[0] = {10, 1, 2, 3};
        if (earlier) earlier(s);
    });
    return setup;
}

std::string hex(std::string_view bytes) {
    std::string text;
    char piece[4];
    for (const char c : bytes) {
        std::snprintf(piece, sizeof piece, "%02X", static_cast<uint8_t>(c));
        if (!text.empty()) text += ' ';
        text += piece;
    }
    return text;
}

std::string bytesFromHex(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

LinkHarness::LinkHarness(const HarnessSetup& setup)
    : modem(setup), service(modem.modem, scenarioFrom(setup.scenario_), setup.timeScale_, transport, notice) {
    modem.modem.setCallHook(&service);
    service.setTranscript(&modem.transcript);
}

void LinkHarness::dial() {
    modem.send("ATDT1\r");
    for (int step = 0; step < 20000 && !modem.modem.session().callUp; ++step) wait(Millis{1});
    EXPECT_TRUE(modem.modem.session().callUp) << modem.port.written;
    modem.port.written.clear();
}

std::vector<std::string> LinkHarness::take() {
    std::vector<std::string> out;
    for (const auto& [to, bytes] : transport.sent) out.push_back(hex(bytes));
    transport.sent.clear();
    return out;
}

std::vector<std::string> LinkHarness::takeReports(uint8_t msgId) {
    std::vector<std::string> out;
    for (const auto& [to, bytes] : transport.sent) {
        if (bytes.size() >= 2 && bytes[0] == kOpReport && static_cast<uint8_t>(bytes[1]) == msgId) out.push_back(hex(bytes));
    }
    transport.sent.clear();
    return out;
}

std::vector<std::string> LinkHarness::request(std::string_view hexBytes, const Peer& from) {
    service.receive(bytesFromHex(hexBytes), from, modem.now);
    return take();
}

std::vector<std::string> LinkHarness::wait(Millis duration) {
    run(duration);
    return take();
}

void LinkHarness::run(Millis duration) {
    const Millis end = modem.now + duration;
    for (;;) {
        std::optional<Millis> next = modem.modem.nextDeadline();
        if (const auto link = service.nextDeadline()) next = next ? std::min(*next, *link) : *link;
        if (!next || *next > end) break;
        modem.now = std::max(modem.now, *next);
        modem.modem.advance(modem.now);
        service.advance(modem.now);
    }
    modem.now = end;
    modem.modem.advance(modem.now);
    service.advance(modem.now);
}

}  // namespace modemsim::test

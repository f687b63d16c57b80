// The answers read the way the suite's programs read them: each reader below takes a reply apart
// by the same rules as the programs do (number at the start, tokens split at comma, CR and LF in
// the first 30 characters, the last 23 characters for the EID, ...), so a change of an answer's
// layout that would break a program fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "modem_harness.h"

namespace modemsim::test {
namespace {

// Tokens split at comma, CR and LF, runs counting as one.
std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (const char c : text) {
        if (c == ',' || c == '\r' || c == '\n') {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

// Tokens of the first 30 characters, with an echoed command skipped.
std::vector<std::string> fields(const std::string& reply, const char* command) {
    std::vector<std::string> t = tokens(reply.substr(0, 30));
    if (!t.empty() && strcasecmp(t[0].c_str(), command) == 0) t.erase(t.begin());
    return t;
}

long number(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

std::string eidOf(const std::string& reply) {
    if (reply.size() < 23) return "Invalid";
    std::string t = reply.substr(reply.size() - 23);
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i] == 'O' || t[i] == 'K') {
            t.resize(i);
            break;
        }
    }
    for (size_t i = 1; i < t.size(); ++i) {
        if ((t[i] == '\r' || t[i] == '\n') && t[i - 1] != '\r' && t[i - 1] != '\n') {
            t.resize(i);
            break;
        }
    }
    return t;
}

// Dotted address: parts split at runs of dots, each read as a number; 1..224, 0..255, 0..255, 1..254.
bool dotted(const std::string& text, std::array<int, 4>& out) {
    std::vector<std::string> parts;
    std::string current;
    for (const char c : text) {
        if (c == '.') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    const int lo[] = {1, 0, 0, 1}, hi[] = {224, 255, 255, 254};
    for (size_t i = 0; i < 4; ++i) {
        if (i >= parts.size()) return false;
        const long v = number(parts[i]);
        if (v < lo[i] || v > hi[i]) return false;
        out[i] = static_cast<int>(v);
    }
    return true;
}

TEST(ModemsimClientParsing, RegisterReadGivesTheNumberAtTheStart) {
    ModemHarness h;
    h.send("AT+WS176=3\r");
    EXPECT_EQ(number(h.send("AT+WS176?\r\n")), 3);
    EXPECT_EQ(number(h.send("AT+WS46?\r\n")), 4);
}

TEST(ModemsimClientParsing, NamReplyGivesPhoneSystemIdAndSideWithEchoOnOrOff) {
    for (const bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "echo on" : "echo off");
        ModemHarness h(HarnessSetup().echo(echo));
        // The longest reply of a ten-digit NAM: it still fits the 30 characters after the echo.
        h.send("AT+WPNAM=5551234567,65535,3\r\n");
        const auto f = fields(h.send("AT+WPNAM?\r\n"), "AT+WPNAM?");
        ASSERT_GE(f.size(), 3u);
        EXPECT_EQ(f[0], "5551234567");
        EXPECT_EQ(number(f[1]), 65535);
        EXPECT_EQ(number(f[2]), 3);
    }
}

TEST(ModemsimClientParsing, RssiReplyGivesFourNumbers) {
    ModemHarness h(HarnessSetup().reg46(7));
    h.wait(Millis{3000});
    const auto f = fields(h.send("AT+WPRSSI\r\n"), "AT+WPRSSI");
    ASSERT_GE(f.size(), 4u);
    EXPECT_EQ(number(f[0]), -85);
    EXPECT_EQ(number(f[1]), 3);
    EXPECT_EQ(number(f[2]), 1);
    EXPECT_EQ(number(f[3]), 333);
}

TEST(ModemsimClientParsing, EsnIsTheFirstLineOrTheOneAfterTheEcho) {
    for (const bool echo : {false, true}) {
        ModemHarness h(HarnessSetup().echo(echo));
        auto lines = linesOf(h.send("AT+WVESN\r\n"));
        ASSERT_FALSE(lines.empty());
        if (strcasecmp(lines[0].c_str(), "AT+WVESN") == 0) lines.erase(lines.begin());
        EXPECT_EQ(lines.at(0), "82054E63");
    }
}

TEST(ModemsimClientParsing, EidIsFoundInTheLast23Characters) {
    ModemHarness h;
    EXPECT_EQ(eidOf(h.send("AT+WPEID\r\n")), "0080C7A50001817");
}

TEST(ModemsimClientParsing, NeiReplyParsesAsADottedAddress) {
    ModemHarness h;
    h.send("AT+WPNEI=166.150.10.20\ry");
    std::array<int, 4> address{};
    ASSERT_TRUE(dotted(h.send("AT+WPNEI?\r\n").substr(0, 30), address));
    EXPECT_EQ(address, (std::array<int, 4>{166, 150, 10, 20}));
}

TEST(ModemsimClientParsing, SpniReplyBeginsWithADigitAndGivesFourNumbers) {
    ModemHarness h;
    h.send("AT+WPSPNI=11,22,33,44\r\n");
    h.send("ATE0\r\n");
    const std::string reply = h.send("AT+WPSPNI?\r\n").substr(0, 30);
    ASSERT_TRUE(reply[0] >= '0' && reply[0] <= '9');
    const auto f = fields(reply, "AT+WPSPNI?");
    ASSERT_GE(f.size(), 4u);
    EXPECT_EQ(number(f[0]), 11);
    EXPECT_EQ(number(f[3]), 44);
}

TEST(ModemsimClientParsing, ModelLineIsTheFirstLineOrTheOneAfterTheEcho) {
    for (const bool echo : {false, true}) {
        ModemHarness h(HarnessSetup().model("RV60").echo(echo));
        auto lines = linesOf(h.send("ATI3\r\n"));
        ASSERT_FALSE(lines.empty());
        if (strcasecmp(lines[0].c_str(), "ATI3") == 0) lines.erase(lines.begin());
        EXPECT_EQ(lines.at(0).rfind("Diduvav Ura. RV60", 0), 0u);
    }
}

TEST(ModemsimClientParsing, CircuitSwitchedTestDialSeesFewerThan16BytesIn8Seconds) {
    // The CSC test dials the user's own phone with the modem's echo as the stored profile left
    // it, waits up to 8 s for 16 bytes, and counts fewer as a ringing phone.
    for (const bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "echo on" : "echo off");
        ModemHarness h(HarnessSetup().echo(echo).reg46(7));
        h.wait(Millis{3000});
        const std::string reply = h.exchange("ATDT5551234567\r", Millis{8000});
        EXPECT_LT(reply.size(), 16u);
        h.send("+++ATH0\r\n");
        EXPECT_EQ(h.modem.lineState(), LineState::Command);
        EXPECT_EQ(h.wait(Millis{60000}), "");
    }
}

}  // namespace
}  // namespace modemsim::test

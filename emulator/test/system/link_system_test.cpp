// modemsim's link side as a program: a CDPD dial over the pty with termios, the endpoint it
// publishes in the root, the status protocol and echo over loopback UDP, and the hang-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "modemsim_process.h"
#include "serial_client.h"
#include "udp_client.h"

namespace modemsim::systest {
namespace {

constexpr milliseconds kStartTimeout{10000};
constexpr milliseconds kReplyTimeout{5000};
constexpr milliseconds kQuiet{600};  // long enough for any answer at the test roots' time scale

constexpr char kReportsOn[] = "02 02 00 01 01";
constexpr char kRegister[] = "02 40 00 0C 00 00 00 00 01 00 00 00 00 00 00 00";
constexpr char kEcho[] = "5A 56 45 51 0A 00 00 35 12 34 00 01 00 00 00 03 61 62 63";
constexpr char kEchoReply[] = "5A 56 45 52 0A 00 00 35 12 34 00 01 3A 00 00 03 61 62 63";

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool waitForGone(const std::string& path, milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (exists(path)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        ::usleep(10'000);
    }
    return true;
}

std::vector<std::string> only(const std::vector<std::string>& datagrams, std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& d : datagrams) {
        if (d.rfind(prefix, 0) == 0) out.push_back(d);
    }
    return out;
}

// A ZC40 that has an NEI but registers only when asked, so that the test decides when.
struct CdpdModem {
    explicit CdpdModem(const TempRoot& root, std::vector<std::string> extra = {})
        : transcript(root.file("t.txt")), endpoint(root.file("run/link-com3")) {
        root.write("modem-com3.state", "nei1 = 10.1.2.3\nauto_registration = 0\n");
        std::vector<std::string> args = {"--root", root.path(), "--port", "COM3", "--model", "ZC40",
                                         "--transcript", transcript};
        args.insert(args.end(), extra.begin(), extra.end());
        process = std::make_unique<ModemsimProcess>(args);
        ready = process->waitReady(kStartTimeout);
    }
    std::string transcript, endpoint;
    std::unique_ptr<ModemsimProcess> process;
    std::string ready;
};

// Dials in CDPD mode with plain termios and returns the published UDP port.
int dial(SerialClient& port, const std::string& endpoint) {
    EXPECT_TRUE(port.write("ATE0\r"));
    port.readUntil("OK\r\n", kReplyTimeout);
    EXPECT_TRUE(port.write("ATDT1\r"));
    EXPECT_EQ(port.readUntil("CONNECT 19200\r\n", kReplyTimeout), "\r\nCONNECT 19200\r\n");
    return endpointPort(readFile(endpoint));
}

TEST(ModemsimLinkProgram, DialPublishesTheEndpointAndTheModemAnswersUntilTheHangUp) {
    TempRoot root;
    CdpdModem m(root);
    ASSERT_FALSE(m.ready.empty()) << m.process->errorOutput();
    EXPECT_FALSE(exists(m.endpoint));  // nothing before a call

    SerialClient port(root.file("dosdevices/com3"), 19200);
    ASSERT_TRUE(port.ok());
    const int modemPort = dial(port, m.endpoint);
    ASSERT_GT(modemPort, 0) << readFile(m.endpoint);
    UdpClient link;
    ASSERT_TRUE(link.ok());

    // Gets.
    link.send(modemPort, bytesFromHex("00 01 00 00"));
    EXPECT_EQ(link.until("01 01", kReplyTimeout).back(), "01 01 00 06 01 00 A1 C7 80 00");
    link.send(modemPort, bytesFromHex("00 A0 00 00"));
    EXPECT_EQ(link.until("01 A0", kReplyTimeout).back(), "01 A0 00 02 01 00");

    // A set, answered and kept in the state file.
    link.send(modemPort, bytesFromHex("02 45 00 04 39 30 01 00"));
    EXPECT_EQ(link.until("03 45", kReplyTimeout).back(), "03 45 00 00");
    EXPECT_TRUE(waitForFileText(root.file("modem-com3.state"), "remote.port = 12345\n", kReplyTimeout));
    link.send(modemPort, bytesFromHex("00 45 00 00"));
    EXPECT_EQ(link.until("01 45", kReplyTimeout).back(), "01 45 00 04 39 30 01 00");

    // No echo before registration.
    link.send(modemPort, bytesFromHex(kEcho));
    EXPECT_EQ(only(link.collect(kQuiet), "5A"), std::vector<std::string>{});

    // Reports on: the radio state and the registration state come at once. The radio has its
    // channel by now (or gets it soon); registration comes on request.
    link.send(modemPort, bytesFromHex(kReportsOn));
    const std::vector<std::string> first = link.until("05 40", kReplyTimeout);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "03 02 00 00");
    EXPECT_EQ(first[1].substr(0, 11), "05 26 00 0A");
    EXPECT_EQ(first[2].substr(0, 11), "05 40 00 0C");
    std::vector<std::string> radio = only(first, "05 26 00 0A 4D 01");
    if (radio.empty()) radio = only(link.until("05 26 00 0A 4D 01", kReplyTimeout), "05 26 00 0A 4D 01");
    ASSERT_FALSE(radio.empty());
    EXPECT_EQ(radio.back().rfind("05 26 00 0A 4D 01 E9 03 00", 0), 0u) << radio.back();  // 333, SPNI 1001
    const std::string event = radio.back().substr(3 * 12, 2);
    EXPECT_TRUE(event == "80" || event == "82") << radio.back();  // in service
    link.collect(milliseconds{100});
    link.send(modemPort, bytesFromHex(kRegister));
    const std::vector<std::string> registration =
        link.until("05 40 00 0C 03 02 01 0A 01 00 00 00 00 00 00 00", kReplyTimeout);
    EXPECT_EQ(only(registration, "05 40").front(), "05 40 00 0C 03 02 01 0A 01 FD 00 00 00 00 00 00");
    EXPECT_EQ(registration.back(), "05 40 00 0C 03 02 01 0A 01 00 00 00 00 00 00 00");

    // Echo while registered, from a socket of its own as the ICMP layer sends it.
    UdpClient pinger;
    pinger.send(modemPort, bytesFromHex(kEcho));
    EXPECT_EQ(pinger.until("5A", kReplyTimeout), std::vector<std::string>{kEchoReply});
    EXPECT_FALSE(only(link.until("05 41", kReplyTimeout), "05 41").empty());  // the traffic it made

    // Hang-up: escape and ATH0. The endpoint is gone and nothing answers.
    ASSERT_TRUE(port.write("+++ATH0\r"));
    EXPECT_NE(port.readUntil("OK\r\n", kReplyTimeout).find("OK\r\n"), std::string::npos);
    EXPECT_FALSE(exists(m.endpoint));
    link.collect(milliseconds{50});
    link.send(modemPort, bytesFromHex("00 01 00 00"));
    pinger.send(modemPort, bytesFromHex(kEcho));
    EXPECT_EQ(link.collect(kQuiet), std::vector<std::string>{});
    EXPECT_EQ(pinger.collect(milliseconds{50}), std::vector<std::string>{});

    const std::string text = readFile(m.transcript);
    EXPECT_NE(text.find(" udp-rx "), std::string::npos) << text;
    EXPECT_NE(text.find(" udp-tx "), std::string::npos) << text;
    EXPECT_NE(text.find("\"\\x01\\x01\\x00\\x06\\x01\\x00\\xa1\\xc7\\x80\\x00\""), std::string::npos) << text;
    EXPECT_NE(text.find("note 0 \"link: call ended, endpoint withdrawn\""), std::string::npos) << text;
}

TEST(ModemsimLinkProgram, ClosingThePortOrStoppingTheModemWithdrawsTheEndpoint) {
    for (const bool stopTheModem : {false, true}) {
        SCOPED_TRACE(stopTheModem ? "modem stopped" : "port closed");
        TempRoot root;
        CdpdModem m(root);
        ASSERT_FALSE(m.ready.empty()) << m.process->errorOutput();
        {
            SerialClient port(root.file("dosdevices/com3"), 19200);
            ASSERT_GT(dial(port, m.endpoint), 0);
            if (stopTheModem) {
                const int status = m.process->stop();
                ASSERT_TRUE(WIFEXITED(status)) << status;
                EXPECT_EQ(WEXITSTATUS(status), 0);
            }
        }
        EXPECT_TRUE(waitForGone(m.endpoint, kReplyTimeout));
    }
}

TEST(ModemsimLinkProgram, ScenarioFaultsOnTheLink) {
    TempRoot root;
    root.write("link.txt",
               "udp get MOB_CARD_STATE -> status 0x83\n"
               "udp get MOB_EID -> drop times 1\n");
    CdpdModem m(root, {"--scenario", root.file("link.txt")});
    ASSERT_FALSE(m.ready.empty()) << m.process->errorOutput();
    SerialClient port(root.file("dosdevices/com3"), 19200);
    const int modemPort = dial(port, m.endpoint);
    ASSERT_GT(modemPort, 0);
    UdpClient link;
    link.send(modemPort, bytesFromHex("00 A0 00 00"));
    EXPECT_EQ(link.until("01 A0", kReplyTimeout), std::vector<std::string>{"01 A0 83 00"});
    link.send(modemPort, bytesFromHex("00 01 00 00"));
    EXPECT_EQ(link.collect(kQuiet), std::vector<std::string>{});
    link.send(modemPort, bytesFromHex("00 01 00 00"));
    EXPECT_EQ(link.until("01 01", kReplyTimeout), std::vector<std::string>{"01 01 00 06 01 00 A1 C7 80 00"});
}

}  // namespace
}  // namespace modemsim::systest

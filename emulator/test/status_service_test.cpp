// The link side over a call: reports, the simulated radio seen through them, registration,
// echo, the scenario's link rules, and the call's beginning and end.
#include <gtest/gtest.h>

#include "echo_datagram.h"
#include "link_harness.h"

namespace modemsim::test {
namespace {

constexpr char kReportsOn[] = "02 02 00 01 01";
constexpr char kRegister[] = "02 40 00 0C 00 00 00 00 01 00 00 00 00 00 00 00";
constexpr char kDeregister[] = "02 40 00 0C 00 00 00 00 00 00 00 00 00 00 00 00";

constexpr char kScanning[] = "05 26 00 0A 00 00 FF FF 00 00 00 00 0B 00";
constexpr char kAcquired[] = "05 26 00 0A 4D 01 E9 03 00 1C 0C 00 82 00";  // network transfer onto 333
constexpr char kLinkStarting[] = "05 40 00 0C 03 02 01 0A 01 FB 00 00 00 00 00 00";
constexpr char kSent[] = "05 40 00 0C 03 02 01 0A 01 FD 00 00 00 00 00 00";
constexpr char kRegisteredReport[] = "05 40 00 0C 03 02 01 0A 01 00 00 00 00 00 00 00";

// An echo request for 8.8.8.8, identifier 7, sequence 1, data "abcd", and its reply.
constexpr char kEcho[] = "5A 56 45 51 08 08 08 08 00 07 00 01 00 00 00 04 61 62 63 64";
constexpr char kEchoReply[] = "5A 56 45 52 08 08 08 08 00 07 00 01 3A 00 00 04 61 62 63 64";

std::vector<std::string> only(const std::vector<std::string>& datagrams, std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& d : datagrams) {
        if (d.rfind(prefix, 0) == 0) out.push_back(d);
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(ModemsimLinkReports, FollowTheRadioFromScanningToRegistration) {
    LinkHarness h;
    h.dial();
    EXPECT_EQ(h.request(kReportsOn), (Lines{"03 02 00 00", kScanning, kLinkStarting}));
    EXPECT_EQ(h.wait(Millis{1999}), Lines{});
    EXPECT_EQ(h.wait(Millis{1}), (Lines{kAcquired, kSent}));
    EXPECT_EQ(h.wait(Millis{999}), Lines{});
    EXPECT_EQ(h.wait(Millis{1}), Lines{kRegisteredReport});
    EXPECT_EQ(h.request("00 02 00 00"), Lines{"01 02 00 01 01"});
}

TEST(ModemsimLinkReports, NoneBeforeTheyAreTurnedOnAndNoneAfterTheyAreTurnedOff) {
    LinkHarness h;
    h.dial();
    EXPECT_EQ(h.wait(Millis{30000}), Lines{});
    h.request(kReportsOn);
    EXPECT_FALSE(h.wait(Millis{10000}).empty());
    EXPECT_EQ(h.request("02 02 00 01 00"), Lines{"03 02 00 00"});
    EXPECT_EQ(h.wait(Millis{30000}), Lines{});
}

TEST(ModemsimLinkReports, GoToTheLastRequestsSender) {
    LinkHarness h;
    h.dial();
    const Peer other{0x7f000001, 20999};
    h.request(kReportsOn);
    h.request("00 00 00 00", other);
    h.run(Millis{2000});
    ASSERT_FALSE(h.transport.sent.empty());
    for (const auto& [to, bytes] : h.transport.sent) EXPECT_EQ(to, other) << hex(bytes);
}

TEST(ModemsimLinkReports, SignalWandersAndTrafficComesPeriodically) {
    LinkHarness h;
    h.dial();
    h.request(kReportsOn);
    h.wait(Millis{3000});
    // Channel at 2 s; the signal moves every 5 s from there, traffic every 10 s.
    const Lines out = h.wait(Millis{20000});
    EXPECT_EQ(only(out, "05 28"),
              (Lines{"05 28 00 02 1D 00", "05 28 00 02 1E 00", "05 28 00 02 1F 00", "05 28 00 02 1E 00"}));
    EXPECT_EQ(only(out, "05 41").size(), 2u);
    EXPECT_EQ(only(out, "05 26"), Lines{});
}

TEST(ModemsimLinkRegistration, AskedForWhenAutoRegistrationIsOff) {
    LinkHarness h(withNei(HarnessSetup().settings([](ModemSettings& s) { s.autoRegistration = false; })));
    h.dial();
    h.request(kReportsOn);
    EXPECT_EQ(only(h.wait(Millis{2000}), "05 40"), Lines{"05 40 00 0C 03 02 01 0A 00 F7 00 00 00 00 00 00"});
    EXPECT_EQ(h.wait(Millis{10000 - 1}), Lines{"05 28 00 02 1D 00"});  // nothing but the signal
    EXPECT_EQ(h.request(kRegister), (Lines{"03 40 00 00", kSent}));
    EXPECT_EQ(only(h.wait(Millis{1000}), "05 40"), Lines{kRegisteredReport});
    EXPECT_EQ(h.request(kDeregister), (Lines{"03 40 00 00", "05 40 00 0C 03 02 01 0A 00 FE 00 00 00 00 00 00"}));
    EXPECT_EQ(only(h.wait(Millis{5000}), "05 40"), Lines{});
}

TEST(ModemsimLinkRegistration, ARequestBeforeTheChannelRegistersOnceItIsThere) {
    LinkHarness h(withNei(HarnessSetup().settings([](ModemSettings& s) { s.autoRegistration = false; })));
    h.dial();
    h.request(kReportsOn);
    EXPECT_EQ(h.request(kRegister), Lines{"03 40 00 00"});
    EXPECT_EQ(only(h.wait(Millis{2000}), "05 40"), Lines{kSent});
    EXPECT_EQ(only(h.wait(Millis{1000}), "05 40"), Lines{kRegisteredReport});
}

TEST(ModemsimLinkRegistration, WithoutAnNeiTheDeviceIsNotConfigured) {
    LinkHarness h{HarnessSetup()};
    h.dial();
    h.request(kReportsOn);
    constexpr char kNotConfigured[] = "05 40 00 0C 00 00 00 00 01 F7 00 00 00 00 00 00";
    EXPECT_EQ(only(h.wait(Millis{5000}), "05 40"), Lines{kNotConfigured});
    EXPECT_EQ(h.request(kRegister), (Lines{"03 40 00 00", kNotConfigured}));
    EXPECT_EQ(h.request(kEcho, kPinger), Lines{});
}

TEST(ModemsimLinkRegistration, TheNetworkAnswersWithTheScenariosCode) {
    const struct {
        const char* scenario;
        Lines first;         // registration codes reported once the channel is there
        Lines afterRequest;  // and after a register request
    } kCases[] = {
        {"radio register-code 3", {"FD", "03"}, {"FD", "03"}},
        {"radio register-code 6 times 1", {"FD", "06"}, {"FD", "00"}},
        {"radio register-code 255 times 2", {"FD", "FF"}, {"FD", "FF"}},
        {"radio register-code 0", {"FD", "00"}, {"00"}},  // already registered: the state again
    };
    const auto codes = [](const Lines& reports) {
        Lines out;
        for (const std::string& r : only(reports, "05 40")) out.push_back(r.substr(3 * 9, 2));  // payload byte 5
        return out;
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.scenario);
        LinkHarness h(withNei(HarnessSetup().scenario(c.scenario)));
        h.dial();
        h.request(kReportsOn);
        EXPECT_EQ(codes(h.wait(Millis{3000})), c.first);
        Lines reports = h.request(kRegister);
        for (const std::string& r : h.wait(Millis{1000})) reports.push_back(r);
        EXPECT_EQ(codes(reports), c.afterRequest);
        const bool registered = c.afterRequest.back() == "00";
        EXPECT_EQ(h.request("00 40 00 00").front().substr(3 * 9, 2), c.afterRequest.back());
        h.request(kEcho, kPinger);
        EXPECT_EQ(only(h.wait(Millis{1000}), "5A"), registered ? Lines{kEchoReply} : Lines{});
    }
}

TEST(ModemsimLinkEcho, AnsweredOnlyWhileRegistered) {
    LinkHarness h;
    h.dial();
    h.request(kReportsOn);
    EXPECT_EQ(h.request(kEcho, kPinger), Lines{});
    EXPECT_EQ(only(h.wait(Millis{2999}), "5A"), Lines{});  // still not registered
    h.wait(Millis{1});
    EXPECT_EQ(h.request(kEcho, kPinger), Lines{});
    EXPECT_EQ(h.wait(Millis{399}), Lines{});
    h.run(Millis{1});
    ASSERT_EQ(h.transport.sent.size(), 2u);
    EXPECT_EQ(h.transport.sent[0].first, kPinger);
    EXPECT_EQ(hex(h.transport.sent[0].second), kEchoReply);
    // The traffic it made: 32 bytes each way as IP packets, counted with the echo traffic.
    EXPECT_EQ(h.transport.sent[1].first, kClient);
    EXPECT_EQ(hex(h.transport.sent[1].second),
              "05 41 00 36 00 00 00 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 20 00 00 00 20 00 00 00 "
              "00 00 00 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 20 00 00 00 20 00 00 00");
    h.take();
    h.request(kDeregister);
    EXPECT_EQ(h.request(kEcho, kPinger), Lines{});
    EXPECT_EQ(only(h.wait(Millis{2000}), "5A"), Lines{});
}

TEST(ModemsimLinkEcho, NotAnEchoRequest) {
    LinkHarness h;
    h.dial();
    h.wait(Millis{3000});
    const char* kCases[] = {
        "5A 56 45 52 08 08 08 08 00 07 00 01 00 00 00 00",     // a reply
        "5A 56 45 51 08 08 08 08 00 07 00 01 00 00 00 05 61",  // shorter than its data
        "5A 56 45 51 08 08 08 08 00 07 00",                    // shorter than the header
    };
    for (const char* datagram : kCases) {
        SCOPED_TRACE(datagram);
        h.request(datagram, kPinger);
        EXPECT_EQ(h.wait(Millis{1000}), Lines{});
    }
}

TEST(ModemsimLinkRadio, SleepsWithoutTrafficAndWakesForAnEcho) {
    LinkHarness h(withNei(HarnessSetup().settings([](ModemSettings& s) { s.sleepSeconds = 10; })));
    h.dial();
    h.request(kReportsOn);
    h.wait(Millis{3000});
    // Channel at 2 s: asleep 10 s later.
    EXPECT_EQ(only(h.wait(Millis{8999}), "05 26"), Lines{});
    EXPECT_EQ(only(h.wait(Millis{1}), "05 26"), Lines{"05 26 00 0A 4D 01 E9 03 00 1D 0C 00 0C 00"});
    EXPECT_EQ(h.request("00 40 00 00"), Lines{"01 40 00 0C 03 02 01 0A 01 00 00 00 00 00 00 00"});  // still registered
    EXPECT_EQ(only(h.request(kEcho, kPinger), "05 26"), Lines{"05 26 00 0A 4D 01 E9 03 00 1D 0C 00 0D 00"});
    EXPECT_EQ(only(h.wait(Millis{500}), "05 26"), Lines{"05 26 00 0A 4D 01 E9 03 00 1D 0C 00 80 00"});
    EXPECT_EQ(only(h.wait(Millis{399}), "5A"), Lines{});
    EXPECT_EQ(only(h.wait(Millis{1}), "5A"), Lines{kEchoReply});
}

TEST(ModemsimLinkRadio, SleepTimeOutSetOverTheLinkTakesEffect) {
    LinkHarness h;
    h.dial();
    h.request(kReportsOn);
    h.wait(Millis{3000});
    EXPECT_EQ(only(h.wait(Millis{60000}), "05 26"), Lines{});  // no sleep by default
    h.request("02 32 00 0A 01 00 14 00 1E 00 05 00 00 00");  // 20 s
    EXPECT_EQ(only(h.wait(Millis{19999}), "05 26"), Lines{});
    const Lines out = only(h.wait(Millis{1}), "05 26");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].substr(3 * 12, 2), "0C");
}

TEST(ModemsimLinkRadio, ChannelLockMovesTheRadioAndReleaseKeepsTheChannel) {
    LinkHarness h;
    h.dial();
    h.request(kReportsOn);
    h.wait(Millis{3000});
    EXPECT_EQ(h.request("02 26 00 0A DE 03 00 00 01 00 00 00 00 00"),
              (Lines{"03 26 00 00", "05 26 00 0A DE 03 E9 03 01 1C 0C 00 0F 00"}));
    EXPECT_EQ(only(h.wait(Millis{500}), "05 26"), Lines{"05 26 00 0A DE 03 E9 03 01 1C 0C 00 80 00"});
    EXPECT_EQ(h.request("00 26 00 00"), Lines{"01 26 00 0A DE 03 E9 03 01 1C 0C 00 80 00"});
    EXPECT_EQ(h.request("02 26 00 0A 00 00 00 00 00 00 00 00 00 00"),
              (Lines{"03 26 00 00", "05 26 00 0A DE 03 E9 03 00 1C 0C 00 80 00"}));
}

TEST(ModemsimLinkRadio, CellAndNetworkTransfersAsPlanned) {
    LinkHarness h(withNei(HarnessSetup().scenario(
        "radio cell-transfer at 5s channel 412 cell 13\nradio network-transfer at 8s channel 520 cell 4 spni 2002")));
    h.dial();
    h.request(kReportsOn);
    h.wait(Millis{3000});
    EXPECT_EQ(h.wait(Millis{2000}), Lines{"05 26 00 0A 9C 01 E9 03 00 1C 0D 00 81 00"});
    const Lines out = h.wait(Millis{3000});
    EXPECT_EQ(out, (Lines{"05 28 00 02 1D 00", "05 26 00 0A 08 02 D2 07 00 1D 04 00 82 00",
                          "05 40 00 0C 03 02 01 0A 01 F8 00 00 00 00 00 00"}));
    EXPECT_EQ(h.wait(Millis{1000}), Lines{kRegisteredReport});
}

TEST(ModemsimLinkRadio, DelaysFollowTheTimeScale) {
    LinkHarness h(withNei(HarnessSetup().timeScale(0.05)));
    h.dial();  // the dial itself takes 100 ms
    h.request(kReportsOn);
    EXPECT_EQ(h.wait(Millis{99}), Lines{});
    EXPECT_EQ(h.wait(Millis{1}), (Lines{kAcquired, kSent}));
    EXPECT_EQ(h.wait(Millis{50}), Lines{kRegisteredReport});
    h.request(kEcho, kPinger);
    EXPECT_EQ(h.wait(Millis{19}), Lines{});
    EXPECT_EQ(only(h.wait(Millis{1}), "5A"), Lines{kEchoReply});
}

// Rules that answer at once: each step is a datagram and what comes back.
TEST(ModemsimLinkRules, ShapeTheAnswers) {
    struct Step {
        const char* request;
        Lines replies;
    };
    const struct {
        const char* name;
        const char* model;
        const char* scenario;
        std::vector<Step> steps;
    } kCases[] = {
        {"status 0x83 for a message", "ZC40", "udp get MOB_CARD_STATE -> status 0x83",
         {{"00 A0 00 00", {"01 A0 83 00"}}, {"00 A0 00 00", {"01 A0 83 00"}}}},
        {"dropped", "KT50", "udp get MOB_EID -> drop", {{"00 01 00 00", {}}, {"00 00 00 00", {kKt50VersionReply}}}},
        {"dropped twice", "KT50", "udp get MOB_EID -> drop times 2",
         {{"00 01 00 00", {}}, {"00 01 00 00", {}}, {"00 01 00 00", {"01 01 00 06 01 00 A5 C7 80 00"}}}},
        {"a set refused leaves the settings", "KT50", "udp set * -> status 0x83",
         {{"02 44 00 02 01 01", {"03 44 83 00"}}, {"00 44 00 00", {"01 44 00 02 00 01"}}}},
        {"a set without a reply is still carried out", "KT50", "udp set MOB_ACCOUNT -> no-reply",
         {{"02 44 00 02 01 01", {}}, {"00 44 00 00", {"01 44 00 02 01 01"}}}},
        {"a dropped set is not", "KT50", "udp set MOB_ACCOUNT -> drop",
         {{"02 44 00 02 01 01", {}}, {"00 44 00 00", {"01 44 00 02 00 01"}}}},
        {"any kind, by number", "KT50", "udp any 0 -> status 0x90", {{"00 00 00 00", {"01 00 90 00"}}}},
        {"first matching rule wins", "KT50", "udp get MOB_EID -> status 0x83 times 1\nudp get * -> drop",
         {{"00 01 00 00", {"01 01 83 00"}}, {"00 01 00 00", {}}, {"00 00 00 00", {}}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        LinkHarness h(withNei(HarnessSetup().model(c.model).scenario(c.scenario)));
        h.dial();
        h.wait(Millis{3000});
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.request);
            EXPECT_EQ(h.request(step.request), step.replies);
            EXPECT_EQ(h.wait(Millis{100}), Lines{});
        }
        EXPECT_TRUE(h.modem.transcript.has("note 0 \"link: rule of line 1\""));
    }
}

TEST(ModemsimLinkRules, DelayedReplyDoesNotHoldBackReports) {
    LinkHarness h(withNei(HarnessSetup().scenario("udp get MOB_VERSION -> delay 2500").timeScale(0.1)));
    h.dial();
    h.request(kReportsOn);
    EXPECT_EQ(h.request("00 00 00 00"), Lines{});
    EXPECT_EQ(h.wait(Millis{249}), (Lines{kAcquired, kSent}));  // the channel at 200 ms
    EXPECT_EQ(h.wait(Millis{1}), Lines{kKt50VersionReply});
}

TEST(ModemsimLinkRules, ReportAndEchoRules) {
    {
        LinkHarness h(withNei(HarnessSetup().scenario("udp report MOB_RSSI -> drop\nudp report MOB_SN_STATE -> status 0x83")));
        h.dial();
        EXPECT_EQ(h.request(kReportsOn), (Lines{"03 02 00 00", kScanning, "05 40 83 00"}));
        const Lines out = h.wait(Millis{30000});
        EXPECT_EQ(only(out, "05 28"), Lines{});
        EXPECT_FALSE(only(out, "05 41").empty());
    }
    {
        LinkHarness h(withNei(HarnessSetup().scenario("udp echo -> delay 1s times 1\nudp echo -> drop")));
        h.dial();
        h.wait(Millis{3000});
        h.request(kEcho, kPinger);
        EXPECT_EQ(h.wait(Millis{1399}), Lines{});
        EXPECT_EQ(h.wait(Millis{1}), Lines{kEchoReply});
        h.request(kEcho, kPinger);
        EXPECT_EQ(h.wait(Millis{5000}), Lines{});
    }
}

TEST(ModemsimLinkRules, SilenceForAWhile) {
    LinkHarness h(withNei(HarnessSetup().scenario("udp silent after 5s for 2s\nudp get MOB_EID -> delay 500")));
    h.dial();
    h.request(kReportsOn);
    h.wait(Millis{4600});
    EXPECT_EQ(h.request("00 01 00 00"), Lines{});  // its reply would come in the silence
    EXPECT_EQ(h.wait(Millis{500}), Lines{});
    EXPECT_TRUE(h.modem.transcript.has("udp-drop 20480 \"\\x01\\x01\\x00\\x06\\x01\\x00\\xa5\\xc7\\x80\\x00\""));
    EXPECT_EQ(h.request("00 00 00 00"), Lines{});
    EXPECT_EQ(h.request(kEcho, kPinger), Lines{});
    EXPECT_EQ(h.wait(Millis{1899}), Lines{});  // reports are silent too
    EXPECT_EQ(h.wait(Millis{1}), Lines{"05 28 00 02 1D 00"});  // the signal moves at 7 s, as the silence ends
    EXPECT_EQ(h.request("00 00 00 00"), Lines{kKt50VersionReply});
}

TEST(ModemsimLinkRules, SilentForTheWholeCall) {
    LinkHarness h(withNei(HarnessSetup().scenario("udp silent")));
    h.dial();
    EXPECT_TRUE(h.notice.published.has_value());
    EXPECT_EQ(h.request(kReportsOn), Lines{});
    h.wait(Millis{3000});
    EXPECT_EQ(h.request("00 00 00 00"), Lines{});
    EXPECT_EQ(h.request(kEcho, kPinger), Lines{});
    EXPECT_EQ(h.wait(Millis{30000}), Lines{});
}

TEST(ModemsimLinkRules, ReportsNever) {
    LinkHarness h(withNei(HarnessSetup().scenario("udp reports never")));
    h.dial();
    EXPECT_EQ(h.request(kReportsOn), Lines{"03 02 00 00"});
    EXPECT_EQ(h.wait(Millis{30000}), Lines{});
    EXPECT_EQ(h.request("00 02 00 00"), Lines{"01 02 00 01 00"});
}

TEST(ModemsimLinkRules, ReportsSwitchThemselvesOff) {
    LinkHarness h(withNei(HarnessSetup().scenario("udp reports off after 8s")));
    h.dial();
    h.request(kReportsOn);
    EXPECT_FALSE(h.wait(Millis{7999}).empty());
    h.wait(Millis{1});
    EXPECT_EQ(h.request("00 02 00 00"), Lines{"01 02 00 01 00"});
    EXPECT_EQ(h.wait(Millis{30000}), Lines{});
    EXPECT_EQ(only(h.request(kReportsOn), "05 26").size(), 1u);  // on again when asked
    EXPECT_FALSE(h.wait(Millis{10000}).empty());
}

TEST(ModemsimLinkCall, OnlyACdpdCallPublishesTheEndpoint) {
    const struct {
        const char* model;
        int reg46;
        bool published;
    } kCases[] = {
        {"KT50", kModeCdpd, true},
        {"KT50", kModeCsc, false},
        {"RV60", kModeWireline, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.model) + " mode " + std::to_string(c.reg46));
        LinkHarness h(withNei(HarnessSetup().model(c.model).reg46(c.reg46)));
        h.wait(Millis{5000});  // a CSC call needs service first
        h.dial();
        EXPECT_TRUE(h.modem.modem.session().callUp);
        EXPECT_EQ(h.notice.published, c.published ? std::optional<uint16_t>(40001) : std::nullopt);
        EXPECT_EQ(h.transport.isOpen(), c.published);
        EXPECT_EQ(h.service.active(), c.published);
        EXPECT_EQ(h.request("00 00 00 00").size(), c.published ? 1u : 0u);
    }
}

TEST(ModemsimLinkCall, EveryWayOfEndingTheCallWithdrawsTheEndpoint) {
    const struct {
        const char* name;
        std::function<void(LinkHarness&)> end;
    } kCases[] = {
        {"escape and ATH0", [](LinkHarness& h) { h.modem.send("+++ATH0\r"); }},
        {"escape, guard time, ATH", [](LinkHarness& h) {
             h.wait(Millis{1000});
             h.modem.send("+++");
             h.wait(Millis{1000});
             h.modem.send("ATH\r");
         }},
        {"ATZ after the escape", [](LinkHarness& h) { h.modem.send("+++ATZ\r"); }},
        {"DTR drop (the port closes)", [](LinkHarness& h) { h.modem.modem.portClosed(h.modem.now); }},
        {"the modem stops", [](LinkHarness& h) { h.service.shutDown(h.modem.now); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        LinkHarness h(withNei(HarnessSetup().scenario("udp get MOB_EID -> delay 10s")));
        h.dial();
        h.wait(Millis{3000});
        h.request(kReportsOn);
        h.request("00 01 00 00");  // a reply still on its way
        c.end(h);
        EXPECT_FALSE(h.service.active());
        EXPECT_FALSE(h.notice.published.has_value());
        EXPECT_EQ(h.notice.withdrawals, 1);
        EXPECT_FALSE(h.transport.isOpen());
        EXPECT_EQ(h.request("00 00 00 00"), Lines{});
        EXPECT_EQ(h.request(kEcho, kPinger), Lines{});
        EXPECT_EQ(h.wait(Millis{30000}), Lines{});
        EXPECT_TRUE(h.modem.transcript.has("udp-drop 20480 \"\\x01\\x01\\x00\\x06\\x01\\x00\\xa5\\xc7\\x80\\x00\""));
    }
}

TEST(ModemsimLinkCall, ANewCallStartsAfresh) {
    LinkHarness h;
    h.dial();
    h.request(kReportsOn);
    h.wait(Millis{3000});
    h.modem.send("+++ATH0\r");
    h.dial();
    EXPECT_EQ(h.transport.opens, 2);
    EXPECT_EQ(h.notice.published, std::optional<uint16_t>(40001));
    EXPECT_EQ(h.request("00 02 00 00"), Lines{"01 02 00 01 00"});  // reports off again
    EXPECT_EQ(h.request("00 40 00 00"), Lines{"01 40 00 0C 03 02 01 0A 01 FB 00 00 00 00 00 00"});
}

TEST(ModemsimLinkCall, ASocketThatCannotOpenLeavesTheLinkSilent) {
    LinkHarness h;
    h.transport.failOpen = true;
    h.dial();
    EXPECT_TRUE(h.modem.modem.session().callUp);
    EXPECT_FALSE(h.service.active());
    EXPECT_FALSE(h.notice.published.has_value());
    EXPECT_TRUE(h.modem.transcript.has("note 0 \"link: cannot open the UDP socket: no sockets today\""));
}

TEST(ModemsimLinkCall, TheTranscriptRecordsDatagrams) {
    LinkHarness h;
    h.dial();
    h.request("00 01 00 00");
    EXPECT_TRUE(h.modem.transcript.has("udp-rx 20480 \"\\x00\\x01\\x00\\x00\""));
    EXPECT_TRUE(h.modem.transcript.has("udp-tx 20480 \"\\x01\\x01\\x00\\x06\\x01\\x00\\xa5\\xc7\\x80\\x00\""));
    EXPECT_TRUE(h.modem.transcript.has("note 0 \"link: status service on 127.0.0.1 port 40001\""));
}

}  // namespace
}  // namespace modemsim::test

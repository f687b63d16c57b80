// Scenario statements of the link and of the CDPD radio.
#include <gtest/gtest.h>

#include "scenario.h"
#include "status_protocol.h"

namespace modemsim {
namespace {

TEST(ModemsimScenarioLink, ReadsEveryLinkStatement) {
    const char* text = R"(udp silent after 20s for 5s
udp silent
udp reports off after 1m0s
udp reports never
udp get MOB_CARD_STATE -> status 0x83
udp set 0x40 -> drop times 2
udp report MOB_RSSI -> delay 300ms
udp any * -> no-reply
udp echo -> delay 2s times 1   # slow first ping
)";
    Scenario s;
    std::string error;
    ASSERT_FALSE(parseScenario(text, s, error));  // "1m0s" is not a duration
    EXPECT_EQ(error, "line 3: invalid duration \"1m0s\"");
    std::string fixed = text;
    fixed.replace(fixed.find("1m0s"), 4, "60s");
    s = Scenario{};
    ASSERT_TRUE(parseScenario(fixed, s, error)) << error;
    const LinkBehaviour& link = s.link;
    ASSERT_EQ(link.silences.size(), 2u);
    EXPECT_EQ(link.silences[0].after, Millis{20000});
    EXPECT_EQ(link.silences[0].length, Millis{5000});
    EXPECT_EQ(link.silences[1].after, Millis{0});
    EXPECT_FALSE(link.silences[1].length.has_value());
    EXPECT_EQ(link.reportsOffAfter, Millis{60000});
    EXPECT_TRUE(link.reportsNever);
    ASSERT_EQ(link.rules.size(), 5u);
    EXPECT_EQ(link.rules[0].kind, DatagramKind::Get);
    EXPECT_EQ(link.rules[0].msgId, kMobCardState);
    EXPECT_EQ(link.rules[0].outcome, DatagramOutcome::Status);
    EXPECT_EQ(link.rules[0].status, 0x83);
    EXPECT_EQ(link.rules[0].line, 5);
    EXPECT_EQ(link.rules[1].kind, DatagramKind::Set);
    EXPECT_EQ(link.rules[1].msgId, kMobSnState);
    EXPECT_EQ(link.rules[1].outcome, DatagramOutcome::Drop);
    EXPECT_EQ(link.rules[1].times, 2);
    EXPECT_EQ(link.rules[2].kind, DatagramKind::Report);
    EXPECT_EQ(link.rules[2].outcome, DatagramOutcome::Normal);
    EXPECT_EQ(link.rules[2].delay, Millis{300});
    EXPECT_EQ(link.rules[3].kind, DatagramKind::Any);
    EXPECT_FALSE(link.rules[3].msgId.has_value());
    EXPECT_EQ(link.rules[3].outcome, DatagramOutcome::NoReply);
    EXPECT_EQ(link.rules[4].kind, DatagramKind::Echo);
    EXPECT_EQ(link.rules[4].delay, Millis{2000});
    EXPECT_EQ(link.rules[4].times, 1);
    EXPECT_TRUE(s.rules.empty());  // none of them is a command rule
}

TEST(ModemsimScenarioLink, ReadsEveryRadioStatement) {
    const char* text = R"(radio acquire-after 1500
radio register-after 700
radio register-code 3 times 2
radio spni 4660
radio cell 99
radio drift 5
radio drift-every 2s
radio temperature -12
radio bler 7
radio traffic 120 480
radio compression 45
radio traffic-every 15s
radio echo-delay 900
radio reacquire-after 250
radio cell-transfer at 30s channel 412 cell 13
radio network-transfer at 60s channel 520 cell 4 spni 2002
)";
    Scenario s;
    std::string error;
    ASSERT_TRUE(parseScenario(text, s, error)) << error;
    const RadioBehaviour& r = s.radio;
    EXPECT_EQ(r.acquireAfter, Millis{1500});
    EXPECT_EQ(r.registerAfter, Millis{700});
    EXPECT_EQ(r.registerCode, 3);
    EXPECT_EQ(r.registerCodeTimes, 2);
    EXPECT_EQ(r.spni, 4660);
    EXPECT_EQ(r.cell, 99);
    EXPECT_EQ(r.drift, 5);
    EXPECT_EQ(r.driftEvery, Millis{2000});
    EXPECT_EQ(r.temperature, -12);
    EXPECT_EQ(r.bler, 7);
    EXPECT_EQ(r.trafficTx, 120);
    EXPECT_EQ(r.trafficRx, 480);
    EXPECT_EQ(r.compression, 45);
    EXPECT_EQ(r.trafficEvery, Millis{15000});
    EXPECT_EQ(r.echoDelay, Millis{900});
    EXPECT_EQ(r.reacquireAfter, Millis{250});
    EXPECT_EQ(r.transfers, (std::vector<RadioTransfer>{{Millis{30000}, false, 412, 13, 0},
                                                       {Millis{60000}, true, 520, 4, 2002}}));
    Scenario never;
    ASSERT_TRUE(parseScenario("radio acquire-after never\nradio register-code 5", never, error)) << error;
    EXPECT_FALSE(never.radio.acquireAfter.has_value());
    EXPECT_EQ(never.radio.registerCodeTimes, -1);
}

TEST(ModemsimScenarioLink, MalformedStatementsAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } kCases[] = {
        {"udp", "line 1: expected silent, reports or a rule"},
        {"udp loud", "line 1: unknown udp statement \"loud\" (a rule needs \"->\")"},
        {"udp silent after", "line 1: expected a duration"},
        {"udp silent for 2s extra", "line 1: unexpected \"extra\""},
        {"udp reports on", "line 1: expected \"off\""},
        {"udp reports off 5s", "line 1: expected \"after\""},
        {"udp get -> drop", "line 1: expected a message (name, number or *)"},
        {"udp fetch MOB_EID -> drop", "line 1: expected get, set, report, any or echo, not \"fetch\""},
        {"udp get MOB_NOTHING -> drop", "line 1: unknown message \"MOB_NOTHING\""},
        {"udp get 300 -> drop", "line 1: unknown message \"300\""},
        {"udp get MOB_EID extra -> drop", "line 1: unexpected \"extra\""},
        {"udp get MOB_EID ->", "line 1: a rule needs an action"},
        {"udp get MOB_EID -> explode", "line 1: unknown action \"explode\""},
        {"udp get MOB_EID -> status 0", "line 1: a status is a failure value 1..255, not \"0\""},
        {"udp get MOB_EID -> status 0x100", "line 1: a status is a failure value 1..255, not \"0x100\""},
        {"udp get MOB_EID -> drop status 0x83", "line 1: a rule has one of drop, no-reply, status"},
        {"udp get MOB_EID -> drop delay 5", "line 1: a datagram that is not answered has nothing to delay"},
        {"udp echo -> status 0x83", "line 1: an echo has no status"},
        {"udp echo MOB_EID -> drop", "line 1: unexpected \"MOB_EID\""},
        {"radio register-code 256", "line 1: invalid registration code \"256\""},
        {"radio register-code 3 times 0", "line 1: invalid count \"0\""},
        {"radio drift-every 0", "line 1: a period must be longer than 0"},
        {"radio traffic-every 0s", "line 1: a period must be longer than 0"},
        {"radio traffic 100", "line 1: expected bytes per second"},
        {"radio cell-transfer at 5s channel 412", "line 1: expected \"cell\""},
        {"radio cell-transfer at 5s channel 0 cell 1", "line 1: invalid channel \"0\""},
        {"radio network-transfer at 5s channel 412 cell 1", "line 1: expected \"spni\""},
        {"radio acquire-after soon", "line 1: invalid duration \"soon\""},
        {"radio weather fine", "line 1: unknown radio setting \"weather\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        Scenario s;
        std::string error;
        EXPECT_FALSE(parseScenario(c.text, s, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace modemsim

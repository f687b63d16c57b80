// Dialling, data mode, the ways back to command mode, and hanging up.
#include <gtest/gtest.h>

#include "modem_harness.h"

namespace modemsim::test {
namespace {

constexpr char kConnect[] = "\r\nCONNECT 19200\r\n";

// A KT50 in CDPD mode with a connected call, in data mode.
ModemHarness& connect(ModemHarness& h) {
    h.send("ATDT5551234567\r");
    h.wait(kDefaultDialDelayCdpd);
    return h;
}

TEST(ModemsimDial, ConnectComesAfterTheModesDelay) {
    ModemHarness h;
    EXPECT_EQ(h.send("ATDT5551234567\r"), "");
    EXPECT_EQ(h.modem.lineState(), LineState::Dialing);
    EXPECT_EQ(h.wait(Millis{1999}), "");
    EXPECT_EQ(h.wait(Millis{1}), kConnect);
    EXPECT_EQ(h.modem.lineState(), LineState::Online);
    EXPECT_EQ(h.hook.events, std::vector<std::string>{"connected 5551234567 4 19200"});
}

TEST(ModemsimDial, LfAfterTheDialCommandsCrDoesNotAbortIt) {
    ModemHarness h;
    EXPECT_EQ(h.send("ATDT5551234567\r"), "");
    EXPECT_EQ(h.send("\n"), "");
    EXPECT_EQ(h.modem.lineState(), LineState::Dialing);
    EXPECT_EQ(h.send("\n"), "\r\nNO CARRIER\r\n");  // a second one is a key press
}

TEST(ModemsimDial, DelayDependsOnTheModeAndTheScenarioAndTheTimeScale) {
    const struct {
        const char* name;
        std::string scenario;
        double scale;
        int reg46;
        Millis delay;
    } kCases[] = {
        {"cdpd default", "", 1.0, 4, Millis{2000}},
        {"wireline default", "", 1.0, 1, Millis{15000}},
        {"scenario for every mode", "dial delay 700", 1.0, 1, Millis{700}},
        {"scenario for one mode", "dial delay cdpd 300\ndial delay wireline 900", 1.0, 1, Millis{900}},
        {"time scale", "", 0.05, 4, Millis{100}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ModemHarness h(HarnessSetup().model("RV60").scenario(c.scenario).timeScale(c.scale).reg46(c.reg46));
        h.send("ATD123\r");
        EXPECT_EQ(h.wait(c.delay - Millis{1}), "");
        EXPECT_EQ(h.wait(Millis{1}), kConnect);
    }
}

TEST(ModemsimDial, CircuitSwitchedCallNeedsService) {
    ModemHarness h(HarnessSetup().reg46(7));
    EXPECT_EQ(h.send("ATDT5551234567\r"), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(h.modem.lineState(), LineState::Command);
    h.wait(Millis{3000});  // the radio finds service
    EXPECT_EQ(h.send("ATDT5551234567\r"), "");
    EXPECT_EQ(h.wait(kDefaultDialDelayCircuit), kConnect);
}

TEST(ModemsimDial, ScenarioResultReplacesConnect) {
    ModemHarness h(HarnessSetup().scenario("dial result \"BUSY\""));
    h.send("ATD5551234567\r");
    EXPECT_EQ(h.wait(Millis{2000}), "\r\nBUSY\r\n");
    EXPECT_EQ(h.modem.lineState(), LineState::Command);
    EXPECT_TRUE(h.hook.events.empty());
}

TEST(ModemsimDial, AnyByteAbortsADialAndTheHangUpAfterItRuns) {
    ModemHarness h;
    h.send("ATDT5551234567\r");
    EXPECT_EQ(h.send("+++ATH0\r\n"), "\r\nNO CARRIER\r\n\r\nOK\r\n");
    EXPECT_EQ(h.modem.lineState(), LineState::Command);
    EXPECT_EQ(h.wait(Millis{5000}), "");
    EXPECT_TRUE(h.hook.events.empty());
}

TEST(ModemsimDial, DataModeNeitherEchoesNorAnswers) {
    ModemHarness h(HarnessSetup().echo(true));
    h.send("ATD1\r");
    h.wait(Millis{2000});
    EXPECT_EQ(h.send("AT\r\nhello\xC0\x01\x02"), "");
    EXPECT_EQ(h.modem.lineState(), LineState::Online);
}

TEST(ModemsimDial, GuardedEscapeThenBackOnlineThenHangUp) {
    ModemHarness h;
    connect(h);
    h.wait(Millis{1000});
    EXPECT_EQ(h.send("+++"), "");
    EXPECT_EQ(h.wait(Millis{999}), "");
    EXPECT_EQ(h.wait(Millis{1}), "\r\nOK\r\n");
    EXPECT_EQ(h.modem.lineState(), LineState::Command);
    EXPECT_TRUE(h.modem.session().callUp);
    EXPECT_EQ(h.send("ATD1\r"), "\r\nERROR\r\n");  // already in a call
    EXPECT_EQ(h.send("ATO\r"), kConnect);
    EXPECT_EQ(h.modem.lineState(), LineState::Online);
    h.wait(Millis{1000});
    h.send("+++");
    h.wait(Millis{1000});
    EXPECT_EQ(h.send("ATH0\r"), "\r\nOK\r\n");
    EXPECT_FALSE(h.modem.session().callUp);
    EXPECT_EQ(h.hook.events, (std::vector<std::string>{"connected 5551234567 4 19200", "hung up 5551234567"}));
}

TEST(ModemsimDial, EscapeVariantsAsTheTableSays) {
    const struct {
        const char* name;
        Millis before;  // silence before the bytes
        std::string bytes;
        Millis after;  // silence after them
        const char* reply;
        LineState state;
        bool callUp;
    } kCases[] = {
        {"guarded", Millis{1000}, "+++", Millis{1000}, "\r\nOK\r\n", LineState::Command, true},
        {"no silence before", Millis{10}, "+++", Millis{1000}, "", LineState::Online, true},
        {"data right after", Millis{1000}, "+++x", Millis{1000}, "", LineState::Online, true},
        {"four pluses", Millis{1000}, "++++", Millis{1000}, "", LineState::Online, true},
        {"SLIP frame", Millis{0}, "\xC0+++\xC0", Millis{0}, "\r\nOK\r\n", LineState::Command, true},
        {"hang-up right after the pluses", Millis{0}, "+++ATH0\r\n", Millis{0}, "\r\nOK\r\n", LineState::Command,
         false},
        {"other command after the pluses", Millis{0}, "+++ATI\r", Millis{0}, "\r\nKT50\r\n\r\nOK\r\n",
         LineState::Command, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ModemHarness h;
        connect(h);
        h.wait(c.before);
        std::string out = h.send(c.bytes);
        out += h.wait(c.after);
        EXPECT_EQ(out, c.reply);
        EXPECT_EQ(h.modem.lineState(), c.state);
        EXPECT_EQ(h.modem.session().callUp, c.callUp);
    }
}

TEST(ModemsimDial, ClosingThePortHangsUp) {
    ModemHarness h;
    connect(h);
    h.modem.portClosed(h.now);
    EXPECT_EQ(h.modem.lineState(), LineState::Command);
    EXPECT_FALSE(h.modem.session().callUp);
    EXPECT_EQ(h.hook.events.back(), "hung up 5551234567");
}

}  // namespace
}  // namespace modemsim::test

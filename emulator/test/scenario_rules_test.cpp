// Scenario rules as the modem applies them.
#include <gtest/gtest.h>

#include "modem_harness.h"

namespace modemsim::test {
namespace {

struct Timed {
    Millis after;  // time from the command
    std::string bytes;  // what has been written by then (in total)
};

struct Case {
    const char* name;
    std::string scenario;
    const char* command;
    std::vector<Timed> expected;
    int reg174;  // register 174 afterwards
};

const Case kCases[] = {
    {"error refuses a register value", "AT+WS174=2 -> error", "AT+WS174=2\r", {{Millis{0}, "\r\nERROR\r\n"}}, 1},
    {"other values still work", "AT+WS174=2 -> error", "AT+WS174=3\r", {{Millis{0}, "\r\nOK\r\n"}}, 3},
    {"silent", "AT+WS174=* -> silent", "AT+WS174=3\r", {{Millis{60000}, ""}}, 1},
    {"ok without running", "at+ws174=* -> ok", "AT+WS174=3\r", {{Millis{0}, "\r\nOK\r\n"}}, 1},
    {"delay", "AT+WS174=3 -> delay 800", "AT+WS174=3\r",
     {{Millis{799}, ""}, {Millis{800}, "\r\nOK\r\n"}}, 3},
    {"split with a pause", "AT+WS174? -> split 3 pause 400", "AT+WS174?\r",
     {{Millis{0}, "\r\n1"}, {Millis{399}, "\r\n1"}, {Millis{400}, "\r\n1\r\n\r\nOK\r\n"}}, 1},
    {"delay and two splits", "AT+WS174? -> delay 100 split 2 pause 50 split 4 pause 50", "AT+WS174?\r",
     {{Millis{99}, ""}, {Millis{100}, "\r\n"}, {Millis{150}, "\r\n1\r"}, {Millis{200}, "\r\n1\r\n\r\nOK\r\n"}}, 1},
    {"NUL inside the answer", "AT -> nul 3", "AT\r", {{Millis{0}, std::string("\r\nO\0K\r\n", 7)}}, 1},
    {"reply verbatim with a pause", "AT+WPRSSI -> reply \"\\r\\n-90,3,1,\" pause 300 \"77\\r\\nOK\\r\\n\"",
     "AT+WPRSSI\r", {{Millis{0}, "\r\n-90,3,1,"}, {Millis{300}, "\r\n-90,3,1,77\r\nOK\r\n"}}, 1},
    {"first matching rule wins", "AT+WS174=* -> error\nAT+WS174=3 -> ok", "AT+WS174=3\r",
     {{Millis{0}, "\r\nERROR\r\n"}}, 1},
    {"wildcards in the middle", "AT*174*3 -> error", "AT+WS174=3\r", {{Millis{0}, "\r\nERROR\r\n"}}, 1},
    {"time scale shortens delays", "guard 1000\nAT -> delay 1000", "AT\r", {{Millis{49}, ""}, {Millis{50}, "\r\nOK\r\n"}},
     1},
};

TEST(ModemsimScenarioRules, ShapeTheAnswersAsTheTableSays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const double scale = std::string(c.name) == "time scale shortens delays" ? 0.05 : 1.0;
        ModemHarness h(HarnessSetup().scenario(c.scenario).timeScale(scale));
        std::string written = h.send(c.command);
        Millis elapsed{0};
        for (const Timed& t : c.expected) {
            written += h.wait(t.after - elapsed);
            elapsed = t.after;
            EXPECT_EQ(written, t.bytes) << "at " << t.after.count() << " ms";
        }
        EXPECT_EQ(h.modem.settings().reg174, c.reg174);
    }
}

TEST(ModemsimScenarioRules, TimesLimitsARuleToItsFirstMatches) {
    ModemHarness h(HarnessSetup().scenario("AT -> times 2 silent"));
    EXPECT_EQ(h.send("AT\r"), "");
    EXPECT_EQ(h.send("AT\r"), "");
    EXPECT_EQ(h.send("AT\r"), "\r\nOK\r\n");
}

TEST(ModemsimScenarioRules, TheTranscriptNamesTheRuleUsed) {
    ModemHarness h(HarnessSetup().scenario("# comment\n\nAT+WPEID -> error"));
    h.send("AT+WPEID\r");
    EXPECT_TRUE(h.transcript.has("note 0 \"scenario rule of line 3\""));
    EXPECT_TRUE(h.transcript.has("cmd 19200 \"AT+WPEID\""));
}

TEST(ModemsimScenarioRules, ScenarioSpeedsAndModelComeThroughTheConfiguration) {
    const Scenario scenario = scenarioFrom("model RV60\nspeeds 38400,9600");
    EXPECT_EQ(scenario.model, "RV60");
    EXPECT_EQ(scenario.speeds, (std::vector<int>{38400, 9600}));
}

}  // namespace
}  // namespace modemsim::test

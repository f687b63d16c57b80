// "AT+WS<n>?" and "AT+WS<n>=<v>": answers and the register afterwards.
#include <gtest/gtest.h>

#include "modem_harness.h"

namespace modemsim::test {
namespace {

int64_t registerValue(const ModemSettings& s, int number) {
    switch (number) {
        case 45: return s.reg45;
        case 46: return s.reg46;
        case 174: return s.reg174;
        case 175: return s.reg175;
        case 176: return s.reg176;
        case 178: return s.reg178;
        case 215: return s.reg215;
        default: return -999;
    }
}

constexpr char kOk[] = "\r\nOK\r\n";
constexpr char kError[] = "\r\nERROR\r\n";

struct Case {
    const char* model;
    const char* input;
    const char* reply;
    int reg;           // register to check afterwards (0: none)
    int64_t expected;  // its value
};

const Case kCases[] = {
    // Reads of a new KT50: bare number on its own line.
    {"KT50", "AT+WS46?\r", "\r\n4\r\n\r\nOK\r\n", 46, 4},
    {"KT50", "AT+WS45?\r", "\r\n3\r\n\r\nOK\r\n", 45, 3},
    {"KT50", "AT+WS174?\r", "\r\n1\r\n\r\nOK\r\n", 174, 1},
    {"KT50", "AT+WS175?\r", "\r\n0\r\n\r\nOK\r\n", 175, 0},
    {"KT50", "AT+WS176?\r", "\r\n1\r\n\r\nOK\r\n", 176, 1},
    {"KT50", "AT+WS178?\r", "\r\n1\r\n\r\nOK\r\n", 178, 1},
    {"KT50", "AT+WS215?\r", "\r\n0\r\n\r\nOK\r\n", 215, 0},
    {"KT45", "AT+WS46?\r", "\r\n7\r\n\r\nOK\r\n", 46, 7},
    {"KT50", "at+ws46?\r", "\r\n4\r\n\r\nOK\r\n", 46, 4},
    // Writes.
    {"KT50", "AT+WS46=7\r", kOk, 46, 7},
    {"KT50", "AT+WS46=4\r", kOk, 46, 4},
    {"RV60", "AT+WS46=1\r", kOk, 46, 1},
    {"KT50", "AT+WS45=4\r", kOk, 45, 4},
    {"KT50", "AT+WS174=2\r", kOk, 174, 2},
    {"KT50", "AT+WS175=0\r", kOk, 175, 0},
    {"KT50", "AT+WS175=-5\r", kOk, 175, -5},
    {"KT50", "AT+WS175=4294967295\r", kOk, 175, 4294967295LL},
    {"KT50", "AT+WS176=4\r", kOk, 176, 4},
    {"KT50", "AT+WS178=2\r", kOk, 178, 2},
    {"KT50", "AT+WS215=240\r", kOk, 215, 240},
    // Refusals leave the register as it was.
    {"KT50", "AT+WS46=1\r", kError, 46, 4},   // KT50 has no wireline mode
    {"KT45", "AT+WS46=4\r", kError, 46, 7},   // KT45 has no CDPD
    {"KT40", "AT+WS46=7\r", kError, 46, 4},   // KT40 has no CSC
    {"RV70", "AT+WS46=7\r", kError, 46, 4},
    {"KT50", "AT+WS46=5\r", kError, 46, 4},
    {"KT40", "AT+WS178=2\r", kError, 178, 1},  // no NAMs without CSC
    {"KT50", "AT+WS45=5\r", kError, 45, 3},
    {"KT50", "AT+WS174=0\r", kError, 174, 1},
    {"KT50", "AT+WS174=5\r", kError, 174, 1},
    {"KT50", "AT+WS175=4294967296\r", kError, 175, 0},
    {"KT50", "AT+WS176=0\r", kError, 176, 1},
    {"KT50", "AT+WS178=3\r", kError, 178, 1},
    {"KT50", "AT+WS215=241\r", kError, 215, 0},
    {"KT50", "AT+WS174=2x\r", kError, 174, 1},
    {"KT50", "AT+WS174=\r", kError, 174, 1},
    {"KT50", "AT+WS174\r", kError, 174, 1},
    {"KT50", "AT+WS174=?\r", kError, 174, 1},
    {"KT50", "AT+WS99?\r", kError, 0, 0},
    {"KT50", "AT+WS?\r", kError, 0, 0},
};

TEST(ModemsimRegisterCommands, AnswerAndStoreAsTheTableSays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.input);
        ModemHarness h(HarnessSetup().model(c.model));
        EXPECT_EQ(h.send(c.input), c.reply);
        if (c.reg) {
            EXPECT_EQ(registerValue(h.modem.settings(), c.reg), c.expected);
        }
    }
}

TEST(ModemsimRegisterCommands, ChangedSettingsAreSavedOnceAndUnchangedNotAtAll) {
    ModemHarness h;
    h.send("AT+WS174=2\r");
    EXPECT_EQ(h.store.saves, 1);
    EXPECT_EQ(h.store.last.reg174, 2);
    h.send("AT+WS174=2\r");  // same value again
    h.send("AT+WS174=9\r");  // refused
    h.send("AT+WS174?\r");
    EXPECT_EQ(h.store.saves, 1);
}

TEST(ModemsimRegisterCommands, WriteThenReadGivesTheValueBack) {
    ModemHarness h;
    EXPECT_EQ(h.send("AT+WS215=30\r"), kOk);
    EXPECT_EQ(h.send("AT+WS215?\r"), "\r\n30\r\n\r\nOK\r\n");
}

TEST(ModemsimRegisterCommands, SeveralCommandsOnOneLineStopAtTheFirstFailure) {
    ModemHarness h;
    EXPECT_EQ(h.send("AT+WS174=3;+WS176=9;+WS215=5\r"), kError);
    EXPECT_EQ(h.modem.settings().reg174, 3);  // ran before the failure
    EXPECT_EQ(h.modem.settings().reg215, 0);  // never reached
    EXPECT_EQ(h.send("AT+WS174=2;+WS176=3\r"), kOk);
    EXPECT_EQ(h.modem.settings().reg176, 3);
}

}  // namespace
}  // namespace modemsim::test

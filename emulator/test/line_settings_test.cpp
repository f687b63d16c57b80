// Echo, result form, quiet mode and the stored profile.
#include <gtest/gtest.h>

#include "modem_harness.h"

namespace modemsim::test {
namespace {

struct Step {
    const char* input;
    const char* reply;
};

struct Case {
    const char* name;
    bool echo;  // stored profile at start
    std::vector<Step> steps;
};

const Case kCases[] = {
    {"echo on echoes the line and its CR, not the LF after it", true, {{"AT\r\n", "AT\r\r\nOK\r\n"}}},
    {"echo on with CR alone", true, {{"AT\r", "AT\r\r\nOK\r\n"}}},
    {"LF after the CR in a later write", true, {{"AT\r", "AT\r\r\nOK\r\n"}, {"\nAT\r", "AT\r\r\nOK\r\n"}}},
    {"other LFs are echoed", true, {{"\n\nAT\r", "\n\nAT\r\r\nOK\r\n"}}},
    {"echo off", false, {{"AT\r\n", "\r\nOK\r\n"}}},
    {"ATE0V1 is echoed, then silence of echo", true,
     {{"ATE0V1\r\n", "ATE0V1\r\r\nOK\r\n"}, {"AT\r\n", "\r\nOK\r\n"}}},
    {"ATE0", true, {{"ATE0\r\n", "ATE0\r\r\nOK\r\n"}, {"AT\r\n", "\r\nOK\r\n"}}},
    {"ATE1 turns echo on", false, {{"ATE1\r", "\r\nOK\r\n"}, {"AT\r", "AT\r\r\nOK\r\n"}}},
    {"ATE1&WE0 leaves echo off", true, {{"ATE1&WE0\r\n", "ATE1&WE0\r\r\nOK\r\n"}, {"AT\r\n", "\r\nOK\r\n"}}},
    {"numeric results", false,
     {{"ATV0\r", "0\r"}, {"ATI\r", "KT50\r\n0\r"}, {"AT+WS99?\r", "4\r"}, {"ATV1\r", "\r\nOK\r\n"}}},
    {"quiet mode sends no results but information", false,
     {{"ATQ1\r", ""}, {"AT\r", ""}, {"AT+WS46?\r", "\r\n4\r\n"}, {"ATQ0\r", "\r\nOK\r\n"}}},
    {"ATZ restores the stored profile", false, {{"ATE1V0\r", "0\r"}, {"ATZ\r", "ATZ\r\r\nOK\r\n"}}},
    {"AT&F sets echo and verbose results", false,
     {{"ATV0\r", "0\r"}, {"AT&F\r", "\r\nOK\r\n"}, {"AT\r", "AT\r\r\nOK\r\n"}}},
    {"dialler set-up commands are accepted", false, {{"ATL1M0X4&C1&D2&K0\r", "\r\nOK\r\n"}}},
    {"blanks between basic commands", false, {{"AT E0 V1\r", "\r\nOK\r\n"}}},
    {"bad switch values", false, {{"ATE2\r", "\r\nERROR\r\n"}, {"ATV9\r", "\r\nERROR\r\n"}, {"ATH1\r", "\r\nERROR\r\n"}}},
    {"S registers are not supported", false, {{"ATS0=1\r", "\r\nERROR\r\n"}, {"ATS12?\r", "\r\nERROR\r\n"}}},
    {"ATO without a call", false, {{"ATO\r", "\r\nERROR\r\n"}}},
};

TEST(ModemsimLineSettings, AnswerAsTheTableSays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ModemHarness h(HarnessSetup().echo(c.echo));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.input);
            EXPECT_EQ(h.send(step.input), step.reply);
        }
    }
}

TEST(ModemsimLineSettings, StoredProfileComesBackWhenThePortCloses) {
    ModemHarness h(HarnessSetup().echo(false));
    EXPECT_EQ(h.send("ATE1&WE0\r"), "\r\nOK\r\n");
    EXPECT_TRUE(h.modem.settings().profileEcho);
    EXPECT_EQ(h.store.saves, 1);
    EXPECT_FALSE(h.modem.session().echo);
    h.modem.portClosed(h.now);
    h.modem.portOpened(h.now);
    EXPECT_EQ(h.send("AT\r\n"), "AT\r\r\nOK\r\n");
}

TEST(ModemsimLineSettings, NoEchoWhenTheComputersSideEchoesItself) {
    // Two echoes would feed each other for ever.
    ModemHarness h(HarnessSetup().echo(true));
    h.port.echoes = true;
    EXPECT_EQ(h.send("AT\r"), "\r\nOK\r\n");
}

}  // namespace
}  // namespace modemsim::test

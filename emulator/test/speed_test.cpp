// Line speeds: which bytes the modem hears, which answers reach the computer, AT+IPR.
#include <gtest/gtest.h>

#include "modem_harness.h"

namespace modemsim::test {
namespace {

TEST(ModemsimSpeeds, TheModemHearsOnlyAtTheSpeedsItAccepts) {
    const struct {
        int rate;
        const char* reply;
    } kCases[] = {
        {38400, "\r\nDiduvav Ura. RV60 Firmware 4.21\r\n\r\nOK\r\n"},
        {19200, ""},
        {9600, ""},
        {57600, ""},
        {0, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rate);
        ModemHarness h(HarnessSetup().model("RV60").speeds({38400}));
        h.port.rate = c.rate;
        EXPECT_EQ(h.send("ATI3\r"), c.reply);
    }
}

TEST(ModemsimSpeeds, CommandsAtAnotherSpeedDoNotRun) {
    ModemHarness h(HarnessSetup().speeds({38400}));
    h.port.rate = 19200;
    EXPECT_EQ(h.send("AT+WS174=4\r"), "");
    EXPECT_EQ(h.modem.settings().reg174, 1);
    EXPECT_TRUE(h.transcript.has("ignore 19200 \"AT+WS174=4\\r\""));
}

TEST(ModemsimSpeeds, AnAnswerIsLostWhenThePortChangesSpeedBeforeItGoesOut) {
    ModemHarness h(HarnessSetup().scenario("AT -> delay 500"));
    EXPECT_EQ(h.send("AT\r"), "");
    h.port.rate = 9600;
    EXPECT_EQ(h.wait(Millis{500}), "");
    EXPECT_TRUE(h.transcript.has("drop 9600 \"\\r\\nOK\\r\\n\""));
}

TEST(ModemsimSpeeds, IprFixesTheSpeedAfterAnsweringAtTheOldOne) {
    ModemHarness h(HarnessSetup().speeds({38400}));
    h.port.rate = 38400;
    EXPECT_EQ(h.send("AT+IPR=19200\r"), "\r\nOK\r\n");
    EXPECT_EQ(h.modem.acceptedSpeeds(), std::vector<int>{19200});
    EXPECT_EQ(h.send("AT\r"), "");  // still at 38400
    h.port.rate = 19200;
    EXPECT_EQ(h.send("AT+IPR?\r"), "\r\n+IPR: 19200\r\n\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+IPR=0\r"), "\r\nOK\r\n");
    EXPECT_EQ(h.modem.acceptedSpeeds(), std::vector<int>{38400});
}

TEST(ModemsimSpeeds, IprAnswersAsTheTableSays) {
    const struct {
        const char* input;
        const char* reply;
    } kCases[] = {
        {"AT+IPR?\r", "\r\n+IPR: 0\r\n\r\nOK\r\n"},
        {"AT+IPR=?\r", "\r\n+IPR: (0,1200,2400,4800,9600,19200,38400,57600,115200)\r\n\r\nOK\r\n"},
        {"AT+IPR=12345\r", "\r\nERROR\r\n"},
        {"AT+IPR=\r", "\r\nERROR\r\n"},
        {"AT+IPR\r", "\r\nERROR\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.input);
        ModemHarness h;
        EXPECT_EQ(h.send(c.input), c.reply);
    }
}

}  // namespace
}  // namespace modemsim::test

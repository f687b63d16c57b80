// "ATI3", "ATI", "AT+WVESN", "AT+WPEID".
#include <gtest/gtest.h>

#include "modem_harness.h"

namespace modemsim::test {
namespace {

TEST(ModemsimIdentityCommands, Ati3GivesTheModelLineAndFirmwareOfEachModel) {
    const struct {
        const char* model;
        const char* line;
    } kCases[] = {
        {"ZC40", "Diduvav Ura. Rovederir Firmware 4.21"}, {"ZC50", "Diduvav Ura. Rovederir Firmware 4.21"},
        {"KT40", "Diduvav Ura. KT40 Firmware 4.21"},      {"KT45", "Diduvav Ura. KT50 Firmware 4.21"},
        {"KT50", "Diduvav Ura. KT50 Firmware 4.21"},      {"RV60", "Diduvav Ura. RV60 Firmware 4.21"},
        {"RV70", "Diduvav Ura. RV70 Firmware 4.21"},      {"RV80", "Diduvav Ura. RV80 Firmware 4.21"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.model);
        ModemHarness h(HarnessSetup().model(c.model));
        EXPECT_EQ(h.send("ATI3\r"), std::string("\r\n") + c.line + "\r\n\r\nOK\r\n");
    }
}

TEST(ModemsimIdentityCommands, RepliesAsTheTableSays) {
    const struct {
        const char* model;
        const char* input;
        const char* reply;
    } kCases[] = {
        {"KT50", "ATI\r", "\r\nKT50\r\n\r\nOK\r\n"},
        {"RV80", "ATI0\r", "\r\nRV80\r\n\r\nOK\r\n"},
        {"KT50", "ATI5\r", "\r\nERROR\r\n"},
        {"KT50", "AT+WVESN\r", "\r\n82054E63\r\n\r\nOK\r\n"},
        {"RV60", "AT+WVESN\r", "\r\n82064E76\r\n\r\nOK\r\n"},
        {"KT50", "AT+WVESN?\r", "\r\nERROR\r\n"},
        {"KT50", "AT+WPEID\r", "\r\n0080C7A50001817\r\n\r\nOK\r\n"},
        {"KT45", "AT+WPEID\r", "\r\nERROR\r\n"},  // no CDPD, no EID
        {"KT50", "AT+WPEID=1\r", "\r\nERROR\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.input);
        ModemHarness h(HarnessSetup().model(c.model));
        EXPECT_EQ(h.send(c.input), c.reply);
    }
}

TEST(ModemsimIdentityCommands, EchoedCommandPrecedesTheAnswerWhenEchoIsOn) {
    ModemHarness h(HarnessSetup().echo(true));
    EXPECT_EQ(h.send("ATI3\r\n"), "ATI3\r\r\nDiduvav Ura. KT50 Firmware 4.21\r\n\r\nOK\r\n");
}

}  // namespace
}  // namespace modemsim::test

// Noise, binary bytes, over-long and broken lines: the modem answers ERROR or ignores them, and
// keeps working.
#include <gtest/gtest.h>

#include <random>

#include "modem_harness.h"

namespace modemsim::test {
namespace {

TEST(ModemsimMalformedInput, AnswersAsTheTableSays) {
    const struct {
        const char* name;
        std::string input;
        std::string reply;
    } kCases[] = {
        {"noise before AT is dropped", "xyz\x01\xff" "AT\r", "\r\nOK\r\n"},
        {"escape bytes before AT", "\xC0+++\xC0" "AT\r\n", "\r\nOK\r\n"},
        {"lower case at", "at\r", "\r\nOK\r\n"},
        {"a line without AT is ignored", "HELLO\r", ""},
        {"CR alone", "\r\r\r", ""},
        {"LF alone", "\n\n", ""},
        {"A then noise then T is not AT", "A\x01T\r", ""},
        {"NUL inside the line", std::string("AT\0I3\r", 6), "\r\nERROR\r\n"},
        {"binary inside the line", "AT\x80\xfe\r", "\r\nERROR\r\n"},
        {"backspace edits the line", "ATX9\b\bI\r", "\r\nKT50\r\n\r\nOK\r\n"},
        {"backspace never removes AT", "AT\b\b\b\r", "\r\nOK\r\n"},
        {"unknown extended command", "AT+FOO\r", "\r\nERROR\r\n"},
        {"lone plus", "AT+\r", "\r\nERROR\r\n"},
        {"lone ampersand", "AT&\r", "\r\nERROR\r\n"},
        {"unknown punctuation", "AT%$\r", "\r\nERROR\r\n"},
        {"over-long line", "AT" + std::string(300, '9') + "\r", "\r\nERROR\r\n"},
        {"over-long line of a known command", "AT+WS174=" + std::string(400, '1') + "\r", "\r\nERROR\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ModemHarness h;
        EXPECT_EQ(h.send(c.input), c.reply);
        EXPECT_EQ(h.send("AT\r"), "\r\nOK\r\n");  // still working
        EXPECT_EQ(h.store.saves, 0);
    }
}

TEST(ModemsimMalformedInput, RandomBytesNeverStopTheModem) {
    std::mt19937 random(20240501);
    ModemHarness h(HarnessSetup().echo(true));
    const int kRates[] = {9600, 19200, 38400, 57600};
    for (int round = 0; round < 3000; ++round) {
        std::string chunk(random() % 64, '\0');
        for (char& c : chunk) {
            // Mostly command characters, so that lines and commands really form.
            const char kAlphabet[] = "AT+WSPNMEI?=,.0123456789\r\n\xC0y";
            c = random() % 3 ? kAlphabet[random() % (sizeof kAlphabet - 1)] : static_cast<char>(random());
        }
        h.port.rate = kRates[random() % 4];
        h.send(chunk);
        h.wait(Millis{random() % 3000});
        if (random() % 50 == 0) {
            h.modem.portClosed(h.now);
            h.modem.portOpened(h.now);
        }
    }
    // Whatever state the noise left: closing the port and speaking plainly works.
    h.modem.portClosed(h.now);
    h.modem.portOpened(h.now);
    h.port.rate = 19200;
    h.send("ATE0\r");
    EXPECT_EQ(h.send("AT+WS46?\r").substr(0, 2), "\r\n");
    EXPECT_EQ(h.send("AT\r"), "\r\nOK\r\n");
}

}  // namespace
}  // namespace modemsim::test

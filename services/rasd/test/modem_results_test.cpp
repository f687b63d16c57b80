// Result lines of the modem: framing (complete lines) and meaning.
#include <gtest/gtest.h>

#include "modem_results.h"

namespace {

using rasd::ModemResult;

TEST(ModemResults, Classify) {
    struct Case {
        const char* line;
        ModemResult result;
    };
    static const Case cases[] = {
        {"OK", ModemResult::Ok},
        {"ok", ModemResult::Ok},
        {"  OK ", ModemResult::Ok},
        {"0", ModemResult::Ok},
        {"CONNECT", ModemResult::Connect},
        {"CONNECT 19200", ModemResult::Connect},
        {"connect 9600/REL", ModemResult::Connect},
        {"1", ModemResult::Connect},
        {"NO CARRIER", ModemResult::NoCarrier},
        {"3", ModemResult::NoCarrier},
        {"ERROR", ModemResult::Error},
        {"4", ModemResult::Error},
        {"NO DIALTONE", ModemResult::NoDialtone},
        {"NO DIAL TONE", ModemResult::NoDialtone},
        {"BUSY", ModemResult::Busy},
        {"NO ANSWER", ModemResult::NoAnswer},
        {"AT", ModemResult::None},
        {"ATDT1", ModemResult::None},
        {"CONNECTED", ModemResult::None},
        {"OKAY", ModemResult::None},
        {"", ModemResult::None},
        {"10", ModemResult::None},
    };
    for (const Case& c : cases) EXPECT_EQ(rasd::classifyResult(c.line), c.result) << '"' << c.line << '"';
}

TEST(ModemResults, SplitLinesKeepsTheUnfinishedRest) {
    std::string pending = "AT\r\r\nOK\r\nCONN";
    EXPECT_EQ(rasd::splitLines(pending), (std::vector<std::string>{"AT", "OK"}));
    EXPECT_EQ(pending, "CONN");
    pending += "ECT 19200\r";
    EXPECT_EQ(rasd::splitLines(pending), (std::vector<std::string>{"CONNECT 19200"}));
    EXPECT_EQ(pending, "");
    pending = "\n\n\r";
    EXPECT_TRUE(rasd::splitLines(pending).empty());
    EXPECT_EQ(pending, "");
}

}  // namespace

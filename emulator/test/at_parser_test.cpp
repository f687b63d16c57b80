#include <gtest/gtest.h>

#include "at_parser.h"

namespace modemsim {
namespace {

AtCommand cmd(const char* name, AtOp op = AtOp::Action, const char* arg = "", const char* value = "") {
    return AtCommand{name, op, arg, value};
}

TEST(ModemsimAtParser, SplitsLinesAsTheTableSays) {
    const struct {
        const char* line;
        std::vector<AtCommand> commands;
    } kCases[] = {
        {"AT", {}},
        {"at", {}},
        {"ATE0V1", {cmd("E", AtOp::Action, "0"), cmd("V", AtOp::Action, "1")}},
        {"ATE1&WE0", {cmd("E", AtOp::Action, "1"), cmd("&W"), cmd("E", AtOp::Action, "0")}},
        {"ati3", {cmd("I", AtOp::Action, "3")}},
        {"AT E0 V1", {cmd("E", AtOp::Action, "0"), cmd("V", AtOp::Action, "1")}},
        {"ATDT5551234567", {cmd("D", AtOp::Action, "T5551234567")}},
        {"ATE0DT 555-1234;", {cmd("E", AtOp::Action, "0"), cmd("D", AtOp::Action, "T 555-1234;")}},
        {"AT+WS46?", {cmd("+WS46", AtOp::Query)}},
        {"at+ws46=7", {cmd("+WS46", AtOp::Set, "7")}},
        {"AT+WS46=?", {cmd("+WS46", AtOp::Test)}},
        {"AT+WVESN", {cmd("+WVESN")}},
        {"AT+WPNAM=555 123,1,2", {cmd("+WPNAM", AtOp::Set, "555 123,1,2")}},
        {"AT+WPSPNI=", {cmd("+WPSPNI", AtOp::Set, "")}},
        {"AT+WS174=2;+WS176=3", {cmd("+WS174", AtOp::Set, "2"), cmd("+WS176", AtOp::Set, "3")}},
        {"AT+WS174=2;E0", {cmd("+WS174", AtOp::Set, "2"), cmd("E", AtOp::Action, "0")}},
        {"ATS12=50", {cmd("S", AtOp::Set, "12", "50")}},
        {"ATS0?", {cmd("S", AtOp::Query, "0")}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        const auto parsed = parseAtLine(c.line);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.commands);
    }
}

TEST(ModemsimAtParser, RefusesMalformedLines) {
    for (const std::string& line : {std::string("A"), std::string("XT"), std::string("AT+"), std::string("AT&"),
                                   std::string("AT&1"), std::string("AT%"), std::string("AT+WS46?x"),
                                   std::string("ATS"), std::string("ATS1"), std::string("AT\x01"),
                                   std::string("AT\0", 3), std::string("AT\xff")}) {
        EXPECT_FALSE(parseAtLine(line).has_value()) << line;
    }
}

}  // namespace
}  // namespace modemsim

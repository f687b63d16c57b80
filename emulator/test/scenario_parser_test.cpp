#include <gtest/gtest.h>

#include "scenario.h"

namespace modemsim {
namespace {

TEST(ModemsimScenarioParser, ReadsEveryStatement) {
    const char* text = R"(# A modem that misbehaves
model RV60
speeds 38400, 9600
guard 500ms
dial delay 3s
dial delay csc 20000
dial result "NO CARRIER"   # nobody answers
radio channel-after 200
radio service-after never
radio rssi -101
radio channel 990
radio service 2

AT+WPEID        -> error
AT+WS46=7       -> silent
ATI3            -> delay 1500 split 4 pause 300 nul 2 times 3
AT+WPRSSI       -> reply "\r\n-85,3,1,333\r\n" pause 250 "\r\nOK\r\n"
ATDT*99#        -> ok
)";
    Scenario s;
    std::string error;
    ASSERT_TRUE(parseScenario(text, s, error)) << error;
    EXPECT_EQ(s.model, "RV60");
    EXPECT_EQ(s.speeds, (std::vector<int>{38400, 9600}));
    EXPECT_EQ(s.guard, Millis{500});
    EXPECT_EQ(s.dial.delayWireline, Millis{3000});
    EXPECT_EQ(s.dial.delayCdpd, Millis{3000});
    EXPECT_EQ(s.dial.delayCsc, Millis{20000});
    EXPECT_EQ(s.dial.result, "NO CARRIER");
    EXPECT_EQ(s.radio.channelAfter, Millis{200});
    EXPECT_FALSE(s.radio.serviceAfter.has_value());
    EXPECT_EQ(s.radio.rssi, -101);
    EXPECT_EQ(s.radio.channel, 990);
    EXPECT_EQ(s.radio.service, 2);
    ASSERT_EQ(s.rules.size(), 5u);
    EXPECT_EQ(s.rules[0].pattern, "AT+WPEID");
    EXPECT_EQ(s.rules[0].outcome, RuleOutcome::Error);
    EXPECT_EQ(s.rules[0].line, 14);
    EXPECT_EQ(s.rules[1].outcome, RuleOutcome::Silent);
    const CommandRule& ati = s.rules[2];
    EXPECT_EQ(ati.outcome, RuleOutcome::Normal);
    EXPECT_EQ(ati.delay, Millis{1500});
    EXPECT_EQ(ati.splits, (std::vector<std::pair<size_t, Millis>>{{4, Millis{300}}}));
    EXPECT_EQ(ati.nuls, std::vector<size_t>{2});
    EXPECT_EQ(ati.times, 3);
    const CommandRule& rssi = s.rules[3];
    EXPECT_EQ(rssi.outcome, RuleOutcome::Reply);
    ASSERT_EQ(rssi.reply.size(), 2u);
    EXPECT_EQ(rssi.reply[0].bytes, "\r\n-85,3,1,333\r\n");
    EXPECT_EQ(rssi.reply[1].pauseBefore, Millis{250});
    EXPECT_EQ(rssi.reply[1].bytes, "\r\nOK\r\n");
    EXPECT_EQ(s.rules[4].pattern, "ATDT*99#");  // '#' belongs to the pattern
    EXPECT_EQ(s.rules[4].outcome, RuleOutcome::Ok);
}

TEST(ModemsimScenarioParser, ReportsErrorsWithTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } kCases[] = {
        {"speeds 19200,123", "line 1: invalid speed list"},
        {"\nfrobnicate", "line 2: unknown statement \"frobnicate\""},
        {"AT -> explode", "line 1: unknown action \"explode\""},
        {"AT ->", "line 1: a rule needs an action"},
        {" -> error", "a rule needs a command pattern"},
        {"AT -> error silent", "a rule has one of"},
        {"AT -> reply", "expected quoted reply text"},
        {"AT -> reply \"abc", "quoted text is not closed"},
        {"AT -> reply \"\\q\"", "unknown escape"},
        {"AT -> reply \"a\" pause 10", "expected quoted reply text after the pause"},
        {"AT -> delay soon", "invalid duration"},
        {"AT -> split 3", "expected split OFFSET pause MS"},
        {"AT -> split 3 wait 10", "expected split OFFSET pause MS"},
        {"AT -> silent nul 2", "split and nul shape"},
        {"AT -> silent delay 5", "a silent rule has nothing to delay"},
        {"AT -> times 0", "invalid count"},
        {"dial delay satellite 10", "invalid duration"},
        {"dial later", "expected dial delay or dial result"},
        {"dial result NO", "expected quoted result text"},
        {"radio rssi 5", "invalid RSSI"},
        {"radio channel 2000", "invalid channel"},
        {"radio weather sunny", "unknown radio setting"},
        {"guard 10 20", "unexpected \"20\""},
        {"model", "expected a model code"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        Scenario s;
        std::string error;
        EXPECT_FALSE(parseScenario(c.text, s, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ModemsimScenarioParser, PatternsMatchAsTheTableSays) {
    const struct {
        const char* pattern;
        const char* line;
        bool match;
    } kCases[] = {
        {"AT", "AT", true},          {"AT", "at", true},           {"AT", "ATI3", false},
        {"AT*", "ATI3", true},       {"*", "", true},              {"AT+WS46=*", "AT+WS46=7", true},
        {"AT+WS46=*", "AT+WS46?", false}, {"AT+WS46=7", "AT+WS46=77", false}, {"*46*", "AT+WS46?", true},
        {"AT*=*,*", "AT+WPNAM=1,2,3", true}, {"AT+WPNAM?", "AT+WPNAM?", true}, {"a*b*c", "abxbxc", true},
        {"a*b*c", "abxbx", false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(patternMatches(c.pattern, c.line), c.match) << c.pattern << " vs " << c.line;
    }
}

}  // namespace
}  // namespace modemsim

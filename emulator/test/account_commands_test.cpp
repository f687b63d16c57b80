// NAM, NEI and SPNI commands: answers and what they store.
#include <gtest/gtest.h>

#include "modem_harness.h"

namespace modemsim::test {
namespace {

constexpr char kOk[] = "\r\nOK\r\n";
constexpr char kError[] = "\r\nERROR\r\n";

TEST(ModemsimNamCommands, ReadsTheNamSelectedByRegister178) {
    ModemHarness h;
    EXPECT_EQ(h.send("AT+WPNAM?\r"), "\r\n0000000000,0,2\r\n\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WPNAM=5551234567,123,3\r"), kOk);
    EXPECT_EQ(h.send("AT+WS178=2\r"), kOk);
    EXPECT_EQ(h.send("AT+WPNAM?\r"), "\r\n0000000000,0,2\r\n\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WPNAM=5559876543,40000,4\r"), kOk);
    EXPECT_EQ(h.send("AT+WPNAM?\r"), "\r\n5559876543,40000,4\r\n\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WS178=1\r"), kOk);
    EXPECT_EQ(h.send("AT+WPNAM?\r"), "\r\n5551234567,123,3\r\n\r\nOK\r\n");
    const ModemSettings& s = h.modem.settings();
    EXPECT_EQ(s.nams[0], (NamSettings{"5551234567", 123, 3}));
    EXPECT_EQ(s.nams[1], (NamSettings{"5559876543", 40000, 4}));
}

TEST(ModemsimNamCommands, RefusesMalformedWritesAndKeepsTheNam) {
    const char* kInputs[] = {
        "AT+WPNAM=5551234567,123\r",        "AT+WPNAM=5551234567,123,2,1\r", "AT+WPNAM=5551234567,65536,2\r",
        "AT+WPNAM=5551234567,-1,2\r",       "AT+WPNAM=5551234567,1,5\r",     "AT+WPNAM=555123456A,1,2\r",
        "AT+WPNAM=,1,2\r",                  "AT+WPNAM=12345678901234567890,1,2\r", "AT+WPNAM\r",
        "AT+WPNAM=?\r",
    };
    for (const char* input : kInputs) {
        SCOPED_TRACE(input);
        ModemHarness h;
        EXPECT_EQ(h.send(input), kError);
        EXPECT_EQ(h.modem.settings().nams[0], (NamSettings{"0000000000", 0, 2}));
        EXPECT_EQ(h.store.saves, 0);
    }
}

TEST(ModemsimNamCommands, AcceptsAPhoneWrittenInGroups) {
    ModemHarness h;
    EXPECT_EQ(h.send("AT+WPNAM=555-123 4567,1,0\r"), kOk);
    EXPECT_EQ(h.send("AT+WPNAM?\r"), "\r\n555-123 4567,1,0\r\n\r\nOK\r\n");
}

TEST(ModemsimNamCommands, ModelsWithoutCircuitSwitchedServiceHaveNoNams) {
    ModemHarness h(HarnessSetup().model("RV70"));
    EXPECT_EQ(h.send("AT+WPNAM?\r"), kError);
    EXPECT_EQ(h.send("AT+WPNAM=5551234567,1,2\r"), kError);
}

TEST(ModemsimNeiCommands, ReadsTheNeiOfTheAccountInRegister176) {
    ModemHarness h;
    EXPECT_EQ(h.send("AT+WPNEI?\r"), "\r\n0.0.0.0\r\n\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WPNEI=166.150.10.20\ry"),
              "\r\nChange NEI of account 1 to 166.150.10.20 (y/n)?\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WS176=3\r"), kOk);
    EXPECT_EQ(h.send("AT+WPNEI?\r"), "\r\n0.0.0.0\r\n\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WPNEI=10.0.0.254\ry"), "\r\nChange NEI of account 3 to 10.0.0.254 (y/n)?\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WPNEI?\r"), "\r\n10.0.0.254\r\n\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WS176=1\r"), kOk);
    EXPECT_EQ(h.send("AT+WPNEI?\r"), "\r\n166.150.10.20\r\n\r\nOK\r\n");
    EXPECT_EQ(h.modem.settings().neis[0], (NeiAddress{166, 150, 10, 20}));
    EXPECT_EQ(h.modem.settings().neis[2], (NeiAddress{10, 0, 0, 254}));
}

TEST(ModemsimNeiCommands, WritesOnlyAfterTheConfirmingY) {
    const struct {
        const char* name;
        const char* input;
        const char* reply;
        bool written;
    } kCases[] = {
        {"y in the same write", "AT+WPNEI=10.1.2.3\ry", "\r\nChange NEI of account 1 to 10.1.2.3 (y/n)?\r\nOK\r\n", true},
        {"capital Y", "AT+WPNEI=10.1.2.3\rY", "\r\nChange NEI of account 1 to 10.1.2.3 (y/n)?\r\nOK\r\n", true},
        {"CR LF before the y", "AT+WPNEI=10.1.2.3\r\ny", "\r\nChange NEI of account 1 to 10.1.2.3 (y/n)?\r\nOK\r\n",
         true},
        {"n", "AT+WPNEI=10.1.2.3\rn", "\r\nChange NEI of account 1 to 10.1.2.3 (y/n)?\r\nERROR\r\n", false},
        {"next command instead of y", "AT+WPNEI=10.1.2.3\rAT\r",
         "\r\nChange NEI of account 1 to 10.1.2.3 (y/n)?\r\nERROR\r\n\r\nOK\r\n", false},
        {"three parts", "AT+WPNEI=10.1.2\ry", "\r\nERROR\r\n", false},
        {"part above 255", "AT+WPNEI=10.1.2.256\ry", "\r\nERROR\r\n", false},
        {"negative part", "AT+WPNEI=10.-1.2.3\ry", "\r\nERROR\r\n", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ModemHarness h;
        EXPECT_EQ(h.send(c.input), c.reply);
        EXPECT_EQ(h.modem.settings().neis[0], c.written ? (NeiAddress{10, 1, 2, 3}) : (NeiAddress{0, 0, 0, 0}));
        EXPECT_EQ(h.store.saves, c.written ? 1 : 0);
        EXPECT_EQ(h.modem.lineState(), LineState::Command);
    }
}

TEST(ModemsimNeiCommands, AnUnansweredQuestionIsCancelledAfterTenSeconds) {
    ModemHarness h;
    h.send("AT+WPNEI=10.1.2.3\r");
    EXPECT_EQ(h.modem.lineState(), LineState::AwaitingConfirm);
    EXPECT_EQ(h.wait(Millis{9999}), "");
    EXPECT_EQ(h.wait(Millis{1}), kError);
    EXPECT_EQ(h.send("y"), "");  // too late: just noise in command mode
    EXPECT_EQ(h.modem.settings().neis[0], (NeiAddress{0, 0, 0, 0}));
}

TEST(ModemsimSpniCommands, ListBeginsTheReplyWithoutALineBreak) {
    ModemHarness h;
    EXPECT_EQ(h.send("AT+WPSPNI?\r"), kOk);  // no list
    EXPECT_EQ(h.send("AT+WPSPNI=101,202,303,404\r"), kOk);
    EXPECT_EQ(h.send("AT+WPSPNI?\r"), "101,202,303,404\r\n\r\nOK\r\n");
    EXPECT_EQ(h.modem.settings().spni, (std::vector<int>{101, 202, 303, 404}));
    EXPECT_EQ(h.send("AT+WPSPNI=7\r"), kOk);
    EXPECT_EQ(h.send("AT+WPSPNI?\r"), "7\r\n\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WPSPNI=\r"), kOk);
    EXPECT_EQ(h.send("AT+WPSPNI?\r"), kOk);
    EXPECT_TRUE(h.modem.settings().spni.empty());
}

TEST(ModemsimSpniCommands, RefusesMalformedLists) {
    const char* kInputs[] = {"AT+WPSPNI=1,2,3,4,5\r", "AT+WPSPNI=65536\r", "AT+WPSPNI=1,,2\r", "AT+WPSPNI=a\r",
                             "AT+WPSPNI\r"};
    for (const char* input : kInputs) {
        SCOPED_TRACE(input);
        ModemHarness h;
        EXPECT_EQ(h.send(input), kError);
        EXPECT_TRUE(h.modem.settings().spni.empty());
    }
}

TEST(ModemsimSpniCommands, CircuitSwitchedOnlyModelHasNoCdpdAccounts) {
    ModemHarness h(HarnessSetup().model("KT45"));
    EXPECT_EQ(h.send("AT+WPSPNI?\r"), kError);
    EXPECT_EQ(h.send("AT+WPNEI?\r"), kError);
}

}  // namespace
}  // namespace modemsim::test

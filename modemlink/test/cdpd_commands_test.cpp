// The wizard's CDPD sequences: EID, NEI and side preference, with pauses and progress.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "modem_bench.h"
#include "modemlink/cdpd_commands.h"
#include "sequence_helpers.h"
#include "standard_modem.h"

using namespace mltest;

namespace {

std::vector<std::string> openCdpdSteps(int protocol) {
    return {progressAt(45), pause(20),       w("AT\r\n"),       progressAt(50),  w("AT+WS46=4\r\n"),
            pause(20),      progressAt(55),  w("ATE0V1\r\n"),   pause(20),       progressAt(60),
            w("AT+WS45=" + std::to_string(protocol) + "\r\n"),  pause(20),       progressAt(65),
            w("AT+WPEID\r\n"), pause(20),    progressAt(70),    w("AT+WS176?\r\n"), pause(20)};
}

const std::vector<std::string> kCloseCdpd = {pause(20), "close", pause(100)};

TEST(OpenCdpd, StepsProgressAndRecord) {
    ModemBench bench;
    bench.addModem(3, standardModem());
    CdpdCommandGroup group;
    CdpdAccount account;
    EXPECT_EQ(openCdpd(group, account, bench.progress(), "COM3", false, true), 1);
    EXPECT_EQ(bench.sequence(), openedZurazed() + openCdpdSteps(4));
    EXPECT_STREQ(account.eid, "0123456789ABCDE");
    EXPECT_EQ(account.activeAccount, 2);
    EXPECT_TRUE(group.channel.isOpen());
}

TEST(OpenCdpd, OpensAtTheGroupsRate) {
    ModemBench bench;
    bench.addModem(3, standardModem());
    CdpdCommandGroup group;
    setCdpdBaudRate(group, 38400);
    CdpdAccount account;
    EXPECT_EQ(openCdpd(group, account, nullptr, "COM3", false, false), 1);
    EXPECT_EQ(bench.sequence()[3], "setState 38400");
}

TEST(OpenCdpd, FailuresGiveTheirMessageIds) {
    {
        ModemBench bench;
        CdpdCommandGroup group;
        CdpdAccount account;
        EXPECT_EQ(openCdpd(group, account, bench.progress(), "COM3", false, false), 11452);
        EXPECT_EQ(bench.positions(), (std::vector<int>{}));
    }
    {
        ModemBench bench;
        bench.addModem(3, withRules({{"AT+WS46=4\r\n", kError}}));
        CdpdCommandGroup group;
        CdpdAccount account;
        EXPECT_EQ(openCdpd(group, account, bench.progress(), "COM3", false, false), 11455);
        EXPECT_EQ(bench.sequence(), (openedZurazed() + std::vector<std::string>{progressAt(45), pause(20), w("AT\r\n"),
                                                                               progressAt(50), w("AT+WS46=4\r\n")} +
                                        kCloseCdpd));
        EXPECT_FALSE(group.channel.isOpen());
    }
}

TEST(OpenCdpd, IgnoredResultsAndShortEid) {
    ModemBench bench;
    bench.addModem(3, withRules({{"AT\r\n", kError},
                                 {"ATE0V1\r\n", kError},
                                 {"AT+WS45=3\r\n", kError},
                                 {"AT+WPEID\r\n", "\r\nERROR\r\n"},
                                 {"AT+WS176?\r\n", kError}}));
    CdpdCommandGroup group;
    CdpdAccount account;
    EXPECT_EQ(openCdpd(group, account, nullptr, "COM3", false, false), 1);
    EXPECT_STREQ(account.eid, "Invalid");
    // A refused register query reads as 1: the first account.
    EXPECT_EQ(account.activeAccount, 1);
}

TEST(PrepareCdpd, SameStepsWithoutProgressEidOrIndex) {
    ModemBench bench;
    bench.addModem(3, standardModem());
    CdpdCommandGroup group;
    CdpdAccount account;
    EXPECT_EQ(prepareCdpd(group, account, "COM3", false, false), 1);
    EXPECT_EQ(bench.sequence(), (openedZurazed() + std::vector<std::string>{pause(20), w("AT\r\n"), w("AT+WS46=4\r\n"), pause(20),
                                                         w("ATE0V1\r\n"), pause(20), w("AT+WS45=3\r\n"), pause(20)}));
}

TEST(ReadNei, FullSequence) {
    ModemBench bench;
    bench.addModem(3, standardModem());
    CdpdCommandGroup group;
    CdpdAccount account;
    EXPECT_EQ(readNei(group, account, bench.progress(), "COM3", false, true), 1);
    EXPECT_EQ(bench.sequence(), (openedZurazed() + openCdpdSteps(4) +
                                    std::vector<std::string>{progressAt(75), w("AT+WPNEI?\r\n"), pause(20),
                                                             progressAt(80), w("AT+WS174?\r\n"), pause(20),
                                                             progressAt(85), w("ATE1&WE0\r\n"), pause(20)} +
                                    kCloseCdpd));
    const BYTE expected[4] = {166, 129, 10, 20};
    BYTE nei[4];
    ASSERT_EQ(account.getNei(2, nei), 1);
    EXPECT_EQ(std::memcmp(nei, expected, 4), 0);
    ASSERT_EQ(account.getNei(1, nei), 1);
    EXPECT_EQ(nei[0], 0);
    EXPECT_EQ(account.sidePreference, 3);
    EXPECT_FALSE(group.channel.isOpen());
}

TEST(ReadNei, RefusedIndexQueryPutsTheNeiIntoSlotOne) {
    ModemBench bench;
    bench.addModem(3, withRules({{"AT+WS176?\r\n", kError}}));
    CdpdCommandGroup group;
    CdpdAccount account;
    EXPECT_EQ(readNei(group, account, nullptr, "COM3", false, false), 1);
    EXPECT_EQ(account.activeAccount, 1);
    EXPECT_EQ(account.nei[1][0], 166);
}

struct SideCase {
    std::string reply;
    int side;
};

TEST(ReadNei, SidePreferenceOutsideOneToFourBecomesOne) {
    const SideCase cases[] = {{framed("0"), 1}, {framed("7"), 1}, {framed("4"), 4}, {kError, 1}, {framed("-2"), 1}};
    for (const SideCase& c : cases) {
        ModemBench bench;
        bench.addModem(3, withRules({{"AT+WS174?\r\n", c.reply}}));
        CdpdCommandGroup group;
        CdpdAccount account;
        EXPECT_EQ(readNei(group, account, nullptr, "COM3", false, false), 1);
        EXPECT_EQ(account.sidePreference, c.side) << printable(c.reply);
    }
}

struct NeiReplyCase {
    std::string reply;
    std::array<BYTE, 4> slot;   // slot 2 afterwards, starting from 9.9.9.9
};

TEST(ReadNei, AddressParsedFromWhateverArrived) {
    const NeiReplyCase cases[] = {
        {framed("10.1.2.3"), {10, 1, 2, 3}},
        {kError, {9, 9, 9, 9}},
        {"", {0, 0, 0, 0}},   // nothing at all: the empty text is 0.0.0.0
        {framed("10.1.2.255"), {10, 1, 2, 9}},
        {framed("0.1.2.3"), {9, 9, 9, 9}},
    };
    for (const NeiReplyCase& c : cases) {
        ModemBench bench;
        bench.addModem(3, withRules({{"AT+WPNEI?\r\n", c.reply}}));
        CdpdCommandGroup group;
        CdpdAccount account;
        const BYTE start[4] = {9, 9, 9, 9};
        account.setNei(2, start);
        EXPECT_EQ(readNei(group, account, nullptr, "COM3", false, false), 1);
        std::array<BYTE, 4> slot;
        account.getNei(2, slot.data());
        EXPECT_EQ(slot, c.slot) << printable(c.reply);
    }
}

TEST(ReadNei, OpenFailuresPassThrough) {
    ModemBench bench;
    bench.addModem(3, withRules({{"AT+WS46=4\r\n", kError}}));
    CdpdCommandGroup group;
    CdpdAccount account;
    EXPECT_EQ(readNei(group, account, nullptr, "COM3", false, false), 11455);
    EXPECT_EQ(readNei(group, account, nullptr, "COM4", false, false), 11452);
}

TEST(WriteNei, NeiEndsInCrYThenSideStoreAndRegister175) {
    ModemBench bench;
    bench.addModem(3, standardModem());
    CdpdCommandGroup group;
    CdpdAccount account;
    account.activeAccount = 3;
    const BYTE address[4] = {166, 129, 10, 20};
    account.setNei(3, address);
    account.sidePreference = 2;
    EXPECT_EQ(writeNei(group, account, "COM3", false, true), 1);
    EXPECT_EQ(bench.sequence(), (openedZurazed() + std::vector<std::string>{pause(20),           w("AT\r\n"),        w("AT+WS46=4\r\n"),
                                                         pause(20),           w("ATE0V1\r\n"),    pause(20),
                                                         w("AT+WS45=4\r\n"),  pause(20),          w("AT+WPNEI=166.129.10.20\ry"),
                                                         pause(20),           w("AT+WS174=2\r\n"), pause(20),
                                                         w("ATE1&WE0\r\n"),   pause(20),          pause(20),
                                                         w("AT+WS175=0\r\n"), pause(20),          "close"}));
}

TEST(WriteNei, SlotZeroGoesToRegister175AsANumber) {
    ModemBench bench;
    bench.addModem(3, standardModem());
    CdpdCommandGroup group;
    CdpdAccount account;
    account.activeAccount = 1;
    account.nei[0][0] = 0x2c;
    account.nei[0][1] = 0x01;
    EXPECT_EQ(writeNei(group, account, "COM3", false, false), 1);
    std::vector<std::string> writes = bench.writes();
    EXPECT_EQ(writes[writes.size() - 1], "AT+WS175=300\r\n");
    EXPECT_EQ(writes[4], "AT+WPNEI=0.0.0.0\ry");
}

// Without a valid account index nothing is known about the modem's current NEI: no NEI write.
TEST(WriteNei, NoNeiWriteWithoutAValidAccountIndex) {
    ModemBench bench;
    bench.addModem(3, standardModem());
    CdpdCommandGroup group;
    CdpdAccount account;
    EXPECT_EQ(writeNei(group, account, "COM3", false, false), 1);
    for (const std::string& written : bench.writes()) EXPECT_EQ(written.rfind("AT+WPNEI=", 0), std::string::npos);
}

TEST(WriteNei, OpenFailuresPassThrough) {
    ModemBench bench;
    bench.addModem(3, withRules({{"AT+WS46=4\r\n", kError}}));
    CdpdCommandGroup group;
    CdpdAccount account;
    EXPECT_EQ(writeNei(group, account, "COM3", false, false), 11455);
    EXPECT_FALSE(group.channel.isOpen());
    EXPECT_EQ(writeNei(group, account, "COM9", false, false), 11452);
}

}  // namespace

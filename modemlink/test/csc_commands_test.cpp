// Circuit-switched sequences: exact bytes, pauses where they belong, progress and parsed records.
#include <gtest/gtest.h>

#include "modem_bench.h"
#include "modemlink/csc_commands.h"
#include "modemlink/register_commands.h"
#include "sequence_helpers.h"
#include "standard_modem.h"

using namespace mltest;

namespace {

const std::string kEsc = "\xC0+++\xC0";

// A bench with a modem on COM3 and a channel of the build opened on it; the timeline starts after
// the open.
struct OpenBench {
    OpenBench(ChannelBuild build, std::vector<ModemRule> rules, ModemBench::Handler custom = nullptr)
        : channel(build) {
        port = bench.addModem(3, std::move(rules), std::move(custom));
        EXPECT_EQ(channel.open("COM3", false, 19200), 1);
        skip = bench.sequence().size();
    }
    std::vector<std::string> sequence() {
        std::vector<std::string> all = bench.sequence();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(skip), all.end());
    }
    ModemBench bench;
    std::shared_ptr<zv::FakeCommPort> port;
    MdmAtCmd channel;
    size_t skip = 0;
};

TEST(RegisterCommands, TextsAndResults) {
    OpenBench b(ChannelBuild::Zurazed, withRules({{"AT+WS176?\r\n", kError}}));
    EXPECT_EQ(setCdpdMode(b.channel), 1);
    EXPECT_EQ(setCscMode(b.channel), 1);
    EXPECT_EQ(setWirelineMode(b.channel), 1);
    EXPECT_EQ(queryRegister(b.channel, 174), 3);
    // A refused query reads as 1.
    EXPECT_EQ(queryRegister(b.channel, 176), 1);
    sendEscape(b.channel, 2000);
    EXPECT_EQ(b.sequence(), (std::vector<std::string>{w("AT+WS46=4\r\n"), w("AT+WS46=7\r\n"), w("AT+WS46=1\r\n"),
                                                      w("AT+WS174?\r\n"), w("AT+WS176?\r\n"), w(kEsc)}));
}

TEST(RegisterCommands, EscapeWaitsItsWholeTimeoutWhenNothingAnswers) {
    OpenBench b(ChannelBuild::Toolkit, {});
    b.bench.clock().clearSleeps();
    sendEscape(b.channel, 3000);
    EXPECT_EQ(b.bench.clock().sleeps(), std::vector<uint64_t>(12, 250));
    EXPECT_EQ(b.port->writes(), (std::vector<std::string>{kEsc}));
}

TEST(CscOpen, OpensAt19200InCdpdModeThenPauses) {
    ModemBench bench;
    bench.addModem(3, standardModem());
    MdmAtCmd channel(ChannelBuild::Zurazed);
    EXPECT_EQ(cscOpen(channel, "COM3", false), 1);
    EXPECT_EQ(bench.sequence(), (openedZurazed() + std::vector<std::string>{w("AT+WS46=4\r\n"), pause(75)}));
    EXPECT_TRUE(channel.isOpen());
    EXPECT_EQ(cscClose(channel), 1);
    EXPECT_FALSE(channel.isOpen());
}

TEST(CscOpen, RefusedModeLeavesThePortOpenForTheCaller) {
    ModemBench bench;
    auto port = bench.addModem(3, withRules({{"AT+WS46=4\r\n", kError}}));
    MdmAtCmd channel(ChannelBuild::Zurazed);
    EXPECT_EQ(cscOpen(channel, "COM3", false), 0);
    EXPECT_TRUE(channel.isOpen());
    EXPECT_FALSE(port->closed());
    EXPECT_EQ(bench.sequence().back(), w("AT+WS46=4\r\n"));
}

TEST(CscOpen, AbsentPortFails) {
    ModemBench bench;
    MdmAtCmd channel(ChannelBuild::Zurazed);
    EXPECT_EQ(cscOpen(channel, "COM3", false), 0);
}

const std::vector<std::string> kWizardEsn = {w("AT\r\n"),        pause(75), w("AT+WS46=7\r\n"), pause(75),
                                             w("ATE0V1\r\n"),    pause(75), w("AT+WVESN\r\n"),  pause(75)};
const std::vector<std::string> kOtherEsn = {w("AT+WS46=7\r\n"), pause(75), w("ATE0V1\r\n"), pause(75),
                                            w("AT+WVESN\r\n"), pause(75)};

TEST(ReadEsn, WizardSendsAtFirstOthersDoNot) {
    const std::pair<ChannelBuild, std::vector<std::string>> cases[] = {
        {ChannelBuild::Zurazed, kWizardEsn}, {ChannelBuild::Toolkit, kOtherEsn}, {ChannelBuild::Vedazad32, kOtherEsn}};
    for (const auto& [build, expected] : cases) {
        OpenBench b(build, standardModem());
        NamRecord record;
        EXPECT_EQ(readEsn(b.channel, record), 1);
        EXPECT_EQ(b.sequence(), expected);
        EXPECT_STREQ(record.esn, "8212345A");
        EXPECT_EQ(lastReadEsn(), "8212345A");
    }
}

TEST(ReadEsn, EchoLineSkippedOutsideTheWizard) {
    const std::pair<ChannelBuild, const char*> cases[] = {
        {ChannelBuild::Zurazed, "AT+WVESN"}, {ChannelBuild::Vedazad32, "82ABCDEF"}};
    for (const auto& [build, esn] : cases) {
        OpenBench b(build, withRules({{"AT+WVESN\r\n", "AT+WVESN\r\r\n82ABCDEF\r\n" + kOk}}));
        NamRecord record;
        EXPECT_EQ(readEsn(b.channel, record), 1);
        EXPECT_STREQ(record.esn, esn);
    }
}

TEST(ReadEsn, StopsAtTheFirstFailure) {
    struct Case {
        const char* refused;
        size_t writes;
    };
    const Case cases[] = {{"AT\r\n", 1}, {"AT+WS46=7\r\n", 2}, {"ATE0V1\r\n", 3}, {"AT+WVESN\r\n", 4}};
    for (const Case& c : cases) {
        OpenBench b(ChannelBuild::Zurazed, withRules({{c.refused, kError}}));
        NamRecord record;
        record.setEsn("old");
        EXPECT_EQ(readEsn(b.channel, record), 0) << c.refused;
        EXPECT_EQ(b.port->writes().size(), c.writes) << c.refused;
        EXPECT_STREQ(record.esn, "old");
        EXPECT_TRUE(b.channel.isOpen());
    }
}

TEST(ReadNam, EsnThenNamOneWithProgress90And95) {
    OpenBench b(ChannelBuild::Zurazed, withRules({{"AT+WPNAM?\r\n", framed("555-123-4567,4321,3")}}));
    NamRecord record;
    EXPECT_EQ(readNam(b.channel, record, b.bench.progress()), 1);
    EXPECT_EQ(b.sequence(), (kWizardEsn + std::vector<std::string>{progressAt(90), w("AT+WPNAM?\r\n"), progressAt(95),
                                                                   pause(75)}));
    EXPECT_STREQ(record.phone(1), "5551234567");
    EXPECT_EQ(record.systemId(1), 4321);
    EXPECT_EQ(record.side(1), 3);
    EXPECT_STREQ(record.esn, "8212345A");
}

TEST(ReadNam, WizardKeepsASystemIdBelowOneAndMissingFieldsUnchanged) {
    OpenBench b(ChannelBuild::Zurazed, withRules({{"AT+WPNAM?\r\n", framed("5551234567,0")}}));
    NamRecord record;
    record.setSide(1, 4);
    EXPECT_EQ(readNam(b.channel, record, nullptr), 1);
    EXPECT_EQ(record.systemId(1), 0);
    EXPECT_EQ(record.side(1), 0);   // the final "OK" stands where the side would be
}

TEST(ReadNam, FailedNamCommandGivesZeroAfterProgress90) {
    OpenBench b(ChannelBuild::Zurazed, withRules({{"AT+WPNAM?\r\n", kError}}));
    NamRecord record;
    EXPECT_EQ(readNam(b.channel, record, b.bench.progress()), 0);
    EXPECT_EQ(b.bench.positions(), (std::vector<int>{90}));
}

TEST(WriteNam, PrepareThenNamOneThenPause150) {
    OpenBench b(ChannelBuild::Zurazed, standardModem());
    NamRecord record;
    record.setPhone(1, "5551234567");
    record.setSystemId(1, 123);
    record.setSide(1, 2);
    EXPECT_EQ(writeNam(b.channel, record), 1);
    EXPECT_EQ(b.sequence(),
              (std::vector<std::string>{pause(75), w("AT\r\n"), pause(75), w("AT+WS46=7\r\n"), pause(75),
                                        w("ATE0V1\r\n"), pause(75), w("AT+WPNAM=5551234567,123,2\r\n"), pause(150)}));
}

TEST(WriteNam, RefusedWriteGivesZero) {
    OpenBench b(ChannelBuild::Zurazed, withRules({{"AT+WPNAM=*", kError}}));
    NamRecord record;
    record.setPhone(1, "1");
    EXPECT_EQ(writeNam(b.channel, record), 0);
    EXPECT_EQ(b.sequence().back(), w("AT+WPNAM=1,0,0\r\n"));
}

// A modem whose "AT+WPNAM?" answers for the NAM selected with register 178.
ModemBench::Handler namSelector(const std::string& nam1, const std::string& nam2, bool refuseNam2 = false) {
    auto selected = std::make_shared<int>(1);
    return [=](zv::FakeCommPort& p, const std::string& written) {
        if (written == "AT+WS178=1\r\n" || written == "AT+WS178=2\r\n") {
            int nam = written[9] - '0';
            if (nam == 2 && refuseNam2) {
                p.queueRead(kError);
                return true;
            }
            *selected = nam;
            p.queueRead(kOk);
            return true;
        }
        if (written == "AT+WPNAM?\r\n") {
            p.queueRead(framed(*selected == 1 ? nam1 : nam2));
            return true;
        }
        return false;
    };
}

TEST(ReadNams, BothNamsAndTheActiveOne) {
    OpenBench b(ChannelBuild::Toolkit, withRules({{"AT+WS178?\r\n", framed("2")}}),
                namSelector("555 123 4567,123,2", "5559876543,0,1"));
    NamRecord record;
    EXPECT_EQ(readNams(b.channel, record, b.bench.progress()), 1);
    EXPECT_EQ(b.sequence(), (kOtherEsn + std::vector<std::string>{progressAt(35), w("AT+WS178?\r\n"), pause(100),
                                                                  w("AT+WS178=1\r\n"), w("AT+WPNAM?\r\n"), pause(75),
                                                                  w("AT+WS178=2\r\n"), w("AT+WPNAM?\r\n"), pause(75),
                                                                  progressAt(40), w("AT+WS178=2\r\n"), progressAt(50)}));
    EXPECT_EQ(record.activeNam, 2);
    EXPECT_STREQ(record.phone(1), "5551234567");
    EXPECT_EQ(record.systemId(1), 123);
    EXPECT_EQ(record.side(1), 2);
    EXPECT_STREQ(record.phone(2), "5559876543");
    EXPECT_EQ(record.systemId(2), 1);   // the Toolkit keeps a system ID of at least 1
    EXPECT_EQ(record.side(2), 1);
}

TEST(ReadNams, RefusedSelectionSkipsThatNam) {
    OpenBench b(ChannelBuild::Toolkit, standardModem(), namSelector("5551234567,123,2", "5559876543,9,1", true));
    NamRecord record;
    record.setPhone(2, "untouched");
    EXPECT_EQ(readNams(b.channel, record, nullptr), 1);
    EXPECT_STREQ(record.phone(2), "untouched");
    std::vector<std::string> s = b.sequence();
    std::vector<std::string> tail(s.end() - 4, s.end());
    EXPECT_EQ(tail, (std::vector<std::string>{w("AT+WPNAM?\r\n"), pause(75), w("AT+WS178=2\r\n"), w("AT+WS178=1\r\n")}));
}

TEST(ReadNams, FailedNamReadGivesZero) {
    OpenBench b(ChannelBuild::Toolkit, withRules({{"AT+WPNAM?\r\n", kError}}));
    NamRecord record;
    EXPECT_EQ(readNams(b.channel, record, b.bench.progress()), 0);
    EXPECT_EQ(b.bench.positions(), (std::vector<int>{35}));
}

TEST(WriteNams, BothNamsThenTheActiveOneAgain) {
    OpenBench b(ChannelBuild::Toolkit, standardModem());
    NamRecord record;
    record.setPhone(1, "5551234567");
    record.setSystemId(1, 123);
    record.setSide(1, 2);
    record.setPhone(2, "5559876543");
    record.setSystemId(2, 456);
    record.setSide(2, 4);
    record.activeNam = 2;
    EXPECT_EQ(writeNams(b.channel, record, b.bench.progress()), 1);
    EXPECT_EQ(b.sequence(),
              (std::vector<std::string>{w("AT+WS46=7\r\n"), pause(75), w("ATE0V1\r\n"), pause(75), progressAt(70),
                                        w("AT+WS178=1\r\n"), w("AT+WPNAM=5551234567,123,2\r\n"), pause(75),
                                        w("AT+WS178=2\r\n"), w("AT+WPNAM=5559876543,456,4\r\n"), pause(75),
                                        progressAt(85), w("AT+WS178=2\r\n"), pause(75), progressAt(95)}));
}

TEST(WriteNams, RefusedNamWriteIsIgnoredRefusedReselectionFails) {
    {
        OpenBench b(ChannelBuild::Vedazad32, withRules({{"AT+WPNAM=*", kError}}));
        NamRecord record;
        record.activeNam = 1;
        EXPECT_EQ(writeNams(b.channel, record, nullptr), 1);
    }
    {
        OpenBench b(ChannelBuild::Vedazad32, withRules({{"AT+WS178=1\r\n", kError}}));
        NamRecord record;
        record.activeNam = 1;
        EXPECT_EQ(writeNams(b.channel, record, b.bench.progress()), 0);
        // NAM 1 was skipped: no write for it.
        std::vector<std::string> writes = b.port->writes();
        EXPECT_EQ(std::count(writes.begin(), writes.end(), "AT+WPNAM=,0,0\r\n"), 1);
        EXPECT_EQ(b.bench.positions(), (std::vector<int>{70, 85}));
    }
}

TEST(ReadNamText, ThreeTextsOrNothing) {
    {
        OpenBench b(ChannelBuild::Vedazad32, standardModem());
        std::string phone, sid, side;
        EXPECT_EQ(readNamText(b.channel, phone, sid, side), 1);
        EXPECT_EQ(b.sequence(), (std::vector<std::string>{w("ATE0V1\r\n"), pause(75), w("AT+WPNAM?\r\n"), pause(75)}));
        EXPECT_EQ(phone, "5551234567");
        EXPECT_EQ(sid, "123");
        EXPECT_EQ(side, "2");
    }
    {
        OpenBench b(ChannelBuild::Vedazad32, withRules({{"AT+WPNAM?\r\n", "\r\n5551234567,12\r\n"}}));
        std::string phone = "old", sid = "old", side = "old";
        // Without the final OK the command runs out of time and fails.
        EXPECT_EQ(readNamText(b.channel, phone, sid, side), 0);
        EXPECT_EQ(phone, "old");
    }
    {
        OpenBench b(ChannelBuild::Vedazad32, withRules({{"AT+WPNAM?\r\n", "\r\n5551234567\r\nOK"}}));
        std::string phone = "old", sid = "old", side = "old";
        // "OK" is the second field; the third is missing.
        EXPECT_EQ(readNamText(b.channel, phone, sid, side), 0);
        EXPECT_EQ(sid, "old");
    }
}

TEST(ReadRssi, FourNumbersThenPause) {
    OpenBench b(ChannelBuild::Vedazad32, standardModem());
    int signal = 0, state = 0, service = 0, channel = 0;
    EXPECT_EQ(readRssi(b.channel, signal, state, service, channel), 1);
    EXPECT_EQ(b.sequence(), (std::vector<std::string>{w("AT+WPRSSI\r\n"), pause(75)}));
    EXPECT_EQ(signal, -85);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(service, 1);
    EXPECT_EQ(channel, 333);
}

TEST(ReadRssi, MissingFieldsKeepTheirValuesAndFailureLeavesAll) {
    {
        OpenBench b(ChannelBuild::Zurazed, withRules({{"AT+WPRSSI\r\n", "\r\n-90,1\r\nOK"}}));
        int signal = 5, state = 5, service = 5, channel = 5;
        EXPECT_EQ(readRssi(b.channel, signal, state, service, channel), 1);
        EXPECT_EQ(signal, -90);
        EXPECT_EQ(state, 1);
        EXPECT_EQ(service, 0);   // "OK"
        EXPECT_EQ(channel, 5);
    }
    {
        OpenBench b(ChannelBuild::Zurazed, withRules({{"AT+WPRSSI\r\n", kError}}));
        int signal = 5, state = 5, service = 5, channel = 5;
        EXPECT_EQ(readRssi(b.channel, signal, state, service, channel), 0);
        EXPECT_EQ(b.sequence(), (std::vector<std::string>{w("AT+WPRSSI\r\n")}));
        EXPECT_EQ(signal, 5);
    }
}

struct DialCase {
    const char* name;
    std::vector<std::string> chunks;   // what arrives after the dial command, one chunk per read
    bool result;
    int reads;
};

TEST(DialNumber, ResultAndAlwaysHangsUp) {
    const DialCase cases[] = {
        {"nothing within 8 s", {}, true, 33},
        {"fewer than 16 bytes", {"\r\nNO CARRIER\r\n"}, true, 33},
        {"CONNECT", {"CONNECT 9600\r\n\r\nxx"}, true, 1},
        {"connect in lower case", {"connect 9600", "\r\nxxxx"}, true, 2},
        {"CR LF before CONNECT", {"\r\nCONNECT 9600\r\n"}, false, 1},
        {"BUSY and more", {"\r\nBUSY\r\n", "\r\nNO CARRIER\r\n"}, false, 2},
    };
    for (const DialCase& c : cases) {
        std::vector<std::string> chunks = c.chunks;
        OpenBench b(ChannelBuild::Zurazed, {}, [chunks](zv::FakeCommPort& p, const std::string& written) {
            if (written.rfind("ATDT", 0) == 0)
                for (const std::string& chunk : chunks) p.queueRead(chunk);
            return true;
        });
        int readsBefore = b.port->readCount();
        EXPECT_EQ(dialNumber(b.channel, "5551234567"), c.result) << c.name;
        EXPECT_EQ(b.port->writes(), (std::vector<std::string>{"ATDT5551234567\r", "+++ATH0\r\n"})) << c.name;
        EXPECT_EQ(b.port->readCount() - readsBefore, c.reads) << c.name;
    }
}

TEST(DialNumber, FailedWriteGivesFalseWithoutHangingUp) {
    OpenBench b(ChannelBuild::Zurazed, {});
    b.port->shortWrite = 1;
    EXPECT_FALSE(dialNumber(b.channel, "5551234567"));
    EXPECT_EQ(b.port->writes().size(), 1u);
}

}  // namespace

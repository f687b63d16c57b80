// Modem detection: model check, one port, and the search over COM1 to COM19.
#include <gtest/gtest.h>

#include "modem_bench.h"
#include "modemlink/modem_detection.h"
#include "sequence_helpers.h"
#include "standard_modem.h"

using namespace mltest;

namespace {

const std::string kEsc = "\xC0+++\xC0";

struct IdentifyCase {
    std::string reply;
    MODEM_TYPE type;
    int result;
};

TEST(IdentifyModel, ModelLineAgainstTheExpectedText) {
    const IdentifyCase cases[] = {
        {framed("Diduvav Ura. RV60"), MODEM_RV60, 1},
        {framed("Diduvav Ura. RV60 Rev 3.02"), MODEM_RV60, 1},
        {framed("Diduvav Ura. RV60"), MODEM_RV80, 0},
        {framed("Diduvav Ura. KT50"), MODEM_KT45, 1},
        {framed("Diduvav Ura. KT50"), MODEM_KT50, 1},
        {framed("Diduvav Ura. KT50"), MODEM_KT40, 0},
        {framed("Diduvav Ura. Rovederir 50"), MODEM_ZC40, 1},
        {framed("Diduvav Ura. Rovederir"), MODEM_ZC50, 1},
        {framed("diduvav ura. rv60"), MODEM_RV60, 0},          // case-sensitive
        {framed("Diduvav Ura. RV6"), MODEM_RV60, 0},
        {"ATI3\r\r\nDiduvav Ura. RV70\r\n\r\nOK\r\n", MODEM_RV70, 1},   // echo skipped
        {kOk, MODEM_RV60, 0},                                   // the first line is "OK"
        {"", MODEM_RV60, 1},                                    // no line at all
        {"", static_cast<MODEM_TYPE>(0), 1},
        {framed("Diduvav Ura. RV60"), static_cast<MODEM_TYPE>(9), 0},
    };
    for (const IdentifyCase& c : cases) {
        ModemBench bench;
        bench.addModem(3, {{"ATI3\r\n", c.reply}});
        MdmAtCmd channel(ChannelBuild::Zurazed);
        ASSERT_EQ(channel.open("COM3", false, 19200), 1);
        EXPECT_EQ(identifyModel(channel, c.type), c.result) << printable(c.reply) << " type " << c.type;
        EXPECT_EQ(bench.writes().back(), "ATI3\r\n");
    }
}

TEST(IdentifyModel, WaitsAtMostFiveSeconds) {
    ModemBench bench;
    bench.addPort(3);
    MdmAtCmd channel(ChannelBuild::Zurazed);
    ASSERT_EQ(channel.open("COM3", false, 19200), 1);
    bench.clock().clearSleeps();
    EXPECT_EQ(identifyModel(channel, MODEM_RV60), 1);
    EXPECT_EQ(bench.clock().sleeps().size(), 20u);
}

// checkModemOnPort's run against a modem answering at 19200.
TEST(CheckModemOnPort, FoundAt19200) {
    ModemBench bench;
    bench.addModem(3, standardModem());
    CdpdCommandGroup group;
    DWORD baud = 0;
    BYTE ppp = 7;
    EXPECT_EQ(checkModemOnPort(group, bench.progress(), bench.status(), "COM3", MODEM_RV60, baud, ppp, false), 1);
    EXPECT_EQ(bench.sequence(), (std::vector<std::string>{"status  Opening COM3...", progressAt(1)} + openedZurazed() +
                  std::vector<std::string>{w(kEsc), progressAt(5), "status  Checking com port for modem...",
                                           w("AT\r\n"), "status  Communicating with modem...", progressAt(15),
                                           w("AT+WS46=4\r\n"), pause(20), w("AT+WS45=4\r\n"), progressAt(20),
                                           pause(20), progressAt(25), w("ATI3\r\n"), "status  Modem found.",
                                           progressAt(30), "close"}));
    EXPECT_EQ(bench.statusIds(), (std::vector<int>{11497, 11505, 11499, 11502}));
    EXPECT_EQ(baud, 0u);   // not switched: left alone
    EXPECT_EQ(ppp, 1);
    EXPECT_EQ(group.baudRate, 19200u);
    EXPECT_FALSE(group.channel.isOpen());
}

TEST(CheckModemOnPort, AnsweringOnlyAt38400EndsAt19200) {
    ModemBench bench;
    auto port = bench.addModem(3, standardModem(), [](zv::FakeCommPort& p, const std::string& written) {
        if (p.dcb().BaudRate == 38400 || written == "ATI3\r\n") return false;
        return true;   // at any other speed the modem hears garbage and says nothing
    });
    CdpdCommandGroup group;
    DWORD baud = 0;
    BYTE ppp = 0;
    EXPECT_EQ(checkModemOnPort(group, bench.progress(), bench.status(), "COM3", MODEM_RV60, baud, ppp, false), 1);
    EXPECT_EQ(bench.sequence(), (std::vector<std::string>{"status  Opening COM3...", progressAt(1)} + openedZurazed() +
                  std::vector<std::string>{w(kEsc),
                                           progressAt(5),
                                           "status  Checking com port for modem...",
                                           w("AT\r\n"),
                                           "setState 9600",
                                           w(kEsc),
                                           progressAt(10),
                                           w("AT\r\n"),
                                           "setState 38400",
                                           w(kEsc),
                                           progressAt(40),
                                           w("AT\r\n"),
                                           "status  Communicating with modem...",
                                           progressAt(15),
                                           w("AT+WS46=4\r\n"),
                                           pause(20),
                                           w("AT+WS45=4\r\n"),
                                           progressAt(20),
                                           pause(20),
                                           w("AT+IPR=19200\r\n"),
                                           "setState 19200",
                                           progressAt(25),
                                           w("ATI3\r\n"),
                                           "status  Modem found.",
                                           progressAt(30),
                                           "close"}));
    EXPECT_EQ(baud, 19200u);
    EXPECT_EQ(group.baudRate, 19200u);
    EXPECT_EQ(port->dcb().BaudRate, 19200u);
}

struct FirstTimeoutCase {
    MODEM_TYPE type;
    size_t firstAtPolls;
};

TEST(CheckModemOnPort, FirstAtWaits15000ForTheRvModelsElse8000) {
    const FirstTimeoutCase cases[] = {{MODEM_RV60, 60}, {MODEM_RV70, 60}, {MODEM_RV80, 60},
                                      {MODEM_KT50, 32}, {MODEM_KT40, 32}, {MODEM_ZC50, 32}};
    for (const FirstTimeoutCase& c : cases) {
        ModemBench bench;
        bench.addPort(3);
        CdpdCommandGroup group;
        DWORD baud = 0;
        BYTE ppp = 0;
        EXPECT_EQ(checkModemOnPort(group, bench.progress(), bench.status(), "COM3", c.type, baud, ppp, false), 11453);
        // Escape 12 steps, first AT, escape 12, AT 20, escape 12, AT 20.
        std::vector<uint64_t> sleeps = bench.clock().sleeps();
        size_t polls = static_cast<size_t>(std::count(sleeps.begin(), sleeps.end(), 250u));
        EXPECT_EQ(polls, 12 + c.firstAtPolls + 12 + 20 + 12 + 20) << c.type;
        EXPECT_EQ(bench.statusTexts().back(), " Unable to communicate with modem.");
        EXPECT_EQ(bench.positions(), (std::vector<int>{1, 5, 10, 40}));
        EXPECT_EQ(bench.sequence().back(), "close");
        // The last rate tried stays in the group.
        EXPECT_EQ(group.baudRate, 38400u);
    }
}

TEST(CheckModemOnPort, Failures) {
    {
        ModemBench bench;
        CdpdCommandGroup group;
        DWORD baud = 0;
        BYTE ppp = 0;
        EXPECT_EQ(checkModemOnPort(group, bench.progress(), bench.status(), "COM3", MODEM_RV60, baud, ppp, false),
                  11452);
        EXPECT_EQ(bench.statusTexts(), (std::vector<std::string>{" Opening COM3..."}));
        EXPECT_EQ(bench.positions(), (std::vector<int>{1}));
    }
    {
        ModemBench bench;
        bench.addModem(3, withRules({{"AT+WS46=4\r\n", kError}}));
        CdpdCommandGroup group;
        DWORD baud = 0;
        BYTE ppp = 5;
        EXPECT_EQ(checkModemOnPort(group, bench.progress(), bench.status(), "COM3", MODEM_RV60, baud, ppp, false),
                  11455);
        EXPECT_EQ(ppp, 5);
        EXPECT_EQ(bench.sequence().back(), "close");
    }
    {
        ModemBench bench;
        bench.addModem(3, standardModem("Diduvav Ura. KT50"));
        CdpdCommandGroup group;
        DWORD baud = 0;
        BYTE ppp = 0;
        EXPECT_EQ(checkModemOnPort(group, bench.progress(), bench.status(), "COM3", MODEM_RV60, baud, ppp, false),
                  11454);
        EXPECT_EQ(bench.statusTexts().back(), " The specified device is not connected to COM3.");
        EXPECT_EQ(bench.positions().back(), 25);
        EXPECT_EQ(bench.sequence().back(), "close");
    }
    {
        ModemBench bench;
        bench.addModem(3, withRules({{"AT+WS45=4\r\n", kError}}));
        CdpdCommandGroup group;
        DWORD baud = 0;
        BYTE ppp = 1;
        EXPECT_EQ(checkModemOnPort(group, nullptr, nullptr, "COM3", MODEM_RV60, baud, ppp, false), 1);
        EXPECT_EQ(ppp, 0);
    }
}

TEST(CheckModemOnPort, Kt45IsOnlyIdentified) {
    {
        ModemBench bench;
        bench.addModem(3, standardModem("Diduvav Ura. KT50"));
        CdpdCommandGroup group;
        DWORD baud = 0;
        BYTE ppp = 7;
        EXPECT_EQ(checkModemOnPort(group, bench.progress(), bench.status(), "COM3", MODEM_KT45, baud, ppp, false), 1);
        EXPECT_EQ(ppp, 7);
        for (const std::string& written : bench.writes()) EXPECT_EQ(written.rfind("AT+WS", 0), std::string::npos);
        EXPECT_EQ(bench.writes().back(), "ATI3\r\n");
        EXPECT_EQ(bench.positions(), (std::vector<int>{1, 5}));
        EXPECT_EQ(bench.statusTexts().back(), " Communicating with modem...");
    }
    {
        ModemBench bench;
        bench.addModem(3, standardModem("Diduvav Ura. RV60"));
        CdpdCommandGroup group;
        DWORD baud = 0;
        BYTE ppp = 7;
        EXPECT_EQ(checkModemOnPort(group, bench.progress(), bench.status(), "COM3", MODEM_KT45, baud, ppp, false),
                  11454);
        EXPECT_EQ(bench.positions(), (std::vector<int>{1, 5, 70}));
        EXPECT_EQ(bench.statusTexts().back(), " The specified device is not connected to COM3.");
    }
}

TEST(AutoDetectModem, SilentCom1AbsentCom2ModemOnCom3) {
    ModemBench bench;
    bench.addPort(1);   // a device that never answers
    bench.addModem(3, standardModem());
    CdpdCommandGroup group;
    char port[6] = "xxxxx";
    DWORD baud = 0;
    BYTE ppp = 0;
    EXPECT_EQ(autoDetectModem(group, bench.progress(), bench.status(), port, sizeof port, MODEM_RV60, baud, ppp), 1);
    EXPECT_STREQ(port, "COM3");
    EXPECT_EQ(ppp, 1);
    EXPECT_EQ(baud, 0u);
    EXPECT_EQ(bench.statusTexts(),
              (std::vector<std::string>{" Opening COM1...", " Checking com port for modem...", " Opening COM2...",
                                        " Opening COM3...", " Checking com port for modem...",
                                        " Communicating with modem..."}));
    EXPECT_EQ(bench.statusIds(), (std::vector<int>{11497, 11505, 11497, 11497, 11505, 11499}));
    EXPECT_EQ(bench.positions(), (std::vector<int>{1, 6, 11, 16, 19, 22, 25}));
}

TEST(AutoDetectModem, Com1CostsThirtyFourSecondsOfPolling) {
    ModemBench bench;
    bench.addPort(1);
    bench.addModem(3, standardModem());
    CdpdCommandGroup group;
    char port[6] = {};
    DWORD baud = 0;
    BYTE ppp = 0;
    EXPECT_EQ(autoDetectModem(group, nullptr, nullptr, port, sizeof port, MODEM_RV60, baud, ppp), 1);
    // Sum the sleeps between opening COM1 and opening COM2.
    uint64_t com1 = 0;
    bool inCom1 = false;
    for (const std::string& entry : bench.timeline()) {
        if (entry == "open COM1") inCom1 = true;
        else if (entry == "open COM2") break;
        else if (inCom1 && entry.rfind("sleep ", 0) == 0) com1 += std::stoull(entry.substr(6));
    }
    EXPECT_EQ(com1, 200u + 34000u);
    // The rates tried on COM1, then COM3 opened at 19200 again.
    std::vector<std::string> states;
    for (const std::string& entry : bench.timeline())
        if (entry.rfind("setState", 0) == 0 || entry.rfind("open", 0) == 0) states.push_back(entry);
    EXPECT_EQ(states, (std::vector<std::string>{"open COM1", "setState 19200", "setState 9600", "setState 38400",
                                                "open COM2", "open COM3", "setState 19200"}));
}

TEST(AutoDetectModem, MatchSequenceOnTheFoundPort) {
    ModemBench bench;
    bench.addModem(1, standardModem());
    CdpdCommandGroup group;
    char port[6] = {};
    DWORD baud = 0;
    BYTE ppp = 0;
    EXPECT_EQ(autoDetectModem(group, bench.progress(), bench.status(), port, sizeof port, MODEM_RV60, baud, ppp), 1);
    EXPECT_EQ(bench.sequence(), (std::vector<std::string>{progressAt(1), "status  Opening COM1...", progressAt(6)} + openedZurazed(1) +
                  std::vector<std::string>{w(kEsc), "status  Checking com port for modem...", w("AT\r\n"),
                                           "status  Communicating with modem...", progressAt(9), w("AT+WS46=4\r\n"),
                                           progressAt(12), pause(20), w("AT+WS45=4\r\n"), w("ATI3\r\n"),
                                           progressAt(15), "close"}));
}

TEST(AutoDetectModem, SpeedSwitchedModemIsFound) {
    ModemBench bench;
    auto switched = std::make_shared<bool>(false);
    bench.addModem(2, standardModem(), [switched](zv::FakeCommPort& p, const std::string& written) {
        if (written == "AT+IPR=19200\r\n") {
            *switched = true;
            p.queueRead(kOk);
            return true;
        }
        DWORD modemRate = *switched ? 19200 : 9600;
        return p.dcb().BaudRate != modemRate;
    });
    CdpdCommandGroup group;
    char port[6] = {};
    DWORD baud = 0;
    BYTE ppp = 0;
    EXPECT_EQ(autoDetectModem(group, nullptr, nullptr, port, sizeof port, MODEM_RV60, baud, ppp), 1);
    EXPECT_STREQ(port, "COM2");
    EXPECT_EQ(baud, 19200u);
    EXPECT_EQ(group.baudRate, 19200u);
    std::vector<std::string> writes = bench.writes();
    auto ipr = std::find(writes.begin(), writes.end(), "AT+IPR=19200\r\n");
    auto mode = std::find(writes.begin(), writes.end(), "AT+WS46=4\r\n");
    EXPECT_LT(ipr - writes.begin(), mode - writes.begin());
}

TEST(AutoDetectModem, WrongModelAndRefusedModeMoveOnToTheNextPort) {
    ModemBench bench;
    bench.addModem(2, standardModem("Diduvav Ura. KT40"));
    bench.addModem(4, withRules({{"AT+WS46=4\r\n", kError}}));
    bench.addModem(6, standardModem());
    CdpdCommandGroup group;
    char port[6] = {};
    DWORD baud = 0;
    BYTE ppp = 0;
    EXPECT_EQ(autoDetectModem(group, bench.progress(), bench.status(), port, sizeof port, MODEM_RV60, baud, ppp), 1);
    EXPECT_STREQ(port, "COM6");
    std::vector<std::string> texts = bench.statusTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), " The specified device is not connected to COM2."), texts.end());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), " Communicating with modem..."), 3);
}

TEST(AutoDetectModem, NothingFound) {
    ModemBench bench;
    bench.addModem(5, standardModem("Diduvav Ura. KT40"));
    CdpdCommandGroup group;
    char port[6] = "COM9";
    DWORD baud = 0;
    BYTE ppp = 0;
    EXPECT_EQ(autoDetectModem(group, bench.progress(), bench.status(), port, sizeof port, MODEM_RV60, baud, ppp),
              11466);
    EXPECT_STREQ(port, "");
    EXPECT_EQ(bench.statusTexts().back(), " The specified device is not connected to any com port.");
    EXPECT_EQ(bench.statusIds().back(), 11501);
    EXPECT_EQ(bench.positions().back(), 100);
    std::vector<std::string> opened;
    for (const std::string& entry : bench.timeline())
        if (entry.rfind("open ", 0) == 0) opened.push_back(entry);
    ASSERT_EQ(opened.size(), 19u);
    EXPECT_EQ(opened.front(), "open COM1");
    EXPECT_EQ(opened.back(), "open COM19");
}

TEST(AutoDetectModem, Kt45FoundSaysModemFound) {
    ModemBench bench;
    bench.addModem(4, standardModem("Diduvav Ura. KT50"));
    CdpdCommandGroup group;
    char port[6] = {};
    DWORD baud = 0;
    BYTE ppp = 9;
    EXPECT_EQ(autoDetectModem(group, bench.progress(), bench.status(), port, sizeof port, MODEM_KT45, baud, ppp), 1);
    EXPECT_STREQ(port, "COM4");
    EXPECT_EQ(ppp, 9);
    std::vector<std::string> s = bench.sequence();
    EXPECT_EQ(std::vector<std::string>(s.end() - 3, s.end()),
              (std::vector<std::string>{w("ATI3\r\n"), "close", "status  Modem found."}));
    for (const std::string& written : bench.writes()) EXPECT_EQ(written.rfind("AT+WS", 0), std::string::npos);
}

TEST(AutoDetectModem, SmallPortBufferIsNeverOverrun) {
    ModemBench bench;
    bench.addModem(12, standardModem());
    CdpdCommandGroup group;
    char buffer[8] = "#######";
    DWORD baud = 0;
    BYTE ppp = 0;
    EXPECT_EQ(autoDetectModem(group, nullptr, nullptr, buffer, 4, MODEM_RV60, baud, ppp), 1);
    EXPECT_STREQ(buffer, "COM");
    EXPECT_EQ(buffer[4], '#');
}

}  // namespace

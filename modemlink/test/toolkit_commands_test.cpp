// The Toolkit's and the CSC monitor's opening sequences and the SPNI commands.
#include <gtest/gtest.h>

#include "modem_bench.h"
#include "modemlink/open_commands.h"
#include "modemlink/spni_commands.h"
#include "sequence_helpers.h"
#include "standard_modem.h"

using namespace mltest;

namespace {

const std::string kEsc = "\xC0+++\xC0";

TEST(MonitorOpen, EscapeThenAtWhoseResultIsReturned) {
    {
        ModemBench bench;
        bench.addModem(3, standardModem());
        MdmAtCmd channel(ChannelBuild::Vedazad32);
        EXPECT_EQ(monitorOpen(channel, "COM3", false, 9600), 1);
        EXPECT_EQ(bench.sequence(), (openedPlain(3, 9600) + std::vector<std::string>{w(kEsc), w("AT\r\n")}));
        // The escape waits 2000 ms (8 steps) without an answer.
        std::vector<uint64_t> sleeps = bench.clock().sleeps();
        EXPECT_EQ(sleeps.size(), 9u);
    }
    {
        ModemBench bench;
        bench.addModem(3, withRules({{"AT\r\n", kError}}));
        MdmAtCmd channel(ChannelBuild::Vedazad32);
        EXPECT_EQ(monitorOpen(channel, "COM3", false, 19200), 0);
        EXPECT_TRUE(channel.isOpen());
    }
    {
        ModemBench bench;
        MdmAtCmd channel(ChannelBuild::Vedazad32);
        EXPECT_EQ(monitorOpen(channel, "COM3", false, 19200), 0);
        EXPECT_EQ(bench.sequence(), (std::vector<std::string>{"open COM3"}));
    }
}

TEST(ToolkitOpenInit, OpenEscapeAtEchoOffWithPauses) {
    ModemBench bench;
    bench.addModem(3, withRules({{"ATE0V1\r\n", kError}}));
    MdmAtCmd channel(ChannelBuild::Toolkit);
    EXPECT_EQ(toolkitOpenInit(channel, "COM3"), 1);
    EXPECT_EQ(bench.sequence(), (openedPlain() + std::vector<std::string>{w(kEsc), w("AT\r\n"), pause(200),
                                                                        w("ATE0V1\r\n"), pause(200)}));
    // The escape waited 3000 ms: 12 steps.
    std::vector<uint64_t> sleeps = bench.clock().sleeps();
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 250u), 12 + 1 + 1);
}

TEST(ToolkitOpenInit, RefusedAtFails) {
    ModemBench bench;
    bench.addModem(3, withRules({{"AT\r\n", kError}}));
    MdmAtCmd channel(ChannelBuild::Toolkit);
    EXPECT_EQ(toolkitOpenInit(channel, "COM3"), 0);
    EXPECT_EQ(bench.sequence().back(), w("AT\r\n"));
}

struct OpenedToolkit {
    explicit OpenedToolkit(std::vector<ModemRule> rules) : channel(ChannelBuild::Toolkit) {
        bench.addModem(3, std::move(rules));
        EXPECT_EQ(channel.open("COM3", false, 19200), 1);
        skip = bench.sequence().size();
    }
    std::vector<std::string> sequence() {
        std::vector<std::string> all = bench.sequence();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(skip), all.end());
    }
    ModemBench bench;
    MdmAtCmd channel;
    size_t skip = 0;
};

TEST(ReadSpni, ModePowerOffListWithPauses) {
    OpenedToolkit t(standardModem());
    SpniSession session;
    SpniProfile profile;
    uint32_t powerOff = 0;
    EXPECT_EQ(session.readSpni(t.channel, profile, powerOff, t.bench.progress()), 1);
    EXPECT_EQ(t.sequence(), (std::vector<std::string>{pause(200), w("AT+WS46=4\r\n"), w("AT+WS215?\r\n"), pause(200),
                                                      w("ATE0\r\n"), progressAt(15), w("AT+WPSPNI?\r\n"), pause(200),
                                                      pause(200), progressAt(30)}));
    EXPECT_EQ(powerOff, 30u);
    EXPECT_TRUE(session.listRead());
    EXPECT_EQ(profile.present, 1u);
    EXPECT_EQ(profile.spni[0], 1234u);
    EXPECT_EQ(profile.spni[3], 10u);
}

TEST(ReadSpni, ReplyNotBeginningWithADigitLeavesTheProfile) {
    OpenedToolkit t(withRules({{"AT+WPSPNI?\r\n", "\r\n1,2,3,4\r\n\r\nOK\r\n"}}));
    SpniSession session;
    SpniProfile profile;
    profile.spni[0] = 77;
    uint32_t powerOff = 0;
    EXPECT_EQ(session.readSpni(t.channel, profile, powerOff, nullptr), 1);
    EXPECT_FALSE(session.listRead());
    EXPECT_EQ(profile.present, 0u);
    EXPECT_EQ(profile.spni[0], 77u);
}

TEST(ReadSpni, MissingNumbersKeepThePreviousRead) {
    auto second = std::make_shared<bool>(false);
    ModemBench bench;
    bench.addModem(3, standardModem(), [second](zv::FakeCommPort& p, const std::string& written) {
        if (written != "AT+WPSPNI?\r\n") return false;
        p.queueRead(*second ? "55\r\n" : "1,2,3,4\r\nOK\r\n");
        *second = true;
        return true;
    });
    MdmAtCmd channel(ChannelBuild::Toolkit);
    ASSERT_EQ(channel.open("COM3", false, 19200), 1);
    SpniSession session;
    SpniProfile profile;
    uint32_t powerOff = 0;
    ASSERT_EQ(session.readSpni(channel, profile, powerOff, nullptr), 1);
    SpniProfile again;
    ASSERT_EQ(session.readSpni(channel, again, powerOff, nullptr), 1);
    EXPECT_EQ(again.present, 1u);
    EXPECT_EQ(std::vector<uint32_t>(again.spni, again.spni + 4), (std::vector<uint32_t>{55, 2, 3, 4}));
}

TEST(ReadSpni, RefusedModeFails) {
    OpenedToolkit t(withRules({{"AT+WS46=4\r\n", kError}}));
    SpniSession session;
    SpniProfile profile;
    uint32_t powerOff = 9;
    EXPECT_EQ(session.readSpni(t.channel, profile, powerOff, nullptr), 0);
    EXPECT_EQ(powerOff, 9u);
    EXPECT_EQ(t.sequence(), (std::vector<std::string>{pause(200), w("AT+WS46=4\r\n")}));
}

TEST(WriteSpni, ListOrEmptyListAfterModeAndPowerOff) {
    const std::pair<uint32_t, std::string> cases[] = {{1, "AT+WPSPNI=1234,5678,0,65535\r\n"}, {0, "AT+WPSPNI=\r\n"}};
    for (const auto& [present, command] : cases) {
        OpenedToolkit t(standardModem());
        SpniSession session;
        SpniProfile profile;
        profile.present = present;
        profile.spni[0] = 1234;
        profile.spni[1] = 5678;
        profile.spni[3] = 65535;
        EXPECT_EQ(session.writeSpni(t.channel, profile, 45, t.bench.progress()), 1);
        EXPECT_EQ(t.sequence(), (std::vector<std::string>{pause(200), w("AT+WS46=4\r\n"), w("AT+WS215=45\r\n"),
                                                          pause(200), progressAt(15), w(command)}));
        EXPECT_EQ(session.listSent(), present == 1);
    }
}

TEST(WriteSpni, RefusedModeFails) {
    OpenedToolkit t(withRules({{"AT+WS46=4\r\n", kError}}));
    SpniSession session;
    EXPECT_EQ((session.writeSpni(t.channel, SpniProfile{}, 0, nullptr)), 0);
}

}  // namespace

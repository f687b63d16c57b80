// Opening, configuring, re-rating and closing the serial channel.
#include <gtest/gtest.h>

#include "modem_bench.h"
#include "modemlink/mdm_at_cmd.h"
#include "win32.h"

using mltest::ModemBench;

namespace {

int count(const std::vector<std::string>& v, const std::string& entry) {
    return static_cast<int>(std::count(v.begin(), v.end(), entry));
}

TEST(ChannelOpen, ConfiguresSpeedFramingAndReadTimeouts) {
    ModemBench bench;
    auto port = bench.addPort(3);
    MdmAtCmd channel(ChannelBuild::Toolkit);
    ASSERT_EQ(channel.open("COM3", false, 38400), 1);
    EXPECT_TRUE(channel.isOpen());
    DCB dcb = port->dcb();
    EXPECT_EQ(dcb.BaudRate, 38400u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    // Flow control and character handling stay as the driver reported them.
    EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
    EXPECT_EQ(dcb.fBinary, 1u);
    COMMTIMEOUTS t = port->timeouts();
    EXPECT_EQ(t.ReadIntervalTimeout, 10u);
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 1u);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 20u);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, 20u);
}

struct OpenOrderCase {
    ChannelBuild build;
    std::vector<std::string> expected;
};

TEST(ChannelOpen, OnlyTheWizardRaisesDtrAndWaitsBeforeConfiguring) {
    const OpenOrderCase cases[] = {
        {ChannelBuild::Zurazed, {"open COM3", "escape 5", "sleep 200", "setState 19200", "setTimeouts"}},
        {ChannelBuild::Toolkit, {"open COM3", "setState 19200", "setTimeouts"}},
        {ChannelBuild::Vedazad32, {"open COM3", "setState 19200", "setTimeouts"}},
    };
    for (const OpenOrderCase& c : cases) {
        ModemBench bench;
        bench.addPort(3);
        MdmAtCmd channel(c.build);
        ASSERT_EQ(channel.open("COM3", false, 19200), 1);
        EXPECT_EQ(bench.timeline(), c.expected) << static_cast<int>(c.build);
    }
}

TEST(ChannelOpen, AlreadyOpenReturnsOneWithoutReopeningOrReconfiguring) {
    ModemBench bench;
    bench.addPort(3);
    bench.addPort(4);
    MdmAtCmd channel(ChannelBuild::Zurazed);
    ASSERT_EQ(channel.open("COM3", false, 19200), 1);
    EXPECT_EQ(channel.open("COM4", false, 9600), 1);
    std::vector<std::string> t = bench.timeline();
    EXPECT_EQ(count(t, "open COM4"), 0);
    EXPECT_EQ(count(t, "setState 9600"), 0);
    EXPECT_EQ(count(t, "setState 19200"), 1);
}

TEST(ChannelOpen, AbsentPortFailsAndStaysClosed) {
    ModemBench bench;
    MdmAtCmd channel(ChannelBuild::Zurazed);
    EXPECT_EQ(channel.open("COM7", false, 19200), 0);
    EXPECT_FALSE(channel.isOpen());
    EXPECT_EQ(bench.clock().sleeps(), std::vector<uint64_t>{});
}

TEST(ChannelOpen, RefusedSettingsCloseThePortAgain) {
    for (bool failState : {true, false}) {
        ModemBench bench;
        auto port = bench.addPort(3);
        port->failSetState = failState;
        port->failSetTimeouts = !failState;
        MdmAtCmd channel(ChannelBuild::Toolkit);
        EXPECT_EQ(channel.open("COM3", false, 19200), 0);
        EXPECT_FALSE(channel.isOpen());
        EXPECT_TRUE(port->closed());
        // A later open starts afresh.
        port->failSetState = port->failSetTimeouts = false;
        EXPECT_EQ(channel.open("COM3", false, 19200), 1);
    }
}

TEST(ChannelOpen, CloseTwiceIsHarmless) {
    ModemBench bench;
    auto port = bench.addPort(3);
    MdmAtCmd channel(ChannelBuild::Zurazed);
    ASSERT_EQ(channel.open("COM3", false, 19200), 1);
    channel.close();
    channel.close();
    EXPECT_FALSE(channel.isOpen());
    EXPECT_EQ(count(port->events(), "close"), 1);
}

TEST(ChannelOpen, SetBaudRateReprogramsThePortExceptInTheCscMonitor) {
    for (ChannelBuild build : {ChannelBuild::Zurazed, ChannelBuild::Toolkit, ChannelBuild::Vedazad32}) {
        ModemBench bench;
        auto port = bench.addPort(3);
        MdmAtCmd channel(build);
        ASSERT_EQ(channel.open("COM3", false, 19200), 1);
        EXPECT_EQ(channel.setBaudRate(9600), 1);
        EXPECT_EQ(channel.baudRate(), 9600u);
        bool reprogrammed = build != ChannelBuild::Vedazad32;
        EXPECT_EQ(port->dcb().BaudRate, reprogrammed ? 9600u : 19200u);
        EXPECT_EQ(port->dcb().ByteSize, 8);
    }
}

TEST(ChannelOpen, SetBaudRateRefusedLeavesThePortOpen) {
    ModemBench bench;
    auto port = bench.addPort(3);
    MdmAtCmd channel(ChannelBuild::Zurazed);
    ASSERT_EQ(channel.open("COM3", false, 19200), 1);
    port->failSetState = true;
    EXPECT_EQ(channel.setBaudRate(38400), 0);
    EXPECT_TRUE(channel.isOpen());
    EXPECT_FALSE(port->closed());
}

}  // namespace

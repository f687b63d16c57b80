// The CDPD radio on its own: what it announces, and when.
#include <gtest/gtest.h>

#include "cdpd_radio.h"
#include "modem_harness.h"

namespace modemsim::test {
namespace {

// Notices as short texts: "radio EVENT CHANNEL RSSI SPNI CELL [locked]", "rssi N", "reg N",
// "traffic", "note TEXT".
std::vector<std::string> texts(const Notices& notices) {
    std::vector<std::string> out;
    for (const RadioNotice& n : notices) {
        switch (n.kind) {
            case RadioNotice::Kind::RadioState:
                out.push_back("radio " + std::to_string(n.radio.event) + " " + std::to_string(n.radio.channel) + " " +
                              std::to_string(n.radio.rssi) + " " + std::to_string(n.radio.spni) + " " +
                              std::to_string(n.radio.cell) + (n.radio.locked ? " locked" : ""));
                break;
            case RadioNotice::Kind::Rssi: out.push_back("rssi " + std::to_string(n.rssi)); break;
            case RadioNotice::Kind::Registration: out.push_back("reg " + std::to_string(n.regCode)); break;
            case RadioNotice::Kind::Traffic: out.push_back("traffic"); break;
            case RadioNotice::Kind::Note: out.push_back("note " + n.text); break;
        }
    }
    return out;
}

using Texts = std::vector<std::string>;

struct RadioRun {
    explicit RadioRun(const std::string& scenario = "", RadioAccount account = {}, double scale = 1.0)
        : radio(scenarioFrom(scenario).radio, scale) {
        Notices n;
        radio.start(Millis{0}, account, n);
        first = texts(n);
    }
    Texts at(int64_t ms) {
        Notices n;
        radio.advance(Millis{ms}, n);
        return texts(n);
    }
    CdpdRadio radio;
    Texts first;
};

TEST(ModemsimCdpdRadio, ScansAcquiresAndRegisters) {
    RadioRun r;
    EXPECT_EQ(r.first, (Texts{"radio 11 0 0 65535 0", "reg 251"}));
    EXPECT_EQ(r.at(1999), Texts{});
    EXPECT_FALSE(r.radio.registered());
    EXPECT_EQ(r.at(2000), (Texts{"radio 130 333 28 1001 12", "reg 253"}));
    EXPECT_EQ(r.at(2999), Texts{});
    EXPECT_EQ(r.at(3000), Texts{"reg 0"});
    EXPECT_TRUE(r.radio.registered());
    EXPECT_EQ(r.at(7000), Texts{"rssi 29"});
    EXPECT_EQ(r.at(12000), (Texts{"rssi 30", "traffic"}));
    r.radio.stop();
    EXPECT_FALSE(r.radio.running());
    EXPECT_FALSE(r.radio.registered());
    EXPECT_FALSE(r.radio.nextDeadline().has_value());
}

TEST(ModemsimCdpdRadio, ScenarioTimingsAndNetwork) {
    RadioRun r("radio acquire-after 500\nradio register-after 250\nradio rssi -100\nradio channel 990\n"
               "radio spni 77\nradio cell 4\nradio drift 0",
               {}, 2.0);
    EXPECT_EQ(r.at(999), Texts{});
    EXPECT_EQ(r.at(1000), (Texts{"radio 130 990 13 77 4", "reg 253"}));
    EXPECT_EQ(r.at(1500), Texts{"reg 0"});
    EXPECT_EQ(r.at(100000), Texts(4, "traffic"));  // every 20 s from the channel; no drift, no signal change
}

TEST(ModemsimCdpdRadio, NeverAcquires) {
    RadioRun r("radio acquire-after never");
    EXPECT_EQ(r.at(3'600'000), Texts{});
    EXPECT_EQ(r.radio.radioState(), RrmState{});
    EXPECT_EQ(r.radio.regCode(), kRegLinkStarting);
}

TEST(ModemsimCdpdRadio, SignalWanderStaysWithinTheDrift) {
    const struct {
        int drift;
        Texts reports;  // over twelve steps, 5 s apart
    } kCases[] = {
        {3, {"rssi 29", "rssi 30", "rssi 31", "rssi 30", "rssi 29", "rssi 28", "rssi 27", "rssi 26", "rssi 25",
             "rssi 26", "rssi 27", "rssi 28"}},
        {1, {"rssi 29", "rssi 28", "rssi 27", "rssi 28"}},
        {0, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.drift);
        RadioRun r("radio drift " + std::to_string(c.drift) + "\nradio traffic-every 1000000");
        r.at(3000);
        Texts reports;
        for (int step = 1; step <= 12; ++step) {
            for (const std::string& t : r.at(2000 + 5000 * step)) reports.push_back(t);
        }
        EXPECT_EQ(reports, c.reports);
    }
}

TEST(ModemsimCdpdRadio, TransfersAreSkippedWithoutServiceOrWhileLocked) {
    RadioRun r("radio cell-transfer at 1s channel 100 cell 1\nradio cell-transfer at 4s channel 101 cell 2\n"
               "radio network-transfer at 6s channel 102 cell 3 spni 5");
    EXPECT_EQ(r.at(1000), Texts{"note cell transfer skipped: the radio is not in service"});
    r.at(3000);
    Notices n;
    ASSERT_TRUE(r.radio.lockChannel(1023, Millis{3000}, n));
    EXPECT_EQ(texts(n), Texts{"radio 15 1023 28 1001 12 locked"});
    EXPECT_EQ(r.at(3500), Texts{"radio 128 1023 28 1001 12 locked"});
    EXPECT_EQ(r.at(4000), Texts{"note cell transfer skipped: the channel is locked"});
    n.clear();
    r.radio.releaseChannel(n);
    EXPECT_EQ(texts(n), Texts{"radio 128 1023 28 1001 12"});
    EXPECT_EQ(r.at(6000), (Texts{"radio 130 102 28 5 3", "reg 248"}));
    EXPECT_EQ(r.at(7000), Texts{"reg 0"});  // the wander starts again from the lock's channel
}

TEST(ModemsimCdpdRadio, LockBeforeTheChannelAcquiresTheLockedChannel) {
    RadioRun r;
    Notices n;
    EXPECT_FALSE(r.radio.lockChannel(800, Millis{100}, n));
    EXPECT_FALSE(r.radio.lockChannel(0, Millis{100}, n));
    EXPECT_TRUE(r.radio.lockChannel(799, Millis{100}, n));
    EXPECT_EQ(texts(n), Texts{"radio 15 799 0 65535 0 locked"});
    EXPECT_EQ(r.at(2000), (Texts{"radio 130 799 28 1001 12 locked", "reg 253"}));
}

TEST(ModemsimCdpdRadio, NetworkTransferRegistersWhereItWasNotYetRegistered) {
    RadioRun r("radio network-transfer at 5s channel 102 cell 3 spni 5", RadioAccount{false, true, 0});
    EXPECT_EQ(r.at(2000), (Texts{"radio 130 333 28 1001 12", "reg 247"}));
    EXPECT_EQ(r.at(5000), (Texts{"radio 130 102 28 5 3", "reg 247"}));
    Notices n;
    r.radio.requestRegistration(true, Millis{5000}, n);
    EXPECT_EQ(texts(n), Texts{"reg 253"});
    r.radio.setAccount(RadioAccount{true, false, 0}, Millis{5000});  // the NEI went away
    n.clear();
    r.radio.requestRegistration(true, Millis{5100}, n);
    EXPECT_EQ(texts(n), Texts{"reg 253"});  // already on its way
    EXPECT_EQ(r.at(6000), Texts{"reg 0"});
}

TEST(ModemsimCdpdRadio, BlockCountsFollowTheTimeInService) {
    RadioRun r("radio bler 4", RadioAccount{true, true, 10});
    r.at(2000);
    EXPECT_EQ(r.radio.blocksReceived(Millis{2000}), 0);
    EXPECT_EQ(r.radio.blocksReceived(Millis{12000}), 250);
    EXPECT_EQ(r.radio.blocksInError(Millis{12000}), 10);
    EXPECT_EQ(r.at(12000), (Texts{"reg 0", "rssi 29", "radio 12 333 29 1001 12", "traffic"}));  // asleep: no blocks
    EXPECT_EQ(r.radio.blocksReceived(Millis{30000}), 250);
    Notices n;
    EXPECT_EQ(r.radio.carryTraffic(Millis{30000}, n), Millis{30500});
    EXPECT_EQ(texts(n), Texts{"radio 13 333 29 1001 12"});
    EXPECT_EQ(r.at(30500), (Texts{"traffic", "radio 128 333 29 1001 12"}));
    EXPECT_EQ(r.radio.blocksReceived(Millis{34500}), 350);
    EXPECT_EQ(r.radio.carryTraffic(Millis{34500}, n), Millis{34500});  // awake: at once
}

TEST(ModemsimCdpdRadio, TrafficCountersAndCompression) {
    RadioRun r("radio traffic 100 50\nradio compression 60");
    r.at(3000);  // registered at 3 s
    TrafficCounters t = r.radio.traffic(Millis{13000});
    EXPECT_EQ(t.tx[1], 1000u);
    EXPECT_EQ(t.rx[1], 500u);
    EXPECT_EQ(t.tx[0], 0u);
    EXPECT_EQ(t.txDenominator, 1000u);
    EXPECT_EQ(t.txNumerator, 600u);
    EXPECT_EQ(t.rxNumerator, 300u);
    r.radio.countTraffic(32, 40);
    t = r.radio.traffic(Millis{13000});
    EXPECT_EQ(t.tx[0], 32u);
    EXPECT_EQ(t.rx[0], 40u);
    EXPECT_EQ(t.txDenominator, 1032u);
    EXPECT_EQ(t.txNumerator, 619u);
    // Deregistered: the background traffic stops counting.
    Notices n;
    r.radio.requestRegistration(false, Millis{13000}, n);
    EXPECT_EQ(r.radio.traffic(Millis{60000}).tx[1], 1000u);
}

TEST(ModemsimCdpdRadio, CountersWrapAt32Bits) {
    RadioRun r("radio compression 60");
    r.at(3000);
    r.radio.countTraffic(0xFFFFFFF0u, 0xFFFFFFFFu);
    TrafficCounters t = r.radio.traffic(Millis{3000});
    EXPECT_EQ(t.rxDenominator, 0xFFFFFFFFu);
    EXPECT_EQ(t.rxNumerator, 2576980377u);  // computed wide, not overflowed
    r.radio.countTraffic(32, 1);
    t = r.radio.traffic(Millis{3000});
    EXPECT_EQ(t.tx[0], 16u);
    EXPECT_EQ(t.rx[0], 0u);
}

}  // namespace
}  // namespace modemsim::test

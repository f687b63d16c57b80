// The CSC radio and "AT+WPRSSI".
#include <gtest/gtest.h>

#include "modem_harness.h"

namespace modemsim::test {
namespace {

TEST(ModemsimRadio, ScansThenFindsAChannelThenService) {
    RadioBehaviour behaviour;  // channel after 1 s, service after 3 s, -85 dBm, channel 333
    const struct {
        Millis at;
        RssiReport report;
    } kCases[] = {
        {Millis{0}, {0, kRadioScanning, 0, 0}},       {Millis{999}, {0, kRadioScanning, 0, 0}},
        {Millis{1000}, {-85, kRadioChannelFound, 0, 333}}, {Millis{2999}, {-85, kRadioChannelFound, 0, 333}},
        {Millis{3000}, {-85, kRadioInService, 1, 333}},  {Millis{60000}, {-85, kRadioInService, 1, 333}},
    };
    Radio radio(behaviour, 1.0);
    radio.setCscActive(true, Millis{0});
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.at.count());
        EXPECT_EQ(radio.report(c.at), c.report);
    }
}

TEST(ModemsimRadio, RestartsOnlyWhenCscModeIsEnteredAgain) {
    Radio radio(RadioBehaviour{}, 1.0);
    radio.setCscActive(true, Millis{0});
    radio.setCscActive(true, Millis{2500});  // already on: no restart
    EXPECT_EQ(radio.report(Millis{3000}).state, kRadioInService);
    radio.setCscActive(false, Millis{4000});
    EXPECT_EQ(radio.report(Millis{4000}), RssiReport{});
    radio.setCscActive(true, Millis{5000});
    EXPECT_EQ(radio.report(Millis{5500}).state, kRadioScanning);
}

TEST(ModemsimRadio, NeverInServiceWhenTheScenarioSaysSo) {
    Scenario scenario = scenarioFrom("radio service-after never\nradio rssi -101\nradio channel 990");
    Radio radio(scenario.radio, 1.0);
    radio.setCscActive(true, Millis{0});
    EXPECT_EQ(radio.report(Millis{3'600'000}), (RssiReport{-101, kRadioChannelFound, 0, 990}));
}

TEST(ModemsimRssiCommand, ReportsTheRadioInCscModeOnly) {
    ModemHarness h(HarnessSetup().scenario("radio channel-after 500\nradio service-after 2s\nradio service 2").timeScale(0.5));
    EXPECT_EQ(h.send("AT+WPRSSI\r"), "\r\nERROR\r\n");  // CDPD mode
    EXPECT_EQ(h.send("AT+WS46=7\r"), "\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WPRSSI\r"), "\r\n0,1,0,0\r\n\r\nOK\r\n");
    h.wait(Millis{250});
    EXPECT_EQ(h.send("AT+WPRSSI\r"), "\r\n-85,2,0,333\r\n\r\nOK\r\n");
    h.wait(Millis{750});
    EXPECT_EQ(h.send("AT+WPRSSI\r"), "\r\n-85,3,2,333\r\n\r\nOK\r\n");
    EXPECT_EQ(h.send("AT+WPRSSI?\r"), "\r\nERROR\r\n");
}

TEST(ModemsimRssiCommand, ModemStartedInCscModeScansFromTheStart) {
    ModemHarness h(HarnessSetup().reg46(7));
    h.wait(Millis{3000});
    EXPECT_EQ(h.send("AT+WPRSSI\r"), "\r\n-85,3,1,333\r\n\r\nOK\r\n");
}

}  // namespace
}  // namespace modemsim::test

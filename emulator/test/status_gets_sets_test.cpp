// The status protocol's gets and sets, datagram in, datagram out, and what the sets change in
// the modem's stored settings.
#include <gtest/gtest.h>

#include "link_harness.h"

namespace modemsim::test {
namespace {

constexpr Millis kRegistered{3000};  // after CONNECT: channel at 2 s, registered 1 s later

TEST(ModemsimLinkGets, EveryGetOfTheCatalogue) {
    const struct {
        const char* name;
        const char* request;
        const char* reply;
    } kCases[] = {
        {"version", "00 00 00 00", kKt50VersionReply},
        {"EID, last byte first", "00 01 00 00", "01 01 00 06 01 00 A5 C7 80 00"},
        {"reports off at first", "00 02 00 00", "01 02 00 01 00"},
        {"counters", "00 07 00 00", "01 07 00 05 00 00 00 00 00"},
        {"side A Preferred, SPNI mode 2, kept byte", "00 22 00 00", "01 22 00 03 02 02 01"},
        {"no SPNI list", "00 25 00 00", "01 25 00 15 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"radio state: 333, SPNI 1001, -85 dBm, cell 12, in service",
         "00 26 00 00", "01 26 00 0A 4D 01 E9 03 00 1C 0C 00 80 00"},
        {"RSSI", "00 28 00 00", "01 28 00 02 1C 00"},
        {"temperature", "00 2E 00 00", "01 2E 00 01 22"},
        {"BLER after 1 s in service", "00 2F 00 00", "01 2F 00 08 00 00 19 00 00 00 00 00"},
        {"power: sleep off, kept bytes", "00 32 00 00", "01 32 00 0A 01 00 00 00 1E 00 05 00 00 00"},
        {"registered with NEI 10.1.2.3", "00 40 00 00", "01 40 00 0C 03 02 01 0A 01 00 00 00 00 00 00 00"},
        {"traffic: nothing yet", "00 41 00 00",
         "01 41 00 36 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"NEI list", "00 43 00 00", "01 43 00 10 03 02 01 0A 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"account 0, auto-registration on", "00 44 00 00", "01 44 00 02 00 01"},
        {"remote configuration port 1200, read only", "00 45 00 00", "01 45 00 04 B0 04 00 00"},
        {"auto-registration", "00 48 00 00", "01 48 00 04 01 00 00 00"},
        {"card flags: not a PC card", "00 A0 00 00", "01 A0 83 00"},
        {"mode has no get", "00 04 00 00", "01 04 81 00"},
        {"unknown message", "00 99 00 00", "01 99 81 00"},
        {"a payload in a get is ignored", "00 01 00 02 AA BB", "01 01 00 06 01 00 A5 C7 80 00"},
    };
    LinkHarness h;
    h.dial();
    h.wait(kRegistered);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(h.request(c.request), std::vector<std::string>{c.reply});
    }
}

TEST(ModemsimLinkGets, PcCardsReportTheirFlags) {
    const struct {
        const char* model;
        Millis after;
        const char* reply;
    } kCases[] = {
        {"ZC40", Millis{100}, "01 A0 00 02 01 00"},   // powered, not radiating
        {"ZC50", kRegistered, "01 A0 00 02 01 01"},  // registered: radiating
        {"RV80", kRegistered, "01 A0 83 00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.model);
        LinkHarness h(withNei(HarnessSetup().model(c.model)));
        h.dial();
        h.wait(c.after);
        EXPECT_EQ(h.request("00 A0 00 00"), std::vector<std::string>{c.reply});
    }
}

TEST(ModemsimLinkGets, StoredIdentityAndSettingsShowThrough) {
    LinkHarness h(withNei(HarnessSetup().settings([](ModemSettings& s) {
        s.eid = "0123456789AB999";
        s.neis[2] = {192, 168, 4, 250};
        s.reg176 = 3;
        s.reg174 = 4;  // B Only
        s.spni = {7, 65535};
        s.sleepSeconds = 600;
        s.remotePort = 65535;
        s.remoteMode = 2;
        s.resets = 3;
        s.shutdowns = 250;
        s.errors = 9;
        s.autoRegistration = false;
    })));
    h.dial();
    const struct {
        const char* request;
        const char* reply;
    } kCases[] = {
        {"00 01 00 00", "01 01 00 06 AB 89 67 45 23 01"},
        {"00 43 00 00", "01 43 00 10 03 02 01 0A 00 00 00 00 FA 04 A8 C0 00 00 00 00"},
        {"00 44 00 00", "01 44 00 02 02 00"},
        {"00 22 00 00", "01 22 00 03 01 02 01"},
        {"00 25 00 00", "01 25 00 15 02 07 00 FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"00 32 00 00", "01 32 00 0A 01 00 58 02 1E 00 05 00 00 00"},
        {"00 45 00 00", "01 45 00 04 FF FF 02 00"},
        {"00 07 00 00", "01 07 00 05 03 FA 00 00 09"},
        {"00 48 00 00", "01 48 00 04 00 00 00 00"},
        // The active account's NEI, no registration wanted, still scanning ("Establishing data link").
        {"00 40 00 00", "01 40 00 0C FA 04 A8 C0 00 FB 00 00 00 00 00 00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(h.request(c.request), std::vector<std::string>{c.reply});
    }
}

TEST(ModemsimLinkSets, EverySetOfTheCatalogueAndWhatItStores) {
    const struct {
        const char* name;
        const char* request;
        const char* reply;
        std::function<void(ModemSettings&)> expected;  // applied to the settings before the set
    } kCases[] = {
        {"NEI list", "02 43 00 10 03 02 01 0A 04 03 02 0B 00 00 00 00 FE FF FF E0", "03 43 00 00",
         [](ModemSettings& s) { s.neis = {{{10, 1, 2, 3}, {11, 2, 3, 4}, {0, 0, 0, 0}, {224, 255, 255, 254}}}; }},
        {"account 3, auto-registration off", "02 44 00 02 02 00", "03 44 00 00",
         [](ModemSettings& s) {
             s.reg176 = 3;
             s.autoRegistration = false;
         }},
        {"power: sleep 60 s, other bytes as sent", "02 32 00 0A 09 08 3C 00 07 06 05 04 03 02", "03 32 00 00",
         [](ModemSettings& s) {
             s.sleepSeconds = 60;
             s.powerKept = {9, 8, 7, 6, 5, 4, 3, 2};
         }},
        {"remote configuration 12345, read / write", "02 45 00 04 39 30 01 00", "03 45 00 00",
         [](ModemSettings& s) {
             s.remotePort = 12345;
             s.remoteMode = 1;
         }},
        {"SPNI list of four", "02 25 00 15 04 01 00 02 00 03 00 FF FF 00 00 00 00 00 00 00 00 00 00 00 00", "03 25 00 00",
         [](ModemSettings& s) { s.spni = {1, 2, 3, 65535}; }},
        {"SPNI list cleared", "02 25 00 15 00 01 00 02 00 03 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 25 00 00",
         [](ModemSettings& s) { s.spni.clear(); }},
        {"side B Preferred, SPNI mode 0, last byte", "02 22 00 03 03 00 07", "03 22 00 00",
         [](ModemSettings& s) {
             s.reg174 = 2;
             s.acqSpniMode = 0;
             s.acqKept = 7;
         }},
        {"side A Only", "02 22 00 03 00 02 01", "03 22 00 00", [](ModemSettings& s) { s.reg174 = 3; }},
        {"auto-registration off", "02 48 00 04 00 00 00 00", "03 48 00 00",
         [](ModemSettings& s) { s.autoRegistration = false; }},
        {"reports on (not stored)", "02 02 00 01 01", "03 02 00 00", nullptr},
        {"register (not stored)", "02 40 00 0C 00 00 00 00 01 00 00 00 00 00 00 00", "03 40 00 00", nullptr},
        {"channel lock (not stored)", "02 26 00 0A 4D 01 00 00 01 00 00 00 00 00", "03 26 00 00", nullptr},
        {"a longer payload than the layout", "02 44 00 03 01 01 FF", "03 44 00 00",
         [](ModemSettings& s) { s.reg176 = 2; }},
        // Refused: nothing changes.
        {"account out of range", "02 44 00 02 04 01", "03 44 82 00", nullptr},
        {"auto-registration neither 0 nor 1", "02 44 00 02 00 02", "03 44 82 00", nullptr},
        {"remote mode 3", "02 45 00 04 39 30 03 00", "03 45 82 00", nullptr},
        {"MOB_AUTO_REG 2", "02 48 00 04 02 00 00 00", "03 48 82 00", nullptr},
        {"SPNI count 5", "02 25 00 15 05 01 00 02 00 03 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 25 82 00", nullptr},
        {"side 4", "02 22 00 03 04 02 00", "03 22 82 00", nullptr},
        {"reports 2", "02 02 00 01 02", "03 02 82 00", nullptr},
        {"registration flag 2", "02 40 00 0C 00 00 00 00 02 00 00 00 00 00 00 00", "03 40 82 00", nullptr},
        {"short NEI list", "02 43 00 04 03 02 01 0A", "03 43 82 00", nullptr},
        {"length field longer than the datagram", "02 44 00 02 01", "03 44 82 00", nullptr},
        {"lock of channel 800", "02 26 00 0A 20 03 00 00 01 00 00 00 00 00", "03 26 82 00", nullptr},
        {"lock of channel 0", "02 26 00 0A 00 00 00 00 01 00 00 00 00 00", "03 26 82 00", nullptr},
        {"mode other than 80", "02 04 00 01 51", "03 04 82 00", nullptr},
        {"wireline mode on a modem without it", "02 04 00 01 50", "03 04 83 00", nullptr},
        {"EID cannot be set", "02 01 00 06 01 02 03 04 05 06", "03 01 81 00", nullptr},
        {"unknown message", "02 99 00 01 00", "03 99 81 00", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        LinkHarness h(withNei(HarnessSetup().settings([](ModemSettings& s) { s.spni = {5}; })));  // a KT50
        h.dial();
        h.wait(kRegistered);
        ModemSettings expected = h.modem.modem.settings();
        if (c.expected) c.expected(expected);
        const int savesBefore = h.modem.store.saves;
        const std::vector<std::string> out = h.request(c.request);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front(), c.reply);
        EXPECT_EQ(h.modem.modem.settings(), expected);
        EXPECT_EQ(h.modem.store.saves, savesBefore + (c.expected ? 1 : 0));
        if (c.expected) {
            EXPECT_EQ(h.modem.store.last, expected);
        }
    }
}

TEST(ModemsimLinkSets, WrittenValuesAreReadBack) {
    LinkHarness h;
    h.dial();
    h.request("02 32 00 0A 09 08 3C 00 07 06 05 04 03 02");
    h.request("02 22 00 03 03 00 07");
    h.request("02 45 00 04 39 30 01 00");
    EXPECT_EQ(h.request("00 32 00 00"), std::vector<std::string>{"01 32 00 0A 09 08 3C 00 07 06 05 04 03 02"});
    EXPECT_EQ(h.request("00 22 00 00"), std::vector<std::string>{"01 22 00 03 03 00 07"});
    EXPECT_EQ(h.request("00 45 00 00"), std::vector<std::string>{"01 45 00 04 39 30 01 00"});
}

TEST(ModemsimLinkSets, ExitToWirelineAnswersThenEndsTheCall) {
    LinkHarness h(withNei(HarnessSetup().model("RV60")));
    h.dial();
    EXPECT_EQ(h.request("02 04 00 01 50"), std::vector<std::string>{"03 04 00 00"});
    h.wait(Millis{0});
    EXPECT_EQ(h.modem.port.written, "\r\nNO CARRIER\r\n");
    EXPECT_EQ(h.modem.modem.settings().reg46, kModeWireline);
    EXPECT_EQ(h.modem.store.last.reg46, kModeWireline);
    EXPECT_FALSE(h.service.active());
    EXPECT_FALSE(h.notice.published.has_value());
    EXPECT_FALSE(h.transport.isOpen());
    EXPECT_EQ(h.request("00 00 00 00"), std::vector<std::string>{});
}

TEST(ModemsimLinkSets, NonRequestsAndShortDatagramsAreIgnored) {
    const char* kIgnored[] = {"", "00", "00 01 00", "01 01 00 00", "03 02 00 00", "05 26 00 00", "07 00 00 00"};
    LinkHarness h;
    h.dial();
    for (const char* datagram : kIgnored) {
        SCOPED_TRACE(datagram);
        EXPECT_EQ(h.request(datagram), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace modemsim::test

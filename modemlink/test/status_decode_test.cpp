// Datagrams in, ModemStatus out: every message's handler, the byte orders, the edge values and
// payloads that stop short of their layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "modemlink/modem_status.h"
#include "modemlink/status_decoder.h"
#include "status_test_support.h"

namespace {

// Every field set to a value no datagram below produces by accident, to show what a datagram
// leaves alone.
ModemStatus Filled() {
    ModemStatus s;
    s.registered = true;
    s.regCode = 0;
    std::strcpy(s.nei, "9.9.9.9");
    std::strcpy(s.eid, "AA-AA-AA-AA-AA-AA");
    std::strcpy(s.version, "old");
    s.channelState = kChannelSleeping;
    s.channel = 777;
    s.rssiDbm = -77;
    s.spni = 4321;
    s.channelLocked = true;
    s.autoReg = 9;
    s.activeAccount = 9;
    s.txBytes = 11111;
    s.rxBytes = 22222;
    s.txRatio = 33;
    s.rxRatio = 44;
    s.fwdBler = 55;
    s.temperature = 66;
    s.rssiRaw = 36;
    s.cardPresent = true;
    s.cardActive = true;
    return s;
}

Bytes Traffic(DWORD tx1, DWORD tx2, DWORD txNum, DWORD txDen, DWORD rx1, DWORD rx2, DWORD rxNum, DWORD rxDen,
              size_t size = kTrafficPayload) {
    Bytes p(kTrafficPayload, 0xEE);   // kept counters: any value
    PutLe32(p, 4, tx1);
    PutLe32(p, 8, tx2);
    PutLe32(p, 20, txNum);
    PutLe32(p, 24, txDen);
    PutLe32(p, 32, rx1);
    PutLe32(p, 36, rx2);
    PutLe32(p, 46, rxNum);
    PutLe32(p, 50, rxDen);
    p.resize(size, 0xEE);
    return WithHeader(OP_REPORT, MOB_TRAFFIC, 0, p);
}

// channel 333 (4D 01), SPNI 1234 (D2 04), lock, RSSI, cell 0x0102, event, kept.
Bytes Radio(int lock, int rssi, int event, int spniLow = 0xD2, int spniHigh = 0x04) {
    return WithHeader(OP_REPORT, MOB_RRM_STATE, 0,
                      Datagram({0x4D, 0x01, spniLow, spniHigh, lock, rssi, 0x02, 0x01, event, 0x00}));
}

Bytes Truncated(Bytes datagram, size_t payloadBytes) {
    datagram.resize(kHeaderSize + payloadBytes);
    return datagram;
}

struct DecodeCase {
    const char* name;
    Bytes datagram;
    bool fromFilled;                // start from Filled() rather than a new record
    int result;                     // what Decode returns (monitor rules)
    void (*expect)(ModemStatus&);   // the changes expected to the starting record
};

// Two kept bytes, the text and its terminator.
Bytes VersionReply(const std::string& text) {
    Bytes p(2 + text.size() + 1, 0);
    std::copy(text.begin(), text.end(), p.begin() + 2);
    return WithHeader(OP_GET_REPLY, MOB_VERSION, 0, p);
}

const DecodeCase kCases[] = {
    // ---- MOB_VERSION ----
    {"version text from byte 2", WithHeader(OP_GET_REPLY, MOB_VERSION, 0, Datagram({0x01, 0x02, 'V', '1', '.', '2', 0, 'x'})),
     false, MOB_VERSION, [](ModemStatus& s) { std::strcpy(s.version, "V1.2"); }},
    {"version without terminator ends with the datagram",
     WithHeader(OP_GET_REPLY, MOB_VERSION, 0, Datagram({0, 0, 'R', '4', '2'})), true, MOB_VERSION,
     [](ModemStatus& s) { std::strcpy(s.version, "R42"); }},
    {"version longer than 99 characters is cut",
     VersionReply(std::string(120, 'v')),
     false, MOB_VERSION, [](ModemStatus& s) { std::memset(s.version, 'v', 99); s.version[99] = 0; }},
    {"version with an empty text", WithHeader(OP_GET_REPLY, MOB_VERSION, 0, Datagram({0, 0, 0})), true, MOB_VERSION,
     [](ModemStatus& s) { s.version[0] = 0; }},
    {"version payload ending before the text leaves it", WithHeader(OP_GET_REPLY, MOB_VERSION, 0, Datagram({0, 0})),
     true, MOB_VERSION, [](ModemStatus&) {}},

    // ---- MOB_EID: shown last byte first ----
    {"EID last byte first", WithHeader(OP_GET_REPLY, MOB_EID, 0, Datagram({1, 2, 3, 4, 5, 6})), false, MOB_EID,
     [](ModemStatus& s) { std::strcpy(s.eid, "06-05-04-03-02-01"); }},
    {"EID in upper-case hexadecimal", WithHeader(OP_GET_REPLY, MOB_EID, 0, Datagram({0xAB, 0xCD, 0xEF, 0x0A, 0xFF, 0x00})),
     false, MOB_EID, [](ModemStatus& s) { std::strcpy(s.eid, "00-FF-0A-EF-CD-AB"); }},
    {"EID of five bytes leaves it", WithHeader(OP_GET_REPLY, MOB_EID, 0, Datagram({1, 2, 3, 4, 5})), true, MOB_EID,
     [](ModemStatus&) {}},

    // ---- MOB_RRM_STATE ----
    {"radio report in service", Radio(0, 28, 128), false, MOB_RRM_STATE, [](ModemStatus& s) {
         s.channelState = kChannelInService; s.channel = 333; s.rssiDbm = -85; s.rssiRaw = 28; s.spni = 1234; }},
    {"RSSI byte 0 is -113 dBm", Radio(0, 0, 11), false, MOB_RRM_STATE, [](ModemStatus& s) {
         s.channelState = kChannelScanning; s.channel = 333; s.rssiDbm = -113; s.rssiRaw = 0; s.spni = 1234; }},
    {"RSSI byte 113 is 0 dBm", Radio(0, 113, 129), false, MOB_RRM_STATE, [](ModemStatus& s) {
         s.channelState = kChannelInService; s.channel = 333; s.rssiDbm = 0; s.rssiRaw = 113; s.spni = 1234; }},
    {"SPNI 65535 leaves the SPNI", Radio(0, 28, 128, 0xFF, 0xFF), true, MOB_RRM_STATE, [](ModemStatus& s) {
         s.channelState = kChannelInService; s.channel = 333; s.rssiDbm = -85; s.rssiRaw = 28; }},
    {"event 12 is sleeping", Radio(0, 28, 12), false, MOB_RRM_STATE, [](ModemStatus& s) {
         s.channelState = kChannelSleeping; s.channel = 333; s.rssiDbm = -85; s.rssiRaw = 28; s.spni = 1234; }},
    {"event 127 is scanning", Radio(0, 28, 127), true, MOB_RRM_STATE, [](ModemStatus& s) {
         s.channelState = kChannelScanning; s.channel = 333; s.rssiDbm = -85; s.rssiRaw = 28; s.spni = 1234; }},
    {"event 255 is in service", Radio(0, 28, 255), false, MOB_RRM_STATE, [](ModemStatus& s) {
         s.channelState = kChannelInService; s.channel = 333; s.rssiDbm = -85; s.rssiRaw = 28; s.spni = 1234; }},
    {"lock flag sets channelLocked", Radio(2, 28, 15), false, MOB_RRM_STATE, [](ModemStatus& s) {
         s.channelState = kChannelScanning; s.channel = 333; s.rssiDbm = -85; s.rssiRaw = 28; s.spni = 1234;
         s.channelLocked = true; }},
    {"no lock flag does not clear channelLocked", Radio(0, 28, 128), true, MOB_RRM_STATE, [](ModemStatus& s) {
         s.channelState = kChannelInService; s.channel = 333; s.rssiDbm = -85; s.rssiRaw = 28; s.spni = 1234; }},
    {"radio report stopping before the event keeps the state", Truncated(Radio(1, 40, 128), 8), true, MOB_RRM_STATE,
     [](ModemStatus& s) { s.channel = 333; s.rssiDbm = -73; s.rssiRaw = 40; s.spni = 1234; }},
    {"radio report with half a channel takes nothing", Truncated(Radio(1, 40, 128), 1), true, MOB_RRM_STATE,
     [](ModemStatus&) {}},
    {"radio report of 3 bytes takes the channel only", Truncated(Radio(0, 40, 128), 3), false, MOB_RRM_STATE,
     [](ModemStatus& s) { s.channel = 333; }},

    // ---- MOB_RSSI ----
    {"RSSI report", WithHeader(OP_REPORT, MOB_RSSI, 0, Datagram({0x40, 0x00})), false, MOB_RSSI,
     [](ModemStatus& s) { s.rssiDbm = -49; s.rssiRaw = 64; }},
    {"RSSI report is 16 bits", WithHeader(OP_REPORT, MOB_RSSI, 0, Datagram({0x01, 0x01})), false, MOB_RSSI,
     [](ModemStatus& s) { s.rssiDbm = 257 - 113; s.rssiRaw = 257; }},
    {"RSSI report of one byte leaves it", WithHeader(OP_REPORT, MOB_RSSI, 0, Datagram({0x40})), true, MOB_RSSI,
     [](ModemStatus&) {}},

    // ---- MOB_SN_STATE: NEI little-endian, first octet most significant ----
    {"registered with NEI 10.1.2.3",
     WithHeader(OP_REPORT, MOB_SN_STATE, 0, Datagram({0x03, 0x02, 0x01, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0})), false,
     MOB_SN_STATE, [](ModemStatus& s) { std::strcpy(s.nei, "10.1.2.3"); s.registered = true; }},
    {"NEI 0 is 0.0.0.0, code 247 is not registered",
     WithHeader(OP_GET_REPLY, MOB_SN_STATE, 0, Datagram({0, 0, 0, 0, 0, 247, 0, 0, 0, 0, 0, 0})), true, MOB_SN_STATE,
     [](ModemStatus& s) { std::strcpy(s.nei, "0.0.0.0"); s.regCode = 247; s.registered = false; }},
    {"NEI 255.254.253.252", WithHeader(OP_REPORT, MOB_SN_STATE, 0, Datagram({252, 253, 254, 255, 0, 1})), false,
     MOB_SN_STATE, [](ModemStatus& s) { std::strcpy(s.nei, "255.254.253.252"); s.regCode = 1; }},
    {"registration report stopping after the NEI keeps the registration",
     WithHeader(OP_REPORT, MOB_SN_STATE, 0, Datagram({0x03, 0x02, 0x01, 0x0A, 1})), true, MOB_SN_STATE,
     [](ModemStatus& s) { std::strcpy(s.nei, "10.1.2.3"); }},
    {"registration report of 3 bytes takes nothing", WithHeader(OP_REPORT, MOB_SN_STATE, 0, Datagram({1, 2, 3})),
     true, MOB_SN_STATE, [](ModemStatus&) {}},

    // ---- MOB_TRAFFIC ----
    {"traffic sums and ratios", Traffic(100, 23, 50, 200, 1000, 1, 3, 4), false, MOB_TRAFFIC, [](ModemStatus& s) {
         s.txBytes = 123; s.txRatio = 25; s.rxBytes = 1001; s.rxRatio = 75; }},
    {"zero denominators give ratio 0", Traffic(1, 2, 50, 0, 3, 4, 7, 0), true, MOB_TRAFFIC, [](ModemStatus& s) {
         s.txBytes = 3; s.txRatio = 0; s.rxBytes = 7; s.rxRatio = 0; }},
    {"counters near 2^32 give the right percentage",
     Traffic(0xFFFFFFFF, 2, 0xFFFFFFFF, 0xFFFFFFFF, 0x80000000, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF), false,
     MOB_TRAFFIC, [](ModemStatus& s) { s.txBytes = 1; s.txRatio = 100; s.rxBytes = 0; s.rxRatio = 99; }},
    {"a ratio beyond 32 bits is held at the largest value", Traffic(0, 0, 0xFFFFFFFF, 1, 0, 0, 300, 100), false,
     MOB_TRAFFIC, [](ModemStatus& s) { s.txRatio = 0xFFFFFFFF; s.rxRatio = 300; }},
    {"longer traffic report", Traffic(5, 5, 1, 3, 6, 6, 2, 3, 80), false, MOB_TRAFFIC, [](ModemStatus& s) {
         s.txBytes = 10; s.txRatio = 33; s.rxBytes = 12; s.rxRatio = 66; }},
    {"traffic stopping inside the receive denominator", Traffic(5, 5, 1, 3, 6, 6, 2, 3, 52), true, MOB_TRAFFIC,
     [](ModemStatus& s) { s.txBytes = 10; s.txRatio = 33; s.rxBytes = 12; }},
    {"traffic stopping after the transmit ratio", Traffic(5, 5, 1, 3, 6, 6, 2, 3, 28), true, MOB_TRAFFIC,
     [](ModemStatus& s) { s.txBytes = 10; s.txRatio = 33; }},
    {"traffic of 8 bytes takes nothing", Traffic(5, 5, 1, 3, 6, 6, 2, 3, 8), true, MOB_TRAFFIC, [](ModemStatus&) {}},

    // ---- MOB_BLER ----
    {"BLER percentage rounded down",
     WithHeader(OP_GET_REPLY, MOB_BLER, 0, Datagram({0xEE, 0xEE, 200, 0, 0xEE, 0xEE, 3, 0})), false, MOB_BLER,
     [](ModemStatus& s) { s.fwdBler = 1; }},
    {"BLER of 16-bit counts", WithHeader(OP_GET_REPLY, MOB_BLER, 0, Datagram({0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF})),
     false, MOB_BLER, [](ModemStatus& s) { s.fwdBler = 100; }},
    {"BLER with no blocks leaves it", WithHeader(OP_GET_REPLY, MOB_BLER, 0, Datagram({0, 0, 0, 0, 0, 0, 9, 0})), true,
     MOB_BLER, [](ModemStatus&) {}},
    {"BLER without the error count leaves it", WithHeader(OP_GET_REPLY, MOB_BLER, 0, Datagram({0, 0, 10, 0, 0, 0, 9})),
     true, MOB_BLER, [](ModemStatus&) {}},

    // ---- MOB_TEMPERATURE, MOB_ACCOUNT, MOB_CARD_STATE ----
    {"temperature is signed", WithHeader(OP_GET_REPLY, MOB_TEMPERATURE, 0, Datagram({0xF6})), false, MOB_TEMPERATURE,
     [](ModemStatus& s) { s.temperature = -10; }},
    {"temperature 45", WithHeader(OP_GET_REPLY, MOB_TEMPERATURE, 0, Datagram({45})), true, MOB_TEMPERATURE,
     [](ModemStatus& s) { s.temperature = 45; }},
    {"temperature missing", WithHeader(OP_GET_REPLY, MOB_TEMPERATURE, 0, Bytes{}), true, MOB_TEMPERATURE,
     [](ModemStatus&) {}},
    {"account", WithHeader(OP_GET_REPLY, MOB_ACCOUNT, 0, Datagram({2, 1})), false, MOB_ACCOUNT,
     [](ModemStatus& s) { s.activeAccount = 2; s.autoReg = 1; }},
    {"account without auto-registration byte", WithHeader(OP_GET_REPLY, MOB_ACCOUNT, 0, Datagram({3})), true,
     MOB_ACCOUNT, [](ModemStatus& s) { s.activeAccount = 3; }},
    {"card present and active", WithHeader(OP_GET_REPLY, MOB_CARD_STATE, 0, Datagram({1, 1})), false, MOB_CARD_STATE,
     [](ModemStatus& s) { s.cardPresent = true; s.cardActive = true; }},
    {"card present, idle", WithHeader(OP_GET_REPLY, MOB_CARD_STATE, 0, Datagram({7, 0})), true, MOB_CARD_STATE,
     [](ModemStatus& s) { s.cardPresent = true; s.cardActive = false; }},
    {"no card, second flag ignored", WithHeader(OP_GET_REPLY, MOB_CARD_STATE, 0, Datagram({0, 1})), true,
     MOB_CARD_STATE, [](ModemStatus& s) { s.cardPresent = false; s.cardActive = false; }},
    {"no card, second flag missing", WithHeader(OP_GET_REPLY, MOB_CARD_STATE, 0, Datagram({0})), true, MOB_CARD_STATE,
     [](ModemStatus& s) { s.cardPresent = false; s.cardActive = false; }},
    {"card present, second flag missing", WithHeader(OP_GET_REPLY, MOB_CARD_STATE, 0, Datagram({1})), false,
     MOB_CARD_STATE, [](ModemStatus& s) { s.cardPresent = true; }},

    // ---- Messages that feed no field ----
    {"reports reply", WithHeader(OP_GET_REPLY, MOB_REPORTS, 0, Datagram({0})), true, MOB_REPORTS, [](ModemStatus&) {}},
    {"counters reply", WithHeader(OP_GET_REPLY, MOB_COUNTERS, 0, Datagram({1, 2, 0, 0, 3})), true, MOB_COUNTERS,
     [](ModemStatus&) {}},
    {"NEI list reply", WithHeader(OP_GET_REPLY, MOB_NEI_LIST, 0, Bytes(16, 1)), true, MOB_NEI_LIST, [](ModemStatus&) {}},

    // ---- The header's length byte is not what bounds the payload ----
    {"length byte 0 with a whole EID", WithHeader(OP_GET_REPLY, MOB_EID, 0, Datagram({1, 2, 3, 4, 5, 6}), 0), false,
     MOB_EID, [](ModemStatus& s) { std::strcpy(s.eid, "06-05-04-03-02-01"); }},
    {"length byte 200 with a short EID", WithHeader(OP_GET_REPLY, MOB_EID, 0, Datagram({1, 2, 3}), 200), true, MOB_EID,
     [](ModemStatus&) {}},
};

TEST(StatusDecode, MonitorRulesTable) {
    for (const DecodeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ModemStatus status = c.fromFilled ? Filled() : ModemStatus();
        ModemStatus expected = status;
        c.expect(expected);
        EXPECT_EQ(Decode(c.datagram.data(), static_cast<int>(c.datagram.size()), status, DecodeRules::Monitor),
                  c.result);
        EXPECT_EQ(status, expected);
    }
}

// The wizard decodes six of the messages, with the same handlers as the monitor; the rest change
// nothing.
TEST(StatusDecode, WizardRulesTable) {
    const BYTE wizardMessages[] = {MOB_VERSION, MOB_EID, MOB_RRM_STATE, MOB_RSSI, MOB_SN_STATE, MOB_TRAFFIC};
    for (const DecodeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        bool decoded = std::find(std::begin(wizardMessages), std::end(wizardMessages), c.datagram[1]) !=
                       std::end(wizardMessages);
        ModemStatus status = c.fromFilled ? Filled() : ModemStatus();
        ModemStatus expected = status;
        if (decoded) c.expect(expected);
        EXPECT_EQ(Decode(c.datagram.data(), static_cast<int>(c.datagram.size()), status, DecodeRules::Wizard),
                  decoded ? c.result : kNothingHandled);
        EXPECT_EQ(status, expected);
    }
}

TEST(StatusDecode, RefusedReplyChangesNothing) {
    Bytes refused = WithHeader(OP_GET_REPLY, MOB_CARD_STATE, kStatusRefused, Datagram({1, 1}));
    Bytes refusedRadio = Radio(1, 50, 128);
    refusedRadio[2] = kStatusRefused;
    for (const Bytes& datagram : {refused, refusedRadio}) {
        ModemStatus status;
        EXPECT_EQ(Decode(datagram.data(), static_cast<int>(datagram.size()), status, DecodeRules::Monitor),
                  kRefusedReplyEvent);
        EXPECT_EQ(status, ModemStatus());
        EXPECT_EQ(Decode(datagram.data(), static_cast<int>(datagram.size()), status, DecodeRules::Wizard),
                  kNothingHandled);
        EXPECT_EQ(status, ModemStatus());
    }
}

TEST(StatusDecode, MonitorHandsOnUnknownMessagesWithoutDecoding) {
    for (int id : {3, 99, 131, 255}) {
        Bytes datagram = WithHeader(OP_REPORT, id, 0, Bytes(12, 0x55));
        ModemStatus status = Filled();
        EXPECT_EQ(Decode(datagram.data(), static_cast<int>(datagram.size()), status, DecodeRules::Monitor),
                  kUnknownMessageEvent)
            << id;
        EXPECT_EQ(status, Filled());
    }
}

TEST(StatusDecode, ShortOrMissingDatagramsAreDropped) {
    for (DecodeRules rules : {DecodeRules::Monitor, DecodeRules::Wizard}) {
        ModemStatus status;
        Bytes three = Datagram({OP_REPORT, MOB_RRM_STATE, 0});
        EXPECT_EQ(Decode(three.data(), 3, status, rules), kNothingHandled);
        EXPECT_EQ(Decode(nullptr, 14, status, rules), kNothingHandled);
        EXPECT_EQ(status, ModemStatus());
    }
}

// A header with nothing after it: every handler finds no field and changes nothing.
TEST(StatusDecode, HeaderOnlyChangesNothing) {
    const BYTE handled[] = {MOB_VERSION, MOB_EID,  MOB_RRM_STATE,   MOB_RSSI,    MOB_SN_STATE,
                            MOB_TRAFFIC, MOB_BLER, MOB_TEMPERATURE, MOB_ACCOUNT, MOB_CARD_STATE};
    for (BYTE id : handled) {
        Bytes datagram = WithHeader(OP_GET_REPLY, id, 0, Bytes{}, 12);
        ModemStatus status = Filled();
        EXPECT_EQ(Decode(datagram.data(), kHeaderSize, status, DecodeRules::Monitor), id);
        EXPECT_EQ(status, Filled()) << int(id);
    }
}

TEST(StatusDecode, RadioReportFields) {
    Bytes datagram = Radio(1, 28, 130, 0xFF, 0xFF);
    RadioReport r = ReadRadioReport(PayloadView::OfDatagram(datagram.data(), static_cast<int>(datagram.size())));
    EXPECT_EQ(r.channel, 333);
    EXPECT_EQ(r.spni, 65535);
    EXPECT_EQ(r.lock, 1);
    EXPECT_EQ(r.rssi, 28);
    EXPECT_EQ(r.cell, 0x0102);
    EXPECT_EQ(r.event, 130);

    Bytes cut = Truncated(datagram, 7);
    RadioReport partial = ReadRadioReport(PayloadView::OfDatagram(cut.data(), static_cast<int>(cut.size())));
    EXPECT_EQ(partial.rssi, 28);
    EXPECT_FALSE(partial.cell.has_value());
    EXPECT_FALSE(partial.event.has_value());
}

TEST(StatusDecode, DeviceCounters) {
    Bytes datagram = WithHeader(OP_GET_REPLY, MOB_COUNTERS, 0, Datagram({3, 4, 0xEE, 0xEE, 5}));
    DeviceCounters c = ReadDeviceCounters(PayloadView::OfDatagram(datagram.data(), static_cast<int>(datagram.size())));
    EXPECT_EQ(c.resets, 3);
    EXPECT_EQ(c.shutdowns, 4);
    EXPECT_EQ(c.errors, 5);
    Bytes cut = Truncated(datagram, 4);
    DeviceCounters partial = ReadDeviceCounters(PayloadView::OfDatagram(cut.data(), static_cast<int>(cut.size())));
    EXPECT_EQ(partial.shutdowns, 4);
    EXPECT_FALSE(partial.errors.has_value());
}

TEST(StatusDecode, ChannelStateOfEveryEventCode) {
    for (int code = 0; code < 256; ++code) {
        int expected = code >= 128 ? kChannelInService : code == 12 ? kChannelSleeping : kChannelScanning;
        EXPECT_EQ(ChannelStateOf(static_cast<BYTE>(code)), expected) << code;
    }
}

}  // namespace

// The handlers of the messages that feed ModemStatus. Each takes a field only when all of its
// bytes arrived (PayloadView says nullopt otherwise) and leaves the rest of the record alone.
#include "modemlink/modem_status.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// numerator x 100 / denominator, rounded down, in 64 bits; 0 for a zero denominator. A ratio above
// what 32 bits hold (a numerator far above its denominator) is held at the largest value.
DWORD Percent(DWORD numerator, DWORD denominator) {
    if (denominator == 0) return 0;
    uint64_t ratio = static_cast<uint64_t>(numerator) * 100u / denominator;
    return ratio > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max() : static_cast<DWORD>(ratio);
}

void TakeRssi(DWORD raw, ModemStatus& status) {
    status.rssiRaw = raw;
    status.rssiDbm = static_cast<int>(raw) - kRssiReferenceDbm;
}

void OnVersion(const PayloadView& payload, ModemStatus& status) {
    if (!payload.has(kVersionTextOffset, 1)) return;
    const BYTE* text = payload.data() + kVersionTextOffset;
    int available = payload.size() - kVersionTextOffset;
    int n = 0;
    while (n < available && n < kVersionTextMax && text[n] != 0) ++n;
    std::memcpy(status.version, text, static_cast<size_t>(n));
    status.version[n] = '\0';
}

void OnEid(const PayloadView& payload, ModemStatus& status) {
    BYTE eid[kEidBytes];
    if (payload.copy(0, kEidBytes, eid)) FormatEid(eid, status.eid);
}

void OnRadioState(const PayloadView& payload, ModemStatus& status) {
    RadioReport report = ReadRadioReport(payload);
    if (report.event) status.channelState = ChannelStateOf(*report.event);
    if (report.channel) status.channel = *report.channel;
    if (report.rssi) TakeRssi(*report.rssi, status);
    if (report.spni && *report.spni != kSpniUnspecified) status.spni = *report.spni;
    if (report.lock && *report.lock != 0) status.channelLocked = true;
}

void OnRssi(const PayloadView& payload, ModemStatus& status) {
    if (auto value = payload.u16(0)) TakeRssi(*value, status);
}

void OnRegistration(const PayloadView& payload, ModemStatus& status) {
    if (auto nei = payload.u32(0)) FormatNei(*nei, status.nei);
    if (auto code = payload.u8(5)) {
        status.regCode = *code;
        status.registered = *code == kRegCodeRegistered;
    }
}

void OnTraffic(const PayloadView& payload, ModemStatus& status) {
    // Byte counters are 32-bit and wrap like the modem's own counters.
    auto tx1 = payload.u32(4), tx2 = payload.u32(8);
    if (tx1 && tx2) status.txBytes = *tx1 + *tx2;
    auto txNum = payload.u32(20), txDen = payload.u32(24);
    if (txNum && txDen) status.txRatio = Percent(*txNum, *txDen);
    auto rx1 = payload.u32(32), rx2 = payload.u32(36);
    if (rx1 && rx2) status.rxBytes = *rx1 + *rx2;
    auto rxNum = payload.u32(46), rxDen = payload.u32(50);
    if (rxNum && rxDen) status.rxRatio = Percent(*rxNum, *rxDen);
}

void OnBler(const PayloadView& payload, ModemStatus& status) {
    auto blocks = payload.u16(2), errors = payload.u16(6);
    if (blocks && errors && *blocks != 0) status.fwdBler = Percent(*errors, *blocks);
}

void OnTemperature(const PayloadView& payload, ModemStatus& status) {
    if (auto value = payload.s8(0)) status.temperature = *value;
}

void OnAccount(const PayloadView& payload, ModemStatus& status) {
    if (auto active = payload.u8(0)) status.activeAccount = *active;
    if (auto autoReg = payload.u8(1)) status.autoReg = *autoReg;
}

void OnCardState(const PayloadView& payload, ModemStatus& status) {
    auto first = payload.u8(0), second = payload.u8(1);
    if (!first) return;
    status.cardPresent = *first != 0;
    // A card that is not present is not active, whether or not the second flag arrived.
    if (*first == 0) status.cardActive = false;
    else if (second) status.cardActive = *second != 0;
}

struct Handler {
    BYTE msgId;
    void (*apply)(const PayloadView&, ModemStatus&);
};

constexpr Handler kHandlers[] = {
    {MOB_VERSION, OnVersion},         {MOB_EID, OnEid},         {MOB_RRM_STATE, OnRadioState},
    {MOB_RSSI, OnRssi},               {MOB_SN_STATE, OnRegistration}, {MOB_TRAFFIC, OnTraffic},
    {MOB_BLER, OnBler},               {MOB_TEMPERATURE, OnTemperature}, {MOB_ACCOUNT, OnAccount},
    {MOB_CARD_STATE, OnCardState},
};

}  // namespace

int ChannelStateOf(BYTE eventCode) {
    if (eventCode >= kEventInServiceFirst) return kChannelInService;
    if (eventCode == kEventSleep) return kChannelSleeping;
    return kChannelScanning;
}

RadioReport ReadRadioReport(const PayloadView& payload) {
    RadioReport report;
    report.channel = payload.u16(0);
    report.spni = payload.u16(2);
    report.lock = payload.u8(4);
    report.rssi = payload.u8(5);
    report.cell = payload.u16(6);
    report.event = payload.u8(8);
    return report;
}

DeviceCounters ReadDeviceCounters(const PayloadView& payload) {
    return DeviceCounters{payload.u8(0), payload.u8(1), payload.u8(4)};
}

bool ApplyStatusMessage(BYTE msgId, const PayloadView& payload, ModemStatus& status) {
    for (const Handler& handler : kHandlers) {
        if (handler.msgId == msgId) {
            handler.apply(payload, status);
            return true;
        }
    }
    return false;
}

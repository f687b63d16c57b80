#include "status_catalogue.h"

#include <array>
#include <cctype>

#include "status_protocol.h"

namespace modemsim {

namespace {

constexpr uint8_t kModeWirelineRequest = 80;  // MOB_MODE value that leaves CDPD for wireline

const NeiAddress& activeNei(const ModemSettings& s) { return s.neis[static_cast<size_t>(s.reg176 - 1) % 4]; }

std::string zeros(size_t count) { return std::string(count, '\0'); }

// ---- gets ----

std::optional<std::string> getVersion(const LinkContext& c) {
    std::string p;
    putU8(p, 4);  // kept: the version as two numbers
    putU8(p, 21);
    p += std::string(kFirmwareVersion) + " " + std::string(c.model.code) + " CDPD";
    p.push_back('\0');
    return p;
}

std::optional<std::string> getEid(const LinkContext& c) { return eidBytes(c.settings.eid); }

std::optional<std::string> getReports(const LinkContext& c) {
    std::string p;
    putU8(p, c.reportsOn && !c.reportsNever ? 1 : 0);
    return p;
}

std::optional<std::string> getCounters(const LinkContext& c) {
    std::string p;
    putU8(p, static_cast<unsigned>(c.settings.resets));
    putU8(p, static_cast<unsigned>(c.settings.shutdowns));
    putU16(p, 0);
    putU8(p, static_cast<unsigned>(c.settings.errors));
    return p;
}

std::optional<std::string> getAcqPref(const LinkContext& c) {
    std::string p;
    putU8(p, static_cast<unsigned>(sideByteFromRegister(c.settings.reg174)));
    putU8(p, static_cast<unsigned>(c.settings.acqSpniMode));
    putU8(p, static_cast<unsigned>(c.settings.acqKept));
    return p;
}

std::optional<std::string> getSpniList(const LinkContext& c) {
    std::string p;
    putU8(p, static_cast<unsigned>(c.settings.spni.size()));
    for (size_t i = 0; i < 4; ++i) putU16(p, i < c.settings.spni.size() ? static_cast<unsigned>(c.settings.spni[i]) : 0);
    return p + zeros(12);
}

std::optional<std::string> getRadioState(const LinkContext& c) { return radioStatePayload(c.radio.snapshot()); }

std::optional<std::string> getRssi(const LinkContext& c) { return rssiPayload(c.radio.rssi()); }

std::optional<std::string> getTemperature(const LinkContext& c) {
    std::string p;
    putU8(p, static_cast<unsigned>(static_cast<int8_t>(c.radio.temperature())));
    return p;
}

std::optional<std::string> getBler(const LinkContext& c) {
    std::string p;
    putU16(p, 0);
    putU16(p, c.radio.blocksReceived(c.now));
    putU16(p, 0);
    putU16(p, c.radio.blocksInError(c.now));
    return p;
}

std::optional<std::string> getPowerCfg(const LinkContext& c) {
    const auto& kept = c.settings.powerKept;
    std::string p;
    putU8(p, kept[0]);
    putU8(p, kept[1]);
    putU16(p, static_cast<unsigned>(c.settings.sleepSeconds));
    for (size_t i = 2; i < kept.size(); ++i) putU8(p, kept[i]);
    return p;
}

std::optional<std::string> getRegistration(const LinkContext& c) {
    return registrationPayload(c.settings, c.radio.regCode(), c.radio.wantsRegistration());
}

std::optional<std::string> getTraffic(const LinkContext& c) { return trafficPayload(c.radio.traffic(c.now)); }

std::optional<std::string> getNeiList(const LinkContext& c) {
    std::string p;
    for (const NeiAddress& nei : c.settings.neis) putU32(p, neiNumber(nei));
    return p;
}

std::optional<std::string> getAccount(const LinkContext& c) {
    std::string p;
    putU8(p, static_cast<unsigned>(c.settings.reg176 - 1));
    putU8(p, c.settings.autoRegistration ? 1 : 0);
    return p;
}

std::optional<std::string> getRemoteCfg(const LinkContext& c) {
    std::string p;
    putU16(p, static_cast<unsigned>(c.settings.remotePort));
    putU8(p, static_cast<unsigned>(c.settings.remoteMode));
    putU8(p, 0);
    return p;
}

std::optional<std::string> getAutoReg(const LinkContext& c) {
    std::string p;
    putU32(p, c.settings.autoRegistration ? 1 : 0);
    return p;
}

// The card is powered whenever the modem answers; it radiates while registered.
std::optional<std::string> getCardState(const LinkContext& c) {
    if (!c.model.pcCard) return std::nullopt;
    std::string p;
    putU8(p, 1);
    putU8(p, c.radio.registered() ? 1 : 0);
    return p;
}

// ---- sets ----

uint8_t setReports(LinkContext& c, std::string_view p) {
    const uint8_t on = getU8(p, 0);
    if (on > 1) return kStatusBadPayload;
    c.reportsOn = on == 1;
    if (c.reportsOn) {
        // Turning reports on sends the present radio and registration state at once.
        RadioNotice radio;
        radio.kind = RadioNotice::Kind::RadioState;
        radio.radio = c.radio.snapshot();
        c.notices.push_back(radio);
        RadioNotice registration;
        registration.kind = RadioNotice::Kind::Registration;
        registration.regCode = c.radio.regCode();
        c.notices.push_back(registration);
    }
    return kStatusDone;
}

uint8_t setMode(LinkContext& c, std::string_view p) {
    if (getU8(p, 0) != kModeWirelineRequest) return kStatusBadPayload;
    if (!c.model.wireline) return kStatusUnavailable;
    c.wirelineRequested = true;
    return kStatusDone;
}

uint8_t setAcqPref(LinkContext& c, std::string_view p) {
    const int side = getU8(p, 0);
    if (side > 3) return kStatusBadPayload;
    c.change([&](ModemSettings& s) {
        s.reg174 = registerFromSideByte(side);
        s.acqSpniMode = getU8(p, 1);
        s.acqKept = getU8(p, 2);
    });
    return kStatusDone;
}

uint8_t setSpniList(LinkContext& c, std::string_view p) {
    const size_t count = getU8(p, 0);
    if (count > 4) return kStatusBadPayload;
    c.change([&](ModemSettings& s) {
        s.spni.clear();
        for (size_t i = 0; i < count; ++i) s.spni.push_back(getU16(p, 1 + 2 * i));
    });
    return kStatusDone;
}

uint8_t setChannelLock(LinkContext& c, std::string_view p) {
    if (getU8(p, 4) == 0) {
        c.radio.releaseChannel(c.notices);
        return kStatusDone;
    }
    return c.radio.lockChannel(getU16(p, 0), c.now, c.notices) ? kStatusDone : kStatusBadPayload;
}

uint8_t setPowerCfg(LinkContext& c, std::string_view p) {
    c.change([&](ModemSettings& s) {
        s.sleepSeconds = getU16(p, 2);
        s.powerKept[0] = getU8(p, 0);
        s.powerKept[1] = getU8(p, 1);
        for (size_t i = 2; i < s.powerKept.size(); ++i) s.powerKept[i] = getU8(p, i + 2);
    });
    return kStatusDone;
}

uint8_t setRegistration(LinkContext& c, std::string_view p) {
    const uint8_t on = getU8(p, 4);
    if (on > 1) return kStatusBadPayload;
    c.radio.requestRegistration(on == 1, c.now, c.notices);
    return kStatusDone;
}

uint8_t setNeiList(LinkContext& c, std::string_view p) {
    c.change([&](ModemSettings& s) {
        for (size_t i = 0; i < 4; ++i) s.neis[i] = neiFromNumber(getU32(p, 4 * i));
    });
    return kStatusDone;
}

uint8_t setAccount(LinkContext& c, std::string_view p) {
    const uint8_t account = getU8(p, 0), autoReg = getU8(p, 1);
    if (account > 3 || autoReg > 1) return kStatusBadPayload;
    c.change([&](ModemSettings& s) {
        s.reg176 = account + 1;
        s.autoRegistration = autoReg == 1;
    });
    return kStatusDone;
}

uint8_t setRemoteCfg(LinkContext& c, std::string_view p) {
    const uint8_t mode = getU8(p, 2);
    if (mode > 2) return kStatusBadPayload;
    c.change([&](ModemSettings& s) {
        s.remotePort = getU16(p, 0);
        s.remoteMode = mode;
    });
    return kStatusDone;
}

uint8_t setAutoReg(LinkContext& c, std::string_view p) {
    const uint32_t on = getU32(p, 0);
    if (on > 1) return kStatusBadPayload;
    c.change([&](ModemSettings& s) { s.autoRegistration = on == 1; });
    return kStatusDone;
}

constexpr std::array<MessageEntry, 19> kCatalogue{{
    {kMobVersion, getVersion, nullptr, 0},
    {kMobEid, getEid, nullptr, 0},
    {kMobReports, getReports, setReports, 1},
    {kMobMode, nullptr, setMode, 1},
    {kMobCounters, getCounters, nullptr, 0},
    {kMobAcqPref, getAcqPref, setAcqPref, 3},
    {kMobSpniList, getSpniList, setSpniList, 21},
    {kMobRrmState, getRadioState, setChannelLock, 10},
    {kMobRssi, getRssi, nullptr, 0},
    {kMobTemperature, getTemperature, nullptr, 0},
    {kMobBler, getBler, nullptr, 0},
    {kMobPowerCfg, getPowerCfg, setPowerCfg, 10},
    {kMobSnState, getRegistration, setRegistration, 12},
    {kMobTraffic, getTraffic, nullptr, 0},
    {kMobNeiList, getNeiList, setNeiList, 16},
    {kMobAccount, getAccount, setAccount, 2},
    {kMobRemoteCfg, getRemoteCfg, setRemoteCfg, 4},
    {kMobAutoReg, getAutoReg, setAutoReg, 4},
    {kMobCardState, getCardState, nullptr, 0},
}};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : 0;
}

}  // namespace

const MessageEntry* findMessage(uint8_t id) {
    for (const MessageEntry& entry : kCatalogue) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

std::string radioStatePayload(const RrmState& s) {
    std::string p;
    putU16(p, static_cast<unsigned>(s.channel));
    putU16(p, static_cast<unsigned>(s.spni));
    putU8(p, s.locked ? 1 : 0);
    putU8(p, static_cast<unsigned>(s.rssi));
    putU16(p, static_cast<unsigned>(s.cell));
    putU8(p, static_cast<unsigned>(s.event));
    putU8(p, 0);
    return p;
}

std::string rssiPayload(int rssi) {
    std::string p;
    putU16(p, static_cast<unsigned>(rssi));
    return p;
}

std::string registrationPayload(const ModemSettings& settings, int regCode, bool registrationWanted) {
    std::string p;
    putU32(p, neiNumber(activeNei(settings)));
    putU8(p, registrationWanted ? 1 : 0);
    putU8(p, static_cast<unsigned>(regCode));
    return p + zeros(6);
}

std::string trafficPayload(const TrafficCounters& t) {
    std::string p = zeros(4);
    putU32(p, t.tx[0]);
    putU32(p, t.tx[1]);
    p += zeros(8);
    putU32(p, t.txNumerator);
    putU32(p, t.txDenominator);
    p += zeros(4);
    putU32(p, t.rx[0]);
    putU32(p, t.rx[1]);
    p += zeros(6);
    putU32(p, t.rxNumerator);
    putU32(p, t.rxDenominator);
    return p;
}

std::string eidBytes(std::string_view eidText) {
    std::string bytes(6, '\0');
    for (size_t i = 0; i < 6; ++i) {
        const char high = 2 * i < eidText.size() ? eidText[2 * i] : '0';
        const char low = 2 * i + 1 < eidText.size() ? eidText[2 * i + 1] : '0';
        bytes[5 - i] = static_cast<char>(hexDigit(high) * 16 + hexDigit(low));
    }
    return bytes;
}

int sideByteFromRegister(int reg174) {
    constexpr int kSide[] = {2, 3, 0, 1};  // registers 1..4
    return reg174 >= 1 && reg174 <= 4 ? kSide[reg174 - 1] : 2;
}

int registerFromSideByte(int side) {
    constexpr int kRegister[] = {3, 4, 1, 2};  // bytes 0..3
    return side >= 0 && side <= 3 ? kRegister[side] : 1;
}

}  // namespace modemsim

#include "status_protocol.h"

#include <array>
#include <charconv>
#include <utility>

#include "text_util.h"

namespace modemsim {

namespace {

constexpr std::array<std::pair<uint8_t, std::string_view>, 19> kNames{{
    {kMobVersion, "MOB_VERSION"},         {kMobEid, "MOB_EID"},
    {kMobReports, "MOB_REPORTS"},         {kMobMode, "MOB_MODE"},
    {kMobCounters, "MOB_COUNTERS"},       {kMobAcqPref, "MOB_ACQ_PREF"},
    {kMobSpniList, "MOB_SPNI_LIST"},      {kMobRrmState, "MOB_RRM_STATE"},
    {kMobRssi, "MOB_RSSI"},               {kMobTemperature, "MOB_TEMPERATURE"},
    {kMobBler, "MOB_BLER"},               {kMobPowerCfg, "MOB_POWER_CFG"},
    {kMobSnState, "MOB_SN_STATE"},        {kMobTraffic, "MOB_TRAFFIC"},
    {kMobNeiList, "MOB_NEI_LIST"},        {kMobAccount, "MOB_ACCOUNT"},
    {kMobRemoteCfg, "MOB_REMOTE_CFG"},    {kMobAutoReg, "MOB_AUTO_REG"},
    {kMobCardState, "MOB_CARD_STATE"},
}};

}  // namespace

std::optional<StatusDatagram> parseStatusDatagram(std::string_view bytes) {
    if (bytes.size() < kHeaderSize) return std::nullopt;
    StatusDatagram datagram;
    datagram.op = static_cast<uint8_t>(bytes[0]);
    datagram.msgId = static_cast<uint8_t>(bytes[1]);
    datagram.status = static_cast<uint8_t>(bytes[2]);
    const size_t length = static_cast<uint8_t>(bytes[3]);
    datagram.payload = std::string(bytes.substr(kHeaderSize, length));
    return datagram;
}

std::string encodeStatusDatagram(const StatusDatagram& datagram) {
    const std::string_view payload = std::string_view(datagram.payload).substr(0, 255);
    std::string out;
    out.reserve(kHeaderSize + payload.size());
    putU8(out, datagram.op);
    putU8(out, datagram.msgId);
    putU8(out, datagram.status);
    putU8(out, static_cast<unsigned>(payload.size()));
    out += payload;
    return out;
}

std::optional<std::string_view> messageName(uint8_t msgId) {
    for (const auto& [id, name] : kNames) {
        if (id == msgId) return name;
    }
    return std::nullopt;
}

std::optional<uint8_t> parseByteNumber(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || ec != std::errc() || stop != end || value > 255) return std::nullopt;
    return static_cast<uint8_t>(value);
}

std::optional<uint8_t> messageByName(std::string_view text) {
    for (const auto& [id, name] : kNames) {
        if (equalsIgnoreCase(name, text)) return id;
    }
    return parseByteNumber(text);
}

void putU8(std::string& out, unsigned value) { out.push_back(static_cast<char>(value & 0xff)); }

void putU16(std::string& out, unsigned value) {
    putU8(out, value);
    putU8(out, value >> 8);
}

void putU32(std::string& out, uint32_t value) {
    putU16(out, value & 0xffff);
    putU16(out, value >> 16);
}

uint8_t getU8(std::string_view in, size_t at) { return at < in.size() ? static_cast<uint8_t>(in[at]) : 0; }

uint16_t getU16(std::string_view in, size_t at) {
    if (at + 2 > in.size()) return 0;
    return static_cast<uint16_t>(getU8(in, at) | (getU8(in, at + 1) << 8));
}

uint32_t getU32(std::string_view in, size_t at) {
    if (at + 4 > in.size()) return 0;
    return static_cast<uint32_t>(getU16(in, at)) | (static_cast<uint32_t>(getU16(in, at + 2)) << 16);
}

uint32_t neiNumber(const NeiAddress& address) {
    return (static_cast<uint32_t>(address[0]) << 24) | (static_cast<uint32_t>(address[1]) << 16) |
           (static_cast<uint32_t>(address[2]) << 8) | address[3];
}

NeiAddress neiFromNumber(uint32_t number) {
    return {static_cast<uint8_t>(number >> 24), static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 8),
            static_cast<uint8_t>(number)};
}

}  // namespace modemsim

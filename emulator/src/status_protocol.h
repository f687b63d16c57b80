// The modem's status protocol on the link: the 4-byte header every datagram carries, the
// operation codes, the message numbers and the byte orders of the payloads.
//
//   offset 0  op       0 get, 1 get reply, 2 set, 3 set reply, 5 report
//   offset 1  msgId    message number
//   offset 2  status   0 in requests; in replies 0 done, anything else a failure
//   offset 3  length   payload bytes that follow
//   offset 4  payload
//
// Numbers in payloads are little-endian. An NEI is a 32-bit little-endian number whose most
// significant byte is the first dotted octet, so 10.1.2.3 travels as 03 02 01 0A.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "modem_settings.h"

namespace modemsim {

inline constexpr uint8_t kOpGet = 0;
inline constexpr uint8_t kOpGetReply = 1;
inline constexpr uint8_t kOpSet = 2;
inline constexpr uint8_t kOpSetReply = 3;
inline constexpr uint8_t kOpReport = 5;

// Reply status values. The modem's own choice of failure values: 0x83 is the one the monitor
// acts on, so everything a modem may simply not offer (a PC-card flag on a serial modem, a mode it
// lacks, a scenario's refusal) answers with it.
inline constexpr uint8_t kStatusDone = 0x00;
inline constexpr uint8_t kStatusUnknown = 0x81;      // no such message, or not for this operation
inline constexpr uint8_t kStatusBadPayload = 0x82;   // payload shorter than the layout, or a value out of range
inline constexpr uint8_t kStatusUnavailable = 0x83;  // not available on this modem, or refused

// Message numbers.
inline constexpr uint8_t kMobVersion = 0;
inline constexpr uint8_t kMobEid = 1;
inline constexpr uint8_t kMobReports = 2;
inline constexpr uint8_t kMobMode = 4;
inline constexpr uint8_t kMobCounters = 7;
inline constexpr uint8_t kMobAcqPref = 34;
inline constexpr uint8_t kMobSpniList = 37;
inline constexpr uint8_t kMobRrmState = 38;
inline constexpr uint8_t kMobRssi = 40;
inline constexpr uint8_t kMobTemperature = 46;
inline constexpr uint8_t kMobBler = 47;
inline constexpr uint8_t kMobPowerCfg = 50;
inline constexpr uint8_t kMobSnState = 64;
inline constexpr uint8_t kMobTraffic = 65;
inline constexpr uint8_t kMobNeiList = 67;
inline constexpr uint8_t kMobAccount = 68;
inline constexpr uint8_t kMobRemoteCfg = 69;
inline constexpr uint8_t kMobAutoReg = 72;
inline constexpr uint8_t kMobCardState = 160;

inline constexpr size_t kHeaderSize = 4;

struct StatusDatagram {
    uint8_t op = 0;
    uint8_t msgId = 0;
    uint8_t status = 0;
    std::string payload;
    bool operator==(const StatusDatagram&) const = default;
};

// Reads the header. The payload is what the length field names, cut to the bytes present (a
// datagram shorter than its length field yields the shorter payload). Nothing for fewer than 4
// bytes.
std::optional<StatusDatagram> parseStatusDatagram(std::string_view bytes);

// Header and payload; a payload over 255 bytes is cut to 255 (the length is one byte).
std::string encodeStatusDatagram(const StatusDatagram& datagram);

// "MOB_EID" for 1, and so on; nothing for a number outside the catalogue.
std::optional<std::string_view> messageName(uint8_t msgId);
// The number of a catalogue name ("MOB_EID", any case) or of a decimal or 0x-hex number 0..255.
std::optional<uint8_t> messageByName(std::string_view text);
// A decimal or 0x-hexadecimal number 0..255.
std::optional<uint8_t> parseByteNumber(std::string_view text);

// Little-endian fields.
void putU8(std::string& out, unsigned value);
void putU16(std::string& out, unsigned value);
void putU32(std::string& out, uint32_t value);
// Fields read from a payload; a field that is not wholly present reads as 0 (callers check the
// length first where it matters).
uint8_t getU8(std::string_view in, size_t at);
uint16_t getU16(std::string_view in, size_t at);
uint32_t getU32(std::string_view in, size_t at);

// An NEI address (dotted octets in order) as the 32-bit number of the protocol, and back.
uint32_t neiNumber(const NeiAddress& address);
NeiAddress neiFromNumber(uint32_t number);

}  // namespace modemsim

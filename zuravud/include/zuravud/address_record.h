// The 316-byte address record of a Windows 9x dial-up connection, as stored (scrambled) in the
// binary value named after the connection under HKEY_CURRENT_USER "RemoteAccess\Addresses".
//
// Layout of the plain record (little-endian numbers, NUL-padded texts):
//
//   offset size  field
//        0    4  record size, 316
//        4    4  layout version, 1
//        8    4  country id (1)
//       12    4  country code (1)
//       16    4  framing: 1 PPP, 2 serial line framing with the CDPD dial script
//       20    4  network protocols: 4 (IP)
//       24    4  frame size, 1006
//       28    4  connect speed in bit/s (19200 serial modems, 57600 the PC card)
//       32    8  reserved, 0
//       40    1  attachment: 0 serial modem, 1 PC card
//       41    1  dial script: 0 none, 1 the connection's "PPPScript" value names it
//       42    1  reserved, 0
//       43    1  session flags: bit 0 set = do not log on to the network
//       44   17  device type, "modem"
//       61  129  device name: the Windows modem name ("DriverDesc") the connection dials through
//      190   11  area code
//      201  115  phone number
//
// Scrambling: byte i of the stored record is the plain byte XOR ((i + 1) * 29) mod 256. The key
// of byte 43 is 0xFC, so the stored byte 0xFD means "no network logon" and 0xFC means "log on to
// the network" (the setup wizard's logon choice for PPP connections sets byte 43 to 0xFC).
//
// Header-only, so that the dial-up service can read the records the library writes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace zuravud {

constexpr size_t kAddressRecordSize = 316;
using AddressRecord = std::array<uint8_t, kAddressRecordSize>;

namespace address_record {
constexpr size_t kSize = 0;
constexpr size_t kVersion = 4;
constexpr size_t kCountryId = 8;
constexpr size_t kCountryCode = 12;
constexpr size_t kFraming = 16;
constexpr size_t kNetProtocols = 20;
constexpr size_t kFrameSize = 24;
constexpr size_t kSpeed = 28;
constexpr size_t kAttachment = 40;
constexpr size_t kDialScript = 41;
constexpr size_t kSessionFlags = 43;
constexpr size_t kDeviceType = 44;
constexpr size_t kDeviceTypeSize = 17;
constexpr size_t kDeviceName = 61;
constexpr size_t kDeviceNameSize = 129;
constexpr size_t kAreaCode = 190;
constexpr size_t kAreaCodeSize = 11;
constexpr size_t kPhoneNumber = 201;
constexpr size_t kPhoneNumberSize = 115;

constexpr uint32_t kFramingPpp = 1;
constexpr uint32_t kFramingSerial = 2;
constexpr uint8_t kNoNetworkLogon = 0x01;
constexpr uint8_t kLogonByte = 0xFC;  // stored byte 43 of a connection that logs on

constexpr uint8_t scrambleKey(size_t offset) { return static_cast<uint8_t>(((offset + 1) * 29) & 0xff); }
}  // namespace address_record

// What a record says, in plain form.
struct AddressRecordFields {
    uint32_t framing = address_record::kFramingPpp;
    uint32_t speed = 19200;
    bool pcCard = false;
    bool dialScript = false;
    bool networkLogon = false;
    const char* deviceName = "";
    const char* areaCode = "";
    const char* phoneNumber = "";
};

constexpr void putNumber(AddressRecord& plain, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) plain[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

constexpr void putText(AddressRecord& plain, size_t offset, size_t size, const char* text) {
    for (size_t i = 0; i + 1 < size && text[i] != '\0'; ++i) plain[offset + i] = static_cast<uint8_t>(text[i]);
}

constexpr void scramble(AddressRecord& record) {
    for (size_t i = 0; i < kAddressRecordSize; ++i) record[i] ^= address_record::scrambleKey(i);
}

// The stored (scrambled) form of a record.
constexpr AddressRecord encodeAddressRecord(const AddressRecordFields& fields) {
    namespace ar = address_record;
    AddressRecord plain{};
    putNumber(plain, ar::kSize, kAddressRecordSize);
    putNumber(plain, ar::kVersion, 1);
    putNumber(plain, ar::kCountryId, 1);
    putNumber(plain, ar::kCountryCode, 1);
    putNumber(plain, ar::kFraming, fields.framing);
    putNumber(plain, ar::kNetProtocols, 4);
    putNumber(plain, ar::kFrameSize, 1006);
    putNumber(plain, ar::kSpeed, fields.speed);
    plain[ar::kAttachment] = fields.pcCard ? 1 : 0;
    plain[ar::kDialScript] = fields.dialScript ? 1 : 0;
    plain[ar::kSessionFlags] = fields.networkLogon ? 0 : ar::kNoNetworkLogon;
    putText(plain, ar::kDeviceType, ar::kDeviceTypeSize, "modem");
    putText(plain, ar::kDeviceName, ar::kDeviceNameSize, fields.deviceName);
    putText(plain, ar::kAreaCode, ar::kAreaCodeSize, fields.areaCode);
    putText(plain, ar::kPhoneNumber, ar::kPhoneNumberSize, fields.phoneNumber);
    scramble(plain);
    return plain;
}

// A stored record read back in plain form.
struct DecodedAddressRecord {
    uint32_t size = 0;
    uint32_t version = 0;
    uint32_t framing = 0;
    uint32_t netProtocols = 0;
    uint32_t frameSize = 0;
    uint32_t speed = 0;
    bool pcCard = false;
    bool dialScript = false;
    bool networkLogon = false;
    std::string deviceType;
    std::string deviceName;
    std::string areaCode;
    std::string phoneNumber;
};

// False when the bytes are not a record of this layout (wrong length, size or version).
inline bool decodeAddressRecord(const uint8_t* stored, size_t length, DecodedAddressRecord& out) {
    namespace ar = address_record;
    if (!stored || length != kAddressRecordSize) return false;
    AddressRecord plain{};
    std::memcpy(plain.data(), stored, kAddressRecordSize);
    scramble(plain);  // XOR undoes itself
    auto number = [&](size_t offset) {
        return static_cast<uint32_t>(plain[offset]) | static_cast<uint32_t>(plain[offset + 1]) << 8 |
               static_cast<uint32_t>(plain[offset + 2]) << 16 | static_cast<uint32_t>(plain[offset + 3]) << 24;
    };
    auto text = [&](size_t offset, size_t size) {
        std::string out;
        for (size_t i = 0; i < size && plain[offset + i] != 0; ++i) out += static_cast<char>(plain[offset + i]);
        return out;
    };
    out.size = number(ar::kSize);
    out.version = number(ar::kVersion);
    if (out.size != kAddressRecordSize || out.version != 1) return false;
    out.framing = number(ar::kFraming);
    out.netProtocols = number(ar::kNetProtocols);
    out.frameSize = number(ar::kFrameSize);
    out.speed = number(ar::kSpeed);
    out.pcCard = plain[ar::kAttachment] != 0;
    out.dialScript = plain[ar::kDialScript] != 0;
    out.networkLogon = (plain[ar::kSessionFlags] & ar::kNoNetworkLogon) == 0;
    out.deviceType = text(ar::kDeviceType, ar::kDeviceTypeSize);
    out.deviceName = text(ar::kDeviceName, ar::kDeviceNameSize);
    out.areaCode = text(ar::kAreaCode, ar::kAreaCodeSize);
    out.phoneNumber = text(ar::kPhoneNumber, ar::kPhoneNumberSize);
    return true;
}

}  // namespace zuravud

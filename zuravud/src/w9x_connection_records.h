// The fixed values of a Windows 9x dial-up connection (HKEY_CURRENT_USER "RemoteAccess").
#pragma once

#include <cstdint>

namespace zuravud {

constexpr const char* kRemoteAccessKey = "RemoteAccess";
constexpr const char* kAddressesKey = "RemoteAccess\\Addresses";
constexpr const char* kProfileKeyPrefix = "RemoteAccess\\Profile\\";
constexpr const char* kZededarProfileKey = "RemoteAccess\\Profile\\ZededarCDPD";
constexpr const char* kRovederirProfileKey = "RemoteAccess\\Profile\\RovederirCDPD";
constexpr const char* kIpValue = "IP";

constexpr uint8_t kEnableRedial[4] = {0x00, 0x00, 0x00, 0x00};
constexpr uint8_t kRedialTry[4] = {0x01, 0x00, 0x00, 0x00};
constexpr uint8_t kRedialWait[4] = {0x00, 0x00, 0x00, 0x00};
constexpr uint8_t kEnableImplicit[4] = {0x01, 0x00, 0x00, 0x00};
constexpr uint8_t kWizard[4] = {0x80, 0x00, 0x00, 0x00};
constexpr uint8_t kMode[4] = {0x00, 0x00, 0x00, 0x00};

// IP records: size 28, a flag word, then five zero numbers; bytes 12 to 15 hold the DNS address.
constexpr uint8_t kIpRecordScript[28] = {0x1c, 0, 0, 0, 0x07};
constexpr uint8_t kIpRecordPpp[28] = {0x1c, 0, 0, 0, 0x02};

// Terminal records: 44, 0, 7, 3000, 3000, -1, -1, 319, 189, 704, 551 (script) and 0, 0, 7 (PPP).
constexpr uint8_t kTerminalScript[44] = {0x2c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00,
                                         0x00, 0xb8, 0x0b, 0x00, 0x00, 0xb8, 0x0b, 0x00, 0x00, 0xff, 0xff,
                                         0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x3f, 0x01, 0x00, 0x00, 0xbd,
                                         0x00, 0x00, 0x00, 0xc0, 0x02, 0x00, 0x00, 0x27, 0x02, 0x00, 0x00};
constexpr uint8_t kTerminalPpp[44] = {0, 0, 0, 0, 0, 0, 0, 0, 0x07};

}  // namespace zuravud

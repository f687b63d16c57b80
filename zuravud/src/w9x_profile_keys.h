// Registry places and fixed records of a Windows 9x modem profile (HKEY_LOCAL_MACHINE).
#pragma once

#include <cstdint>

namespace zuravud {

constexpr const char* kInstanceRoot = "Enum\\Root\\Modem";
constexpr const char* kInstanceKeyFormat = "Enum\\Root\\Modem\\%04d";
constexpr const char* kClassKey = "System\\CurrentControlSet\\Services\\Class\\";  // + "Driver" text
constexpr const char* kModemClassKey = "System\\CurrentControlSet\\Services\\Class\\Modem";
constexpr const char* kDriverKeyFormat = "System\\CurrentControlSet\\Services\\Class\\Modem\\%04d";
constexpr const char* kDriverTextFormat = "Modem\\%04d";
constexpr const char* kVcommKey = "System\\CurrentControlSet\\Services\\VxD\\VCOMM";
constexpr const char* kRovederirModelName = "Zaverav Rovederir CDPD";

constexpr int kHighestNumber = 9998;  // instance and driver numbers run from 0 to 9998

// The system's modem default-settings record: five little-endian numbers 60, 0, 0, 1, 0x1D3.
constexpr uint8_t kDefault1[20] = {0x3c, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0xd3, 0x01, 0, 0};
constexpr uint8_t kDefaultZero[20] = {};

// The serial-port record (DCB): length 28, 19200 baud, flags 0x2015 (binary mode, CTS output flow
// control, DTR on, RTS handshake), XON/XOFF limits 10, 8 data bits, no parity, one stop bit, XON
// 0x11, XOFF 0x13; the last two reserved bytes tell the three records apart.
constexpr uint8_t kDcb1[28] = {0x1c, 0x00, 0x00, 0x00, 0x00, 0x4b, 0x00, 0x00, 0x15, 0x20, 0x00, 0x00, 0x00, 0x00,
                               0x0a, 0x00, 0x0a, 0x00, 0x08, 0x00, 0x00, 0x11, 0x13, 0x00, 0x00, 0x00, 0x50, 0xe7};
constexpr uint8_t kDcb2[28] = {0x1c, 0x00, 0x00, 0x00, 0x00, 0x4b, 0x00, 0x00, 0x15, 0x20, 0x00, 0x00, 0x00, 0x00,
                               0x0a, 0x00, 0x0a, 0x00, 0x08, 0x00, 0x00, 0x11, 0x13, 0x00, 0x00, 0x00, 0x50, 0x7e};
constexpr uint8_t kDcb3[28] = {0x1c, 0x00, 0x00, 0x00, 0x00, 0x4b, 0x00, 0x00, 0x15, 0x20, 0x00, 0x00, 0x00, 0x00,
                               0x0a, 0x00, 0x0a, 0x00, 0x08, 0x00, 0x00, 0x11, 0x13, 0x00, 0x00, 0x00, 0xd4, 0x80};

constexpr uint8_t kZeroFlags[4] = {0, 0, 0, 0};

}  // namespace zuravud

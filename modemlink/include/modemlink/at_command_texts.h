// The command texts of the modem's AT dialect, exactly as they go over the line. The caller of
// MdmAtCmd supplies each line terminator; note the two that are not CR LF (the NEI write ends in
// CR and the letter "y", the dial command in CR alone).
#pragma once

namespace mdm {

inline constexpr const char kCmdAt[] = "AT\r\n";
// SLIP END, three plus signs, SLIP END: brings a modem that still passes SLIP data back to command mode.
inline constexpr const char kCmdEscape[] = "\xC0+++\xC0";
inline constexpr const char kCmdEchoOffVerbose[] = "ATE0V1\r\n";
inline constexpr const char kCmdEchoOff[] = "ATE0\r\n";
// Echo on, store the profile, then echo off again until the port is closed.
inline constexpr const char kCmdStoreProfile[] = "ATE1&WE0\r\n";
inline constexpr const char kFmtSetRegister[] = "AT+WS%d=%d\r\n";
inline constexpr const char kFmtQueryRegister[] = "AT+WS%d?\r\n";
inline constexpr const char kCmdReadEsn[] = "AT+WVESN\r\n";
inline constexpr const char kCmdReadEid[] = "AT+WPEID\r\n";
inline constexpr const char kCmdReadNam[] = "AT+WPNAM?\r\n";
inline constexpr const char kFmtWriteNam[] = "AT+WPNAM=%s,%d,%d\r\n";
inline constexpr const char kCmdReadRssi[] = "AT+WPRSSI\r\n";
inline constexpr const char kCmdReadNei[] = "AT+WPNEI?\r\n";
inline constexpr const char kFmtWriteNei[] = "AT+WPNEI=%d.%d.%d.%d\ry";
inline constexpr const char kCmdReadSpni[] = "AT+WPSPNI?\r\n";
inline constexpr const char kFmtWriteSpni[] = "AT+WPSPNI=%d,%d,%d,%d\r\n";
inline constexpr const char kCmdClearSpni[] = "AT+WPSPNI=\r\n";
inline constexpr const char kFmtSetSpeed[] = "AT+IPR=%i\r\n";
inline constexpr const char kCmdIdentify[] = "ATI3\r\n";
inline constexpr const char kFmtDial[] = "ATDT%s\r";
inline constexpr const char kCmdHangUp[] = "+++ATH0\r\n";

// Echo lines: the command text without its terminator, compared without regard to case.
inline constexpr const char kEchoReadNam[] = "AT+WPNAM?";
inline constexpr const char kEchoReadRssi[] = "AT+WPRSSI";
inline constexpr const char kEchoReadSpni[] = "AT+WPSPNI?";
inline constexpr const char kEchoReadEsn[] = "AT+WVESN";
inline constexpr const char kEchoIdentify[] = "ATI3";

// Final result texts.
inline constexpr const char kResultOk[] = "OK";
inline constexpr const char kResultError[] = "ERROR";
inline constexpr const char kResultConnect[] = "CONNECT";

}  // namespace mdm

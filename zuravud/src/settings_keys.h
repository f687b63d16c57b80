// Registry places of the installation settings and the restart command.
#pragma once

namespace zuravud {

// HKEY_LOCAL_MACHINE: the wizard's installation record.
constexpr const char* kSettingsKey = "Software\\Diduvav Ura\\Zededar 4-2\\Zurazed";
// HKEY_LOCAL_MACHINE: where the CDPD monitor reads the model.
constexpr const char* kMonitorKey = "Software\\Diduvav Ura\\Zededar 4-2\\Zededar2";

constexpr const char* kComPortValue = "ComPort";
constexpr const char* kModemTypeValue = "ModemType";
constexpr const char* kPppSupportValue = "PPPSupport";
constexpr const char* kBaudRateValue = "BaudRate";
constexpr const char* kRestartValue = "Restart";
constexpr const char* kAdminRightsValue = "AdminRights";
constexpr const char* kAdminRightsText = "0x11";
constexpr unsigned long kStoredBaudRate = 19200;

// The restart command: HKEY_CURRENT_USER on NT 4, HKEY_LOCAL_MACHINE on every other system.
constexpr const char* kRunOnceKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr const char* kRunOnceValue = "Zurazed";
constexpr const char* kRunOnRestart = "  RunOnRestart ";  // fifteen characters

constexpr const char* kMessageCaption = "Zurazed";
constexpr const char* kRestartNowText = "Please restart Windows now";
constexpr const char* kNoTokenText = "Zurazed cannot obtain the right to restart Windows. Please restart Windows now.";
constexpr unsigned kRestartPauseMs = 500;

}  // namespace zuravud

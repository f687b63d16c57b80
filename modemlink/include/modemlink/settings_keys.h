// The suite's settings tree in the registry: key and value names, and who writes and reads them.
// The values written by one program and read by another are the contract between the programs.
#pragma once

#include "win32_types.h"

namespace mdm {

inline constexpr const char kSettingsRootKey[] = "Software\\Diduvav Ura\\Zededar 4-2";

// HKEY_LOCAL_MACHINE: the wizard's installation record (written through the installation library).
inline constexpr const char kZurazedKey[] = "Software\\Diduvav Ura\\Zededar 4-2\\Zurazed";
inline constexpr const char kValueComPort[] = "ComPort";          // string, "COM1"
inline constexpr const char kValueModemType[] = "ModemType";      // string, a registry code of the model
inline constexpr const char kValuePppSupport[] = "PPPSupport";    // DWORD, 1 PPP, 0 SLIP (dial script)
inline constexpr const char kValueBaudRate[] = "BaudRate";        // DWORD, bit/s
inline constexpr const char kValueRestart[] = "Restart";          // DWORD, 1 a restart is pending
inline constexpr const char kValueAdminRights[] = "AdminRights";  // string, written only as a probe
inline constexpr const char kAdminRightsProbe[] = "0x11";
inline constexpr DWORD kInstalledBaudRate = 19200;                // "BaudRate" at installation

// "Zededar2": HKEY_LOCAL_MACHINE "ModemType" and one subkey per registry code; HKEY_CURRENT_USER
// the CDPD monitor's own settings.
inline constexpr const char kZededar2Key[] = "Software\\Diduvav Ura\\Zededar 4-2\\Zededar2";
inline constexpr const char kValueConnectoid[] = "Connectoid";    // string, in the model's subkey
inline constexpr const char kValueHasAmps[] = "HasAMPS";          // DWORD, in the model's subkey
inline constexpr const char kValueHasWireline[] = "HasWireline";  // DWORD, in the model's subkey
inline constexpr const char kValueLogEnable[] = "LogEnable";
inline constexpr const char kValueLogWindowEnabled[] = "LogWindowEnabled";
inline constexpr const char kValueLogVerbose[] = "LogVerbose";
inline constexpr const char kValueLogMaxSize[] = "LogMaxSize";
inline constexpr const char kValueLogFileNum[] = "LogFileNum";
inline constexpr const char kValueWindowPosition[] = "WindowPosition";

// HKEY_LOCAL_MACHINE: the Toolkit's stored account profiles, one subkey per registry code (or device).
inline constexpr const char kToolkitKey[] = "Software\\Diduvav Ura\\Zededar 4-2\\Toolkit";
inline constexpr const char kFmtAccountValue[] = "Account%d";

// HKEY_CURRENT_USER: the CSC monitor's "WindowPosition".
inline constexpr const char kCellMonKey[] = "Software\\Diduvav Ura\\Zededar 4-2\\CellMon";

}  // namespace mdm

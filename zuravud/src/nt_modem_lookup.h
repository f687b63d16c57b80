// The NT 4 and Windows 2000 look-up of a modem installed by the system's modem installer: device
// instances below an enumerator key, each naming its driver key under
// "SYSTEM\CurrentControlSet\Control\Class\".
#pragma once

namespace zuravud {

constexpr const char* kNtEnumRoot = "SYSTEM\\CurrentControlSet\\Enum\\Root\\";
constexpr const char* kW2kModemEnum = "SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM";
constexpr const char* kRovederirCardKey = "SYSTEM\\CurrentControlSet\\Enum\\PCMCIA\\Zaverav-Rovederir_Modem-6857";
constexpr const char* kRovederirCardInstance = "1";
constexpr const char* kNtClassKey = "SYSTEM\\CurrentControlSet\\Control\\Class\\";
constexpr unsigned long kMaximumPortSpeed = 19200;

enum class ModemLookup {
    Find,    // NT 4: change nothing; the driver key must exist
    Repair,  // 2000: open the driver key for writing, set the speed and the port of the one found
};

// Walks at most 100 instances of `enumKey` (created when missing and the user may). An instance
// matches when its "DeviceDesc" and "DriverDesc" begin with `device` and its "Mfg" with
// `manufacturer` (without regard to case). Find: true for a match attached to `comPort`.
// Repair: true for the first match, which then gets "MaximumPortSpeed" 19200 and, when it is
// attached elsewhere, "AttachedTo" = `comPort`. Ports compare whole, without regard to case.
bool findInstalledModem(const char* enumKey, const char* device, const char* manufacturer, const char* comPort,
                        ModemLookup mode);

}  // namespace zuravud

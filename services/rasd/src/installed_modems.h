// The modems installed in the emulated system, as the flavour's registry keeps them:
// 9x  HKLM "System\CurrentControlSet\Services\Class\Modem\NNNN" ("DriverDesc", "AttachedTo", "DCB")
// NT  HKLM "SYSTEM\CurrentControlSet\Control\Class\{4D36E96D-E325-11CE-BFC1-08002BE10318}\NNNN"
//     ("DriverDesc", "AttachedTo", "MaximumPortSpeed"), and every driver key that a device
//     instance under "SYSTEM\CurrentControlSet\Enum\Root" or "...\Enum\PCMCIA" names in "Driver".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32.h"

namespace rasd {

struct InstalledModem {
    std::string description;  // "DriverDesc"
    std::string attachedTo;   // "AttachedTo", e.g. "COM3"
    DWORD speed = 0;          // the port speed the installation records; 0 when none
};

std::vector<InstalledModem> installedModems();

// The modem a dial-up entry names: the first whose description equals the device name (without
// regard to case), else the first whose description begins with it.
std::optional<InstalledModem> findModem(const std::string& deviceName);

// "COM3" -> 3; 0 when the text is not a port name.
int comPortNumber(const std::string& name);

}  // namespace rasd

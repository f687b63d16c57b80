// What dialling an entry means: the entry's device and number from the flavour's store (9x: the
// address record under HKEY_CURRENT_USER "RemoteAccess\Addresses"; NT: the phonebook, through
// RasGetEntryPropertiesA), and the COM port of the installed modem the entry names.
#pragma once

#include <string>

#include "win32.h"

namespace rasd {

struct DialTarget {
    std::string entry;
    std::string deviceType = "modem";
    std::string deviceName;
    std::string phoneNumber;
    int comNumber = 0;
    DWORD speed = 19200;
};

// 0 and the target, or the RAS error for RasDialA: ERROR_CANNOT_FIND_PHONEBOOK_ENTRY (no such
// entry), ERROR_CORRUPT_PHONEBOOK (a 9x record that cannot be read), ERROR_PORT_NOT_AVAILABLE (no
// installed modem of that name, or one without a port), or the phonebook's error. A non-empty
// `phoneNumber` replaces the entry's number.
DWORD findDialTarget(const std::string& entry, const std::string& phoneNumber, DialTarget& target);

}  // namespace rasd

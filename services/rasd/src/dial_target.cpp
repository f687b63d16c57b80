#include "dial_target.h"

#include <vector>

#include "installed_modems.h"
#include "zuravud/address_record.h"
#include "zv/debug_trace.h"
#include "zv/root.h"

namespace rasd {
namespace {

// The entry of a 9x flavour: its address record.
DWORD read9xEntry(const std::string& entry, DialTarget& target) {
    HKEY addresses = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "RemoteAccess\\Addresses", 0, KEY_READ, &addresses) != ERROR_SUCCESS)
        return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    std::vector<BYTE> record(1024);
    DWORD size = static_cast<DWORD>(record.size()), type = 0;
    LONG status = RegQueryValueExA(addresses, entry.c_str(), nullptr, &type, record.data(), &size);
    RegCloseKey(addresses);
    if (status != ERROR_SUCCESS) return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    zuravud::DecodedAddressRecord decoded;
    if (!zuravud::decodeAddressRecord(record.data(), size, decoded)) {
        zv::debugTrace("dial-up: the address record of \"" + entry + "\" cannot be read");
        return ERROR_CORRUPT_PHONEBOOK;
    }
    target.deviceType = decoded.deviceType.empty() ? "modem" : decoded.deviceType;
    target.deviceName = decoded.deviceName;
    target.phoneNumber = decoded.areaCode + decoded.phoneNumber;
    target.speed = decoded.speed;
    return ERROR_SUCCESS;
}

DWORD readNtEntry(const std::string& entry, DialTarget& target) {
    RASENTRYA record{};
    record.dwSize = sizeof record;
    DWORD size = sizeof record;
    DWORD status = RasGetEntryPropertiesA(nullptr, entry.c_str(), &record, &size, nullptr, nullptr);
    if (status != ERROR_SUCCESS) return status;
    target.deviceType = record.szDeviceType[0] ? record.szDeviceType : "modem";
    target.deviceName = record.szDeviceName;
    target.phoneNumber = record.szLocalPhoneNumber;
    target.speed = 0;  // NT entries leave the speed to the modem's installation
    return ERROR_SUCCESS;
}

}  // namespace

DWORD findDialTarget(const std::string& entry, const std::string& phoneNumber, DialTarget& target) {
    target = DialTarget{};
    target.entry = entry;
    if (entry.empty()) return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    const bool nt = zv::isNtFlavour(zv::currentRoot().config().os);
    DWORD status = nt ? readNtEntry(entry, target) : read9xEntry(entry, target);
    if (status != ERROR_SUCCESS) return status;
    if (!phoneNumber.empty()) target.phoneNumber = phoneNumber;
    auto modem = findModem(target.deviceName);
    if (!modem) {
        zv::debugTrace("dial-up: \"" + entry + "\" dials through \"" + target.deviceName +
                       "\", which is not an installed modem");
        return ERROR_PORT_NOT_AVAILABLE;
    }
    target.comNumber = comPortNumber(modem->attachedTo);
    if (target.comNumber == 0) {
        zv::debugTrace("dial-up: the modem \"" + modem->description + "\" is attached to \"" + modem->attachedTo +
                       "\", which is not a COM port");
        return ERROR_PORT_NOT_AVAILABLE;
    }
    // The entry's own speed (9x records carry one), else the one the modem's installation records.
    if (target.speed == 0) target.speed = modem->speed ? modem->speed : 19200;
    return ERROR_SUCCESS;
}

}  // namespace rasd

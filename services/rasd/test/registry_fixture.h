// Installed modems and dial-up entries written as the system's installers and the installation
// library leave them, for the service's tests.
#pragma once

#include <cstring>
#include <string>

#include "win32.h"
#include "zuravud/address_record.h"

namespace rasd::testing {

inline constexpr const char* kNtModemClass =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";

inline void setString(HKEY root, const std::string& key, const char* name, const std::string& value) {
    HKEY k = nullptr;
    RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(k);
}

inline void setBinary(HKEY root, const std::string& key, const char* name, const void* data, DWORD size, DWORD type) {
    HKEY k = nullptr;
    RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(k);
}

// A 9x modem profile ("System\CurrentControlSet\Services\Class\Modem\NNNN").
inline void install9xModem(const std::string& number, const std::string& description, const std::string& port) {
    const std::string key = "System\\CurrentControlSet\\Services\\Class\\Modem\\" + number;
    setString(HKEY_LOCAL_MACHINE, key, "DriverDesc", description);
    setString(HKEY_LOCAL_MACHINE, key, "AttachedTo", port);
}

// An NT modem's driver key under the modem class.
inline void installNtModem(const std::string& number, const std::string& description, const std::string& port,
                           DWORD maximumSpeed = 0) {
    const std::string key = std::string(kNtModemClass) + "\\" + number;
    setString(HKEY_LOCAL_MACHINE, key, "DriverDesc", description);
    setString(HKEY_LOCAL_MACHINE, key, "AttachedTo", port);
    if (maximumSpeed) setBinary(HKEY_LOCAL_MACHINE, key, "MaximumPortSpeed", &maximumSpeed, 4, REG_DWORD);
}

// A 9x connection as the installation library writes it.
inline void write9xEntry(const std::string& name, const char* device, uint32_t speed = 19200,
                         const char* phone = "") {
    zuravud::AddressRecordFields fields;
    fields.framing = zuravud::address_record::kFramingSerial;
    fields.speed = speed;
    fields.deviceName = device;
    fields.phoneNumber = phone;
    auto record = zuravud::encodeAddressRecord(fields);
    setBinary(HKEY_CURRENT_USER, "RemoteAccess\\Addresses", name.c_str(), record.data(),
              static_cast<DWORD>(record.size()), REG_BINARY);
}

// An NT phonebook entry written through the system's interface.
inline DWORD writeNtEntry(const std::string& name, const char* device, const char* phone = "") {
    RASENTRYA entry{};
    entry.dwSize = sizeof entry;
    entry.dwfOptions = RASEO_SpecificNameServers | RASEO_RemoteDefaultGateway | RASEO_ModemLights;
    entry.dwFrameSize = 1006;
    entry.dwfNetProtocols = RASNP_Ip;
    entry.dwFramingProtocol = RASFP_Slip;
    std::strcpy(entry.szDeviceType, RASDT_Modem);
    std::strcpy(entry.szDeviceName, device);
    std::strcpy(entry.szLocalPhoneNumber, phone);
    return RasSetEntryPropertiesA(nullptr, name.c_str(), &entry, sizeof entry, nullptr, 0);
}

}  // namespace rasd::testing

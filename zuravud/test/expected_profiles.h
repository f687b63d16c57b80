// The 9x modem profiles the maker's INF files must give, written out by hand from the files:
// every value of the driver key and its subkeys, and the instance key's identification.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "win32.h"

namespace zvtest {

struct RegEntry {
    std::string subKey;  // "" for the driver key itself
    std::string name;
    DWORD type;
    std::vector<uint8_t> data;
};

RegEntry sz(const std::string& subKey, const std::string& name, const std::string& text);
RegEntry bin(const std::string& subKey, const std::string& name, std::vector<uint8_t> data);

struct ExpectedProfile {
    std::string name;         // "DriverDesc", "DeviceDesc"
    std::string inf;
    std::string section;      // install section
    std::string hardwareId;
    std::string compatibleIds;
    std::vector<RegEntry> addReg;
    std::vector<uint8_t> defaults;  // "Default"
    std::vector<uint8_t> dcb;       // "DCB"
};

// One entry per 9x modem name of the model table (and the wireline model of zerivireva.inf).
const std::vector<ExpectedProfile>& expectedProfiles();
const ExpectedProfile& expectedProfile(const std::string& name);

extern const std::vector<uint8_t> kDefault1;
extern const std::vector<uint8_t> kDcb1;
extern const std::vector<uint8_t> kDcb2;
extern const std::vector<uint8_t> kDcb3;

// Every value below a key (its subkeys included), keyed by "subkey\name" in lower case.
std::map<std::string, RegEntry> readTree(HKEY root, const std::string& path);

}  // namespace zvtest

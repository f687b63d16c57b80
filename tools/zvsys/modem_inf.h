// The part of a modem INF file that the system's modem installer reads: manufacturers, model
// lines, install sections with their AddReg entries, and [Strings].
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zvsys {

struct InfModelLine {
    std::string description;  // display name, [Strings] resolved
    std::string manufacturer; // display name of its manufacturer
    std::string installSection;
    std::string hardwareId;
    std::vector<std::string> compatibleIds;
};

// One "HKR" entry: the value goes below the driver key.
struct InfRegEntry {
    std::string subKey;
    std::string name;
    uint32_t type;  // REG_SZ, REG_BINARY or REG_DWORD
    std::vector<uint8_t> data;
};

class ModemInf {
public:
    // Reads the file; false with a message when it cannot be read.
    bool load(const std::string& hostPath, std::string& error);

    std::vector<InfModelLine> models() const;
    // The HKR entries of an install section's AddReg sections, in order.
    std::vector<InfRegEntry> addReg(const std::string& installSection) const;
    // "%key%" resolved through [Strings]; other text as it is.
    std::string resolve(const std::string& text) const;

private:
    const std::vector<std::string>* section(const std::string& name) const;
    std::map<std::string, std::vector<std::string>> sections_;  // lower-case name -> cleaned lines
    std::map<std::string, std::string> strings_;                // lower-case key -> text
};

// Helpers shared with the tests of the installer.
std::string cleanInfLine(const std::string& line);  // comment cut (outside quotes), trimmed
std::vector<std::string> splitInfFields(const std::string& text);  // at commas outside quotes, trimmed
std::string unquoteInfText(const std::string& text);                // quotes removed, "" and %% halved

}  // namespace zvsys

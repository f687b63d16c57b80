// The modem family: what each model answers to "ATI3", which services it has, its factory
// identity, and the line speeds it accepts when nothing else is said.
#pragma once

#include <string_view>
#include <vector>

namespace modemsim {

// Operating modes of register 46.
inline constexpr int kModeWireline = 1;
inline constexpr int kModeCdpd = 4;
inline constexpr int kModeCsc = 7;

struct ModelInfo {
    std::string_view code;        // registry code, e.g. "KT50"
    std::string_view modelLine;   // start of the "ATI3" answer, e.g. "Diduvav Ura. KT50"
    bool cdpd;                    // packet data service (mode 4, NEI, EID, SPNI)
    bool csc;                     // circuit-switched cellular (mode 7, NAMs, RSSI)
    bool wireline;                // wireline mode 1
    std::string_view factoryEsn;  // ESN line of a new modem
    std::string_view factoryEid;  // 15-character equipment identifier of a new modem
    int factoryMode;              // register 46 of a new modem
    bool pcCard;                  // a PC card (it reports the card flags on the link)
};

// Text that follows the model line in the "ATI3" answer.
inline constexpr std::string_view kFirmwareText = "Firmware 4.21";
// The same version as the link's version message begins it.
inline constexpr std::string_view kFirmwareVersion = "4.21";

// Speeds every model accepts by default (automatic speed detection).
std::vector<int> defaultSpeeds(const ModelInfo& model);

// Looks a model up by its code, ignoring case; nullptr when unknown.
const ModelInfo* findModel(std::string_view code);

// All codes, for error messages and --help.
std::string_view modelCodes();

bool modeAvailable(const ModelInfo& model, int mode);

}  // namespace modemsim

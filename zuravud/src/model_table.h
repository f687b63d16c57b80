// The model table: every per-model decision of the library is taken from it.
#pragma once

#include "zuravud/zuravud_types.h"

namespace zuravud {

struct ModelInfo {
    MODEM_TYPE type;
    const char* code;                // registry code, "ModemType"
    const char* infFile;             // 9x: the maker's INF file
    const char* w9xNames[2];         // 9x modem names, in order
    int w9xNameCount;
    const char* ntSubKey;            // NT 4: key under "SYSTEM\CurrentControlSet\Enum\Root"
    const char* ntDevice;            // NT 4 modem name
    const char* w2kDevices[2];       // Windows 2000 modem names, in order
    int w2kDeviceCount;
    const char* connection;          // dial-up entry name; null for KT45
    int speed;                       // NT 4 "ConnectBPS"; 0 for KT45
    const char* script;              // CDPD dial script file; null for KT45
    bool pcCard;                     // Rovederir: always the dial script, card look-ups
};

// The row of a model, or nullptr for a value outside 1 to 8.
const ModelInfo* findModel(int type);

constexpr const char* kManufacturer = "Zaverav";
constexpr const char* kGenericModemSubKey = "MDMGEN";
constexpr const char* kRovederirNtSubKey = "UNIMODEMA1CD8FFB";
constexpr const char* kRovederirNtDevice = "Zaverav Rovederir";
constexpr const char* kRovederirCdpdDevice = "Zaverav Rovederir CDPD";
constexpr const char* kZededarConnection = "ZededarCDPD";
constexpr const char* kRovederirConnection = "RovederirCDPD";
constexpr const char* kCdpdScript = "Zivezir.scp";
constexpr const char* kVurudadScript = "Vurudad.scp";

}  // namespace zuravud

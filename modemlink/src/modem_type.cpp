#include "modemlink/modem_type.h"

#include <cstring>

#include "win32.h"

namespace {

struct ModelRow {
    MODEM_TYPE type;
    const char* registryCode;
    const char* listName;   // nullptr: not offered in the wizard's list
    const char* titleName;
    const char* modelLine;
    bool circuitSwitched;
    bool cdpd;
    bool pcCard;
    bool exitToWireline;
};

constexpr ModelRow kModels[] = {
    {.type = MODEM_ZC40, .registryCode = "ZC40", .listName = nullptr, .titleName = "ZC40",
     .modelLine = "Diduvav Ura. Rovederir", .circuitSwitched = true, .cdpd = true, .pcCard = true,
     .exitToWireline = false},
    {.type = MODEM_ZC50, .registryCode = "ZC50", .listName = "Rovederir 50", .titleName = "Rovederir 50",
     .modelLine = "Diduvav Ura. Rovederir", .circuitSwitched = true, .cdpd = true, .pcCard = true,
     .exitToWireline = true},
    {.type = MODEM_KT40, .registryCode = "KT40", .listName = "KT40", .titleName = "KT40",
     .modelLine = "Diduvav Ura. KT40", .circuitSwitched = false, .cdpd = true, .pcCard = false,
     .exitToWireline = false},
    {.type = MODEM_KT45, .registryCode = "KT45", .listName = "KT45", .titleName = "KT45",
     .modelLine = "Diduvav Ura. KT50", .circuitSwitched = true, .cdpd = false, .pcCard = false,
     .exitToWireline = false},
    {.type = MODEM_KT50, .registryCode = "KT50", .listName = "KT50", .titleName = "KT50",
     .modelLine = "Diduvav Ura. KT50", .circuitSwitched = true, .cdpd = true, .pcCard = false,
     .exitToWireline = false},
    {.type = MODEM_RV60, .registryCode = "RV60", .listName = "RV60", .titleName = "RV60",
     .modelLine = "Diduvav Ura. RV60", .circuitSwitched = true, .cdpd = true, .pcCard = false,
     .exitToWireline = true},
    {.type = MODEM_RV70, .registryCode = "RV70", .listName = "RV70", .titleName = "RV70",
     .modelLine = "Diduvav Ura. RV70", .circuitSwitched = false, .cdpd = true, .pcCard = false,
     .exitToWireline = false},
    {.type = MODEM_RV80, .registryCode = "RV80", .listName = "RV80", .titleName = "RV80",
     .modelLine = "Diduvav Ura. RV80", .circuitSwitched = true, .cdpd = true, .pcCard = false,
     .exitToWireline = true},
};

const ModelRow* rowOf(MODEM_TYPE type) {
    for (const ModelRow& row : kModels)
        if (row.type == type) return &row;
    return nullptr;
}

}  // namespace

bool isValidModemType(int value) { return value >= kFirstModemType && value <= kLastModemType; }

MODEM_TYPE modemTypeFromRegistryCode(const char* code) {
    if (!code) return kDefaultModemType;
    for (const ModelRow& row : kModels)
        if (std::strcmp(code, row.registryCode) == 0) return row.type;
    return kDefaultModemType;
}

const char* registryCodeOf(MODEM_TYPE type) {
    const ModelRow* row = rowOf(type);
    return row ? row->registryCode : "";
}

MODEM_TYPE modemTypeFromListName(const char* name) {
    if (!name) return kDefaultModemType;
    for (const ModelRow& row : kModels)
        if (row.listName && lstrcmpiA(name, row.listName) == 0) return row.type;
    return kDefaultModemType;
}

const char* listNameOf(MODEM_TYPE type) {
    const ModelRow* row = rowOf(type);
    return row ? row->listName : nullptr;
}

const char* titleNameOf(MODEM_TYPE type) {
    const ModelRow* row = rowOf(type);
    return row ? row->titleName : "";
}

const char* expectedModelLineOf(MODEM_TYPE type) {
    const ModelRow* row = rowOf(type);
    return row ? row->modelLine : "";
}

bool hasCircuitSwitchedService(MODEM_TYPE type) {
    const ModelRow* row = rowOf(type);
    return row && row->circuitSwitched;
}

bool hasCdpdService(MODEM_TYPE type) {
    const ModelRow* row = rowOf(type);
    return row && row->cdpd;
}

bool isPcCardModel(MODEM_TYPE type) {
    const ModelRow* row = rowOf(type);
    return row && row->pcCard;
}

bool offersExitToWireline(MODEM_TYPE type) {
    const ModelRow* row = rowOf(type);
    return row && row->exitToWireline;
}

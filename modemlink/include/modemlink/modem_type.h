// The modem models of the suite and how each is written in the registry, offered in the wizard's
// model list and shown in window titles.
#pragma once

#include <cstdint>

// 32 bits wide: the value crosses the installation library's interface. There is no value 0.
enum MODEM_TYPE : int32_t {
    MODEM_ZC40 = 1,   // Rovederir PC card
    MODEM_ZC50 = 2,   // Rovederir PC card
    MODEM_KT40 = 3,   // no circuit-switched service
    MODEM_KT45 = 4,   // circuit-switched only
    MODEM_KT50 = 5,
    MODEM_RV60 = 6,
    MODEM_RV70 = 7,   // no circuit-switched service
    MODEM_RV80 = 8,
};

inline constexpr MODEM_TYPE kFirstModemType = MODEM_ZC40;
inline constexpr MODEM_TYPE kLastModemType = MODEM_RV80;
// What an unknown registry code or list entry reads as.
inline constexpr MODEM_TYPE kDefaultModemType = MODEM_KT40;

bool isValidModemType(int value);

// "ModemType" registry text -> model. Exact, case-sensitive comparison with the eight codes; any
// other text (the empty text and null included) gives MODEM_KT40.
MODEM_TYPE modemTypeFromRegistryCode(const char* code);
// Model -> registry code ("ZC40" ... "RV80"); "" for a value outside 1 to 8.
const char* registryCodeOf(MODEM_TYPE type);

// Wizard model list entry -> model. Compared without regard to case with the seven list names;
// any other text gives MODEM_KT40.
MODEM_TYPE modemTypeFromListName(const char* name);
// Model -> its entry in the wizard's model list; nullptr for a model that is not offered (ZC40)
// and for a value outside 1 to 8.
const char* listNameOf(MODEM_TYPE type);

// How window titles show the model: the registry code, except "Rovederir 50" for ZC50.
const char* titleNameOf(MODEM_TYPE type);

// The start of the model's "ATI3" answer ("Diduvav Ura. RV60"); "" for a value outside 1 to 8.
// KT45 answers like KT50, and the two PC cards answer alike.
const char* expectedModelLineOf(MODEM_TYPE type);

// Service of each model.
bool hasCircuitSwitchedService(MODEM_TYPE type);   // false for KT40 and RV70
bool hasCdpdService(MODEM_TYPE type);              // false for KT45
bool isPcCardModel(MODEM_TYPE type);               // ZC40, ZC50
bool offersExitToWireline(MODEM_TYPE type);        // ZC50, RV60, RV80 (the CSC monitor's menu)

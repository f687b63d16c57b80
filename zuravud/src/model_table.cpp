#include "model_table.h"

namespace zuravud {
namespace {

constexpr ModelInfo kModels[] = {
    {MODEM_ZC40, "ZC40", "zerivireva.inf", {"Zaverav Rovederir CDPD", nullptr}, 1, kRovederirNtSubKey,
     kRovederirNtDevice, {kRovederirCdpdDevice, nullptr}, 1, kRovederirConnection, 57600, kCdpdScript, true},
    {MODEM_ZC50, "ZC50", "zerivireva.inf", {"Zaverav Rovederir CDPD", nullptr}, 1, kRovederirNtSubKey,
     kRovederirNtDevice, {kRovederirCdpdDevice, nullptr}, 1, kRovederirConnection, 57600, kCdpdScript, true},
    {MODEM_KT40, "KT40", "zaduru.inf", {"Zaverav KT40 CDPD", nullptr}, 1, "KTCO", "Zaverav KT40 NT",
     {"Zaverav KT40 CDPD", "Zaverav KT40 Cellular"}, 2, kZededarConnection, 19200, kCdpdScript, false},
    {MODEM_KT45, "KT45", "zaduru.inf", {"Zaverav KT45 Cellular", nullptr}, 1, "KTANT", "Zaverav KT45 NT",
     {"Zaverav KT45 Cellular", nullptr}, 1, nullptr, 0, nullptr, false},
    {MODEM_KT50, "KT50", "zaduru.inf", {"Zaverav KT50 Cellular", "Zaverav KT50 CDPD"}, 2, "KTNT",
     "Zaverav KT50 NT", {"Zaverav KT50 CDPD", "Zaverav KT50 Cellular"}, 2, kZededarConnection, 19200, kCdpdScript,
     false},
    {MODEM_RV60, "RV60", "zaduru.inf", {"Zaverav RV60 Cellular", "Zaverav RV60 CDPD"}, 2, "RVNT",
     "Zaverav RV60 NT", {"Zaverav RV60 CDPD", "Zaverav RV60 Cellular"}, 2, kZededarConnection, 19200,
     kVurudadScript, false},
    {MODEM_RV70, "RV70", "zerivireva.inf", {"Zaverav RV7X CDPD", nullptr}, 1, "RV70", "Zaverav RV7X NT",
     {"Zaverav RV7X CDPD", "Zaverav RV7X Cellular"}, 2, kZededarConnection, 19200, kCdpdScript, false},
    {MODEM_RV80, "RV80", "zerivireva.inf", {"Zaverav RV80 Cellular", "Zaverav RV80 CDPD"}, 2, "RV80",
     "Zaverav RV80 NT", {"Zaverav RV80 CDPD", "Zaverav RV80 Cellular"}, 2, kZededarConnection, 19200,
     kCdpdScript, false},
};

}  // namespace

const ModelInfo* findModel(int type) {
    for (const auto& model : kModels) {
        if (model.type == type) return &model;
    }
    return nullptr;
}

}  // namespace zuravud

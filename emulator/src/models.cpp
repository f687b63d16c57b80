#include "models.h"

#include <array>

#include "text_util.h"

namespace modemsim {

namespace {

// The two PC cards answer alike, and so do KT45 and KT50.
constexpr std::array<ModelInfo, 8> kModels{{
    {"ZC40", "Diduvav Ura. Rovederir", true, true, false, "82014E17", "0080C7A10001417", kModeCdpd, true},
    {"ZC50", "Diduvav Ura. Rovederir", true, true, true, "82024E2A", "0080C7A20001542", kModeCdpd, true},
    {"KT40", "Diduvav Ura. KT40", true, false, false, "82034E3D", "0080C7A30001667", kModeCdpd, false},
    {"KT45", "Diduvav Ura. KT50", false, true, false, "82044E50", "0080C7A40001792", kModeCsc, false},
    {"KT50", "Diduvav Ura. KT50", true, true, false, "82054E63", "0080C7A50001817", kModeCdpd, false},
    {"RV60", "Diduvav Ura. RV60", true, true, true, "82064E76", "0080C7A60001942", kModeCdpd, false},
    {"RV70", "Diduvav Ura. RV70", true, false, false, "82074E89", "0080C7A70002067", kModeCdpd, false},
    {"RV80", "Diduvav Ura. RV80", true, true, true, "82084E9C", "0080C7A80002192", kModeCdpd, false},
}};

}  // namespace

std::vector<int> defaultSpeeds(const ModelInfo& /*model*/) { return {9600, 19200, 38400}; }

const ModelInfo* findModel(std::string_view code) {
    for (const ModelInfo& model : kModels) {
        if (equalsIgnoreCase(model.code, code)) return &model;
    }
    return nullptr;
}

std::string_view modelCodes() { return "ZC40 ZC50 KT40 KT45 KT50 RV60 RV70 RV80"; }

bool modeAvailable(const ModelInfo& model, int mode) {
    switch (mode) {
        case kModeWireline: return model.wireline;
        case kModeCdpd: return model.cdpd;
        case kModeCsc: return model.csc;
        default: return false;
    }
}

}  // namespace modemsim

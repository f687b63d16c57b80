// The registration code and radio event tables and the texts behind their ids.
#include "modemlink/status_texts.h"

namespace {

// Codes 0 to 7 and 248 to 255 have texts of their own; 8 to 246 are plain denials; 247 depends
// on the NEI.
constexpr int kRegCodeLow[] = {113, 114, 115, 116, 128, 128, 117, 118};    // codes 0 to 7
constexpr int kRegCodeHigh[] = {120, 121, 122, 123, 124, 125, 126, 127};   // codes 248 to 255
constexpr BYTE kRegCodeHighFirst = 248;

struct TextRow {
    int id;
    const char* text;
};

constexpr TextRow kTexts[] = {
    {113, "Registered: %s"},
    {114, "Registration denied"},
    {115, "Registration failure: Rejected by network"},
    {116, "Registration denied: Not authorized for network"},
    {117, "Registration denied: Usage limits exceeded"},
    {118, "Local service denied: Try alternate carrier"},
    {119, "Device is not configured"},
    {120, "Inter-area cell transfer in progress"},
    {121, "No encryption key received; retrying..."},
    {122, "Initializing encryption..."},
    {123, "Establishing data link..."},
    {124, "Unable to start data link"},
    {125, "Registration sent; awaiting confirmation..."},
    {126, "Deregistered at user request"},
    {127, "Registration failure: No response from network"},
    {128, "Registration denied: Authentication failure"},
    {172, "Registration disabled"},
    {129, "Channel hop"},
    {130, "Scan: timer expired"},
    {131, "Scan: RSSI threshold>, channel %d, rssi %d dBm"},
    {132, "Scan: RSSI threshold<, channel %d, rssi %d dBm"},
    {133, "Scan: New cell configuration received"},
    {134, "Scan: BLER threshold exceeded, channel %d, rssi %d dBm"},
    {135, "Scan: Channel sync lost, channel %d, rssi %d dBm"},
    {136, "Scan: Reverse link quality (no-busy), channel %d, rssi %d dBm"},
    {137, "Scan: Reverse link quality (max-tx), channel %d, rssi %d dBm"},
    {138, "Scan: Unexpected color code, channel %d, rssi %d dBm"},
    {139, "Scan: Registration failure, channel %d, rssi %d dBm"},
    {148, "Scanning for service..."},
    {140, "Low-power sleep"},
    {141, "Wakeup"},
    {142, "Scan: Invalid SPNI, channel %d, rssi %d dBm, %s"},
    {143, "Scan: Channel lock %d"},
    {144, "Scan: initiated, channel %d, rssi %d dBm"},
    {145, "Reacquired same cell, channel %d, rssi %d dBm%0.0s, Cell %d"},
    {146, "Cell transfer, new channel %d, rssi %d dBm%0.0s, Cell %d"},
    {147, "Network transfer, new channel %d, rssi %d dBm, %s, Cell %d"},
    {173, "Scan: event (%d), channel %d, rssi %d dBm"},
};

}  // namespace

const RadioEventRow kRadioEvents[] = {
    {0, 129, false},   {1, 130, false},   {2, 131, false},   {3, 132, false},  {4, 133, false},
    {5, 134, false},   {6, 135, false},   {7, 136, false},   {8, 137, false},  {9, 138, false},
    {10, 139, false},  {11, 148, false},  {12, 140, false},  {13, 141, false}, {14, 142, false},
    {15, 143, true},   {16, 144, false},  {128, 145, false}, {129, 146, true}, {130, 147, true},
    {kEventTableEnd, 0, false},
};

int RegCodeText(RegCode code, DWORD nei) {
    if (code < sizeof kRegCodeLow / sizeof kRegCodeLow[0]) return kRegCodeLow[code];
    if (code >= kRegCodeHighFirst) return kRegCodeHigh[code - kRegCodeHighFirst];
    if (code == kRegCodeDisabled) return nei != 0 ? kTextRegistrationDisabled : kTextNotConfigured;
    return kTextRegistrationDenied;
}

const RadioEventRow* FindRadioEvent(BYTE event) {
    for (const RadioEventRow* row = kRadioEvents; row->event != kEventTableEnd; ++row)
        if (row->event == event) return row;
    return nullptr;
}

int RadioEventText(BYTE event) {
    if (const RadioEventRow* row = FindRadioEvent(event)) return row->stringId;
    return event == kEventNeverDescribed ? 0 : kTextUnknownRadioEvent;
}

bool RadioEventAlwaysLogged(BYTE event) {
    const RadioEventRow* row = FindRadioEvent(event);
    return row && row->alwaysLogged;
}

const char* StatusText(int stringId) {
    for (const TextRow& row : kTexts)
        if (row.id == stringId) return row.text;
    return nullptr;
}

// What the modem answers to each message of the status protocol: one row per message number,
// with its get (the payload of the get reply and of reports) and its set (what a set changes,
// and its reply status). Rows without a get or a set answer that operation with
// kStatusUnknown; a set shorter than its layout answers kStatusBadPayload.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cdpd_radio.h"
#include "clock.h"
#include "modem_settings.h"
#include "models.h"

namespace modemsim {

// What a message may look at and change.
struct LinkContext {
    const ModelInfo& model;
    const ModemSettings& settings;
    // Changes the stored settings (saved to the state file, passed on to the radio).
    std::function<void(const std::function<void(ModemSettings&)>&)> change;
    CdpdRadio& radio;
    bool& reportsOn;
    bool reportsNever;        // reports never come, whatever was asked
    bool& wirelineRequested;  // the modem is to leave CDPD for wireline mode
    Millis now;
    Notices& notices;         // radio changes the message caused, reported after the reply
};

using GetHandler = std::optional<std::string> (*)(const LinkContext&);  // nothing: not available
using SetHandler = uint8_t (*)(LinkContext&, std::string_view payload);

struct MessageEntry {
    uint8_t id;
    GetHandler get;    // nullptr: no get
    SetHandler set;    // nullptr: no set
    size_t setLength;  // payload bytes a set must carry
};

const MessageEntry* findMessage(uint8_t id);

// Payloads that reports carry too.
std::string radioStatePayload(const RrmState& state);
std::string rssiPayload(int rssi);
std::string registrationPayload(const ModemSettings& settings, int regCode, bool registrationWanted);
std::string trafficPayload(const TrafficCounters& traffic);

// The six EID bytes in the order they travel: the first 12 hex digits of the stored EID text,
// last byte first, so that shown last byte first they read as the text does (a character that is
// not a hex digit counts as 0).
std::string eidBytes(std::string_view eidText);

// Side preference: register 174 (1 A Preferred, 2 B Preferred, 3 A Only, 4 B Only) and the
// acquisition preference byte (0 A Only, 1 B Only, 2 A Preferred, 3 B Preferred).
int sideByteFromRegister(int reg174);
int registerFromSideByte(int side);

}  // namespace modemsim

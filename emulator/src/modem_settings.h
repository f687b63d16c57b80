// What the modem keeps in its memory across power cycles: identity, NAMs, NEIs, the stored
// registers, the SPNI list and the stored command profile (echo, result codes). Held in the state
// file (state_file.h); the live settings of the serial line are in session.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "models.h"

namespace modemsim {

struct NamSettings {
    std::string phone;  // the MIN as written, digits (spaces and hyphens allowed)
    int systemId = 0;
    int side = 0;  // 0 A Only, 1 B Only, 2 A Preferred, 3 B Preferred, 4 Home Only
    bool operator==(const NamSettings&) const = default;
};

using NeiAddress = std::array<uint8_t, 4>;

struct ModemSettings {
    std::string model;  // code of the model the settings were created for
    std::string esn;    // the ESN line as the modem prints it
    std::string eid;
    std::array<NamSettings, 2> nams;
    std::array<NeiAddress, 4> neis{};  // accounts 1 to 4
    int reg45 = 3;                     // link protocol in CDPD mode: 3 SLIP, 4 PPP
    int reg46 = kModeCdpd;             // operating mode
    int reg174 = 1;                    // CDPD side preference 1..4
    int64_t reg175 = 0;                // written back by the suite after an NEI write
    int reg176 = 1;                    // current account 1..4
    int reg178 = 1;                    // active NAM 1..2
    int reg215 = 0;                    // delayed power-off, minutes 0..240
    std::vector<int> spni;             // SPNI restriction list, empty when none
    // Settings of the link's status protocol.
    bool autoRegistration = true;      // register by itself once a CDPD channel is acquired
    int sleepSeconds = 0;              // CDPD sleep time-out in seconds; 0: never sleeps
    // The power configuration's other bytes (0-1 and 4-9) as last written; not zero from the
    // factory, so that a tool that does not write them back as it read them is seen.
    std::array<uint8_t, 8> powerKept{0x01, 0x00, 0x1e, 0x00, 0x05, 0x00, 0x00, 0x00};
    int remotePort = 1200;             // UDP port of remote modem configuration
    int remoteMode = 0;                // 0 read only, 1 read / write, 2 disabled
    int acqSpniMode = 2;               // SPNI-list mode byte of the acquisition preference
    int acqKept = 1;                   // its last byte, as written
    int resets = 0;                    // device counters
    int shutdowns = 0;
    int errors = 0;
    bool profileEcho = true;           // stored profile (&W), restored when the port closes
    bool profileVerbose = true;
    bool profileQuiet = false;
    bool operator==(const ModemSettings&) const = default;
};

ModemSettings factorySettings(const ModelInfo& model);

// Receives the settings each time a command changed them.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual void save(const ModemSettings& settings) = 0;
};

}  // namespace modemsim

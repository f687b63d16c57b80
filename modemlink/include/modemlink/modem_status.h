// ModemStatus: the modem's state as decoded from its datagrams, shared by the wizard and the
// monitor (one instance per program, all fields zero at start), and the handlers that apply one
// message to it.
//
// Short payloads: a field is taken only when all of its bytes arrived; a field that did not
// arrive leaves the value it feeds as it was, and a value computed from several fields (a sum, a
// ratio, cardActive) changes only when all of them arrived. Nothing beyond the datagram is read.
#pragma once

#include <optional>

#include "modemlink/status_datagram.h"

struct ModemStatus {
    bool registered = false;        // MOB_SN_STATE: registration code 0
    RegCode regCode = 0;            // MOB_SN_STATE byte 5
    char nei[16] = {};              // MOB_SN_STATE bytes 0-3 as dotted text
    char eid[18] = {};              // MOB_EID, last byte first
    char version[kVersionTextMax + 1] = {};  // MOB_VERSION text, cut to 99 characters
    int channelState = kChannelScanning;     // from the radio event code
    WORD channel = 0;
    int rssiDbm = 0;                // RSSI value - 113
    WORD spni = 0;                  // serving system's SPNI; 65535 (unspecified) is never taken
    bool channelLocked = false;     // set by a radio report; cleared only by the monitor's release
    BYTE autoReg = 0;               // MOB_ACCOUNT byte 1
    BYTE activeAccount = 0;         // MOB_ACCOUNT byte 0
    DWORD txBytes = 0;
    DWORD rxBytes = 0;
    DWORD txRatio = 0;              // percent
    DWORD rxRatio = 0;              // percent
    DWORD fwdBler = 0;              // percent
    int temperature = 0;            // Celsius
    DWORD rssiRaw = 0;              // RSSI as carried, dB above -113 dBm
    bool cardPresent = false;
    bool cardActive = false;

    bool operator==(const ModemStatus&) const = default;
};

// Channel state of a radio event code: 128 and above in service, 12 sleeping, else scanning.
int ChannelStateOf(BYTE eventCode);

// The radio report (MOB_RRM_STATE) field by field, for the monitor's displays; nullopt for a field
// that did not arrive.
struct RadioReport {
    std::optional<WORD> channel;
    std::optional<WORD> spni;
    std::optional<BYTE> lock;
    std::optional<BYTE> rssi;
    std::optional<WORD> cell;
    std::optional<BYTE> event;
};
RadioReport ReadRadioReport(const PayloadView& payload);

// The counters of MOB_COUNTERS (resets, shutdowns, errors); nullopt for those that did not arrive.
struct DeviceCounters {
    std::optional<BYTE> resets;
    std::optional<BYTE> shutdowns;
    std::optional<BYTE> errors;
};
DeviceCounters ReadDeviceCounters(const PayloadView& payload);

// Applies the handler of the message to the status. Messages without a handler (MOB_REPORTS,
// MOB_COUNTERS, the configuration messages) change nothing. Returns whether the message has a
// handler.
bool ApplyStatusMessage(BYTE msgId, const PayloadView& payload, ModemStatus& status);

// The words for the modem's registration codes and radio events: each look-up gives an id of the
// monitor's string table, and the table's text is given with it.
#pragma once

#include "modemlink/status_messages.h"

// String ids that the look-ups return (the monitor's string table).
inline constexpr int kTextRegistered = 113;           // "Registered: %s" (%s the SPNI name)
inline constexpr int kTextRegistrationDenied = 114;
inline constexpr int kTextNotConfigured = 119;        // code 247 with no NEI
inline constexpr int kTextRegistrationDisabled = 172; // code 247 with an NEI
inline constexpr int kTextUnknownRadioEvent = 173;    // "Scan: event (%d), channel %d, rssi %d dBm"

// The text of a registration code (MOB_SN_STATE byte 5). `nei` matters for code 247 only: a set
// NEI (non-zero) means registration is disabled, none means the device is not configured.
int RegCodeText(RegCode code, DWORD nei);

// One row of the radio event table, which is searched in order and ends with event 255.
struct RadioEventRow {
    BYTE event;
    int stringId;
    bool alwaysLogged;   // logged even when verbose logging is off
};
extern const RadioEventRow kRadioEvents[];

// The row of the event; nullptr for an event the table does not hold (255 included).
const RadioEventRow* FindRadioEvent(BYTE event);
// The text of a radio event (MOB_RRM_STATE byte 8): the row's id; 173 for an event not in the
// table; 0 for event 17, which is never described.
int RadioEventText(BYTE event);
// Whether the event's text is logged with verbose logging off (only rows with the flag).
bool RadioEventAlwaysLogged(BYTE event);

// The text of one of the ids above (placeholders unfilled); nullptr for any other id.
// The radio texts take, in order: channel, RSSI in dBm, SPNI name, cell number ("%0.0s"
// swallows the SPNI name); 173 takes the event code, channel and RSSI.
const char* StatusText(int stringId);

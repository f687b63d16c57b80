// The numbers of the modem's UDP status protocol: where the modem answers, the datagram header's
// operations and status values, every message id, and the codes of the radio and registration
// reports that the programs act on. Every other file of the link names its numbers from here.
#pragma once

#include "win32_types.h"

// ---- The link (the same in every program) ----
inline constexpr const char kModemAddressText[] = "192.0.2.1";  // the modem on the dial-up link
inline constexpr WORD kLinkPort = 20480;               // modem UDP port, and the local port bound
inline constexpr WORD kSocketVersion = 0x0101;         // socket library version asked for: 1.1
inline constexpr UINT WM_MODEM_DATAGRAM = 0x0400 + 1;  // 1025: a datagram can be read
inline constexpr int kLinkBufferSize = 128;            // receive buffer of every caller
inline constexpr int kWizardReceiveWaitSeconds = 1;
inline constexpr int kToolkitReceiveWaitSeconds = 10;

// ---- Datagram header: op, msgId, status, length, then `length` payload bytes ----
inline constexpr int kHeaderSize = 4;
inline constexpr int kMaxPayload = 255;  // the length byte's range

// Operations (`op`, header byte 0).
inline constexpr BYTE OP_GET = 0;        // PC to modem: ask for a value, no payload
inline constexpr BYTE OP_GET_REPLY = 1;  // modem to PC: the value asked for
inline constexpr BYTE OP_SET = 2;        // PC to modem: write a value
inline constexpr BYTE OP_SET_REPLY = 3;  // modem to PC: acknowledgement of a set
inline constexpr BYTE OP_REPORT = 5;     // modem to PC: unsolicited, laid out like the get reply

// Status (`status`, header byte 2): 0 in requests and in replies that succeeded.
inline constexpr BYTE kStatusDone = 0;
inline constexpr BYTE kStatusRefused = 0x83;  // the failure the monitor acts on

// ---- Message ids (`msgId`, header byte 1) ----
inline constexpr BYTE MOB_VERSION = 0;        // get: software version text
inline constexpr BYTE MOB_EID = 1;            // get: device identity, 6 bytes
inline constexpr BYTE MOB_REPORTS = 2;        // get, set: reports on (1) or off (0)
inline constexpr BYTE MOB_MODE = 4;           // set: mode change (exit to wireline)
inline constexpr BYTE MOB_COUNTERS = 7;       // get: reset, shutdown and error counters
inline constexpr BYTE MOB_ACQ_PREF = 34;      // get, set: side preference, SPNI-list mode
inline constexpr BYTE MOB_SPNI_LIST = 37;     // set: SPNI restriction list of the active account
inline constexpr BYTE MOB_RRM_STATE = 38;     // report: radio state; set: channel lock
inline constexpr BYTE MOB_RSSI = 40;          // report: signal strength
inline constexpr BYTE MOB_TEMPERATURE = 46;   // get: radio temperature
inline constexpr BYTE MOB_BLER = 47;          // get: forward-channel block counts
inline constexpr BYTE MOB_POWER_CFG = 50;     // get, set: CDPD sleep time-out
inline constexpr BYTE MOB_SN_STATE = 64;      // get, report: registration; set: (de)register
inline constexpr BYTE MOB_TRAFFIC = 65;       // report: byte and compression counters
inline constexpr BYTE MOB_NEI_LIST = 67;      // get, set: NEI of the four accounts
inline constexpr BYTE MOB_ACCOUNT = 68;       // get, set: active account, auto-registration
inline constexpr BYTE MOB_REMOTE_CFG = 69;    // get, set: remote configuration port and mode
inline constexpr BYTE MOB_AUTO_REG = 72;      // set: auto-registration on or off
inline constexpr BYTE MOB_CARD_STATE = 160;   // get: two PC-card state flags

// ---- Payload sizes of the messages with a fixed layout ----
inline constexpr int kEidBytes = 6;
inline constexpr int kCountersPayload = 5;
inline constexpr int kAcqPrefPayload = 3;
inline constexpr int kSpniListPayload = 21;
inline constexpr int kRrmStatePayload = 10;
inline constexpr int kRssiPayload = 2;
inline constexpr int kBlerPayload = 8;
inline constexpr int kPowerCfgPayload = 10;
inline constexpr int kSnStatePayload = 12;
inline constexpr int kTrafficPayload = 54;   // at least; longer reports carry more kept counters
inline constexpr int kNeiListPayload = 16;
inline constexpr int kAccountPayload = 2;
inline constexpr int kRemoteCfgPayload = 4;
inline constexpr int kAutoRegPayload = 4;
inline constexpr int kCardStatePayload = 2;
inline constexpr int kVersionTextOffset = 2;
inline constexpr int kVersionTextMax = 99;    // characters kept of the version text

// ---- Values inside payloads ----
inline constexpr BYTE kModeWirelineValue = 80;   // MOB_MODE: the only value sent (0x50)
inline constexpr WORD kSpniUnspecified = 65535;  // SPNI of the serving system not known
inline constexpr int kRssiReferenceDbm = 113;    // dBm = RSSI value - 113

// Channel state derived from the radio event code (MOB_RRM_STATE byte 8).
inline constexpr int kChannelScanning = 0;
inline constexpr int kChannelInService = 1;
inline constexpr int kChannelSleeping = 2;

// Radio event codes with a meaning of their own.
inline constexpr BYTE kEventInServiceFirst = 128;  // this and above: in service
inline constexpr BYTE kEventSleep = 12;             // low-power sleep
inline constexpr BYTE kEventNeverDescribed = 17;    // neither in the table nor logged
inline constexpr BYTE kEventTableEnd = 255;         // ends the radio event table

// Registration codes (MOB_SN_STATE byte 5).
using RegCode = BYTE;
inline constexpr RegCode kRegCodeRegistered = 0;
inline constexpr RegCode kRegCodeDisabled = 247;       // text depends on whether an NEI is set

// ---- Results of Decode ----
inline constexpr int kNothingHandled = -1;          // the datagram was dropped
inline constexpr int kRefusedReplyEvent = 131;      // monitor: a reply with status 0x83
inline constexpr int kUnknownMessageEvent = 256;    // monitor: a message id outside the catalogue

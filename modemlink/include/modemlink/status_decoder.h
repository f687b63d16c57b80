// What each program accepts from the modem (the header checks), and Decode, which checks a
// received datagram as the program requires and applies its message to ModemStatus.
#pragma once

#include "modemlink/modem_status.h"

// Whether the id is one of the protocol's messages.
bool IsCatalogueMessage(BYTE msgId);

// ---- Header checks ----
// Monitor: status other than 0 and 0x83 is dropped; then op must be a get reply or a report.
// Status 0 is decoded by msgId; status 0x83 is not decoded but reported to the link supervisor.
enum class MonitorVerdict { Drop, Decode, Refused };
MonitorVerdict CheckMonitorHeader(const BYTE* datagram, int length);

// Wizard: a get reply or a report with status 0 of MOB_VERSION, MOB_EID, MOB_RRM_STATE, MOB_RSSI,
// MOB_SN_STATE or MOB_TRAFFIC; everything else is dropped.
bool CheckWizardHeader(const BYTE* datagram, int length);

// Configuration tool, waiting for the answer to one request:
// - Failed: the reply's status is not 0; the request fails at once.
// - SetAnswered: a set reply, whatever its msgId.
// - GetAnswered: a get reply of MOB_EID, MOB_ACQ_PREF, MOB_SPNI_LIST, MOB_POWER_CFG, MOB_NEI_LIST,
//   MOB_ACCOUNT or MOB_REMOTE_CFG, to be decoded into the tool's record by its msgId.
// - NotAnAnswer: anything else (reports, other gets, a datagram shorter than a header); it uses
//   up one of the request's attempts, like a wait without a datagram.
enum class ToolkitReply { Failed, SetAnswered, GetAnswered, NotAnAnswer };
ToolkitReply CheckToolkitReply(const BYTE* datagram, int length);

// ---- Decode ----
enum class DecodeRules { Wizard, Monitor };

// Checks the header by the program's rules and applies the message's handler to `status`.
// Returns:
// - the msgId of a handled message (for the monitor also messages that change nothing in
//   ModemStatus, such as MOB_REPORTS and MOB_COUNTERS: every datagram is a sign of life);
// - kRefusedReplyEvent (131), monitor only: a get reply or report with status 0x83; nothing is
//   decoded;
// - kUnknownMessageEvent (256), monitor only: an accepted datagram whose msgId is not in the
//   catalogue; nothing is decoded;
// - kNothingHandled (-1): dropped by the header check (also a datagram shorter than 4 bytes).
int Decode(const BYTE* datagram, int length, ModemStatus& status, DecodeRules rules);

// The numbers of the modem dialect and of the channel that carries it: string ids of the
// messages the callers show, mode registers and their values, time-outs, pauses and progress
// positions. Every sequence names its numbers here, so that a value is changed in one place.
#pragma once

#include "win32_types.h"

namespace mdm {

// ---- Serial speeds (bit/s) ----
inline constexpr DWORD kBaud9600 = 9600;
inline constexpr DWORD kBaud19200 = 19200;   // every sequence opens and leaves the modem here
inline constexpr DWORD kBaud38400 = 38400;

// ---- Channel mechanics ----
inline constexpr int kResponseBufferSize = 1024;   // reply bytes kept, terminator included
inline constexpr DWORD kDiscardReadSize = 1024;    // the read that empties the line before a command
inline constexpr DWORD kPollReadSize = 100;        // one read per polling step
inline constexpr DWORD kPollStepMs = 250;          // the polling step of command and waitResponse
inline constexpr int kMaxCommandLength = 100;      // a command text must be shorter than this
inline constexpr DWORD kDtrSettleMs = 200;         // after raising DTR (Zurazed build)
inline constexpr DWORD kReadIntervalTimeoutMs = 10;
inline constexpr DWORD kReadTotalMultiplierMs = 1;
inline constexpr DWORD kReadTotalConstantMs = 20;
inline constexpr DWORD kWriteTotalMultiplierMs = 0;
inline constexpr DWORD kWriteTotalConstantMs = 20;
inline constexpr int kTraceMessageMax = 1023;      // characters of one trace line, CR LF excluded

// ---- Reply handling ----
inline constexpr int kReplyCopySize = 100;         // replies are copied out into this many bytes
inline constexpr int kParsedReplyChars = 30;       // only this much of a copied reply is parsed
inline constexpr int kModelReplyCopySize = 200;    // the "ATI3" reply is copied out into this many
inline constexpr int kNamTextMax = 20;             // readNamText: characters per field
inline constexpr int kPhonePieceCount = 3;         // phone normalisation joins this many pieces
inline constexpr int kNeiCommandCopyChars = 30;    // the NEI write is cut to this length
inline constexpr int kSpniCommandCopyChars = 40;   // the SPNI write is cut to this length
inline constexpr int kEidTailChars = 23;           // the EID is taken from the reply's last 23 characters
inline constexpr int kSpniCount = 4;

// ---- Mode registers ("AT+WS%d=%d", "AT+WS%d?") ----
inline constexpr int kRegLinkProtocol = 45;      // link protocol to the computer in CDPD mode
inline constexpr int kRegOperatingMode = 46;     // the modem's personality
inline constexpr int kRegSidePreference = 174;   // CDPD side preference 1 to 4
inline constexpr int kRegNeiSlotZero = 175;      // written back from NEI slot 0 after an NEI write
inline constexpr int kRegActiveNei = 176;        // index of the NEI (account) in use, 1 to 4
inline constexpr int kRegActiveNam = 178;        // the NAM in use, 1 or 2
inline constexpr int kRegPowerOffMinutes = 215;  // delayed power-off time in minutes

inline constexpr int kLinkSlip = 3;       // register 45
inline constexpr int kLinkPpp = 4;        // register 45
inline constexpr int kModeWireline = 1;   // register 46
inline constexpr int kModeCdpd = 4;       // register 46
inline constexpr int kModeCsc = 7;        // register 46
inline constexpr int kSideMin = 1;        // register 174 range; anything else reads as 1
inline constexpr int kSideMax = 4;
inline constexpr int kQueryRegisterFailed = 1;   // what queryRegister answers when the modem refuses

// ---- Time-outs of command (ms) ----
inline constexpr DWORD kTimeoutAt = 15000;              // "AT\r\n"
inline constexpr DWORD kTimeoutAtDetectShort = 8000;    // detection's first "AT" for types 1 to 5
inline constexpr DWORD kTimeoutAtRetry = 5000;          // detection's "AT" at 9600 and 38400
inline constexpr DWORD kTimeoutEscapeMonitor = 2000;    // escape in monitorOpen
inline constexpr DWORD kTimeoutEscapeInit = 3000;       // escape in toolkitOpenInit and detection
inline constexpr DWORD kTimeoutCommand = 10000;         // every other command of the dialect
inline constexpr DWORD kTimeoutSpeedSwitch = 5000;      // "AT+IPR=%i"
inline constexpr DWORD kTimeoutIdentify = 5000;         // "ATI3"
inline constexpr DWORD kDialWaitMs = 8000;              // waitResponse after "ATDT"
inline constexpr DWORD kDialMinReply = 16;              // bytes that make a dial reply worth reading
inline constexpr int kConnectCompareChars = 7;          // "CONNECT"

// ---- Pauses between commands (ms) ----
inline constexpr DWORD kCdpdPauseMs = 20;       // CDPD sequences
inline constexpr DWORD kCscPauseMs = 75;        // circuit-switched sequences, RSSI
inline constexpr DWORD kNamSelectPauseMs = 100; // readNams after reading register 178
inline constexpr DWORD kCloseSettleMs = 100;    // closeCdpd after closing the port
inline constexpr DWORD kNamWritePauseMs = 150;  // writeNam after the NAM write
inline constexpr DWORD kToolkitPauseMs = 200;   // Toolkit open and SPNI sequences

// ---- Progress positions (PBM_SETPOS, range 0 to 100) ----
namespace progress {
inline constexpr int kReadNamEsnDone = 90;
inline constexpr int kReadNamNamDone = 95;
inline constexpr int kReadNamsEsnDone = 35;
inline constexpr int kReadNamsLoopDone = 40;
inline constexpr int kReadNamsDone = 50;
inline constexpr int kWriteNamsPrepared = 70;
inline constexpr int kWriteNamsLoopDone = 85;
inline constexpr int kWriteNamsDone = 95;
inline constexpr int kOpenCdpdOpened = 45;
inline constexpr int kOpenCdpdAtDone = 50;
inline constexpr int kOpenCdpdModeSet = 55;
inline constexpr int kOpenCdpdEchoOff = 60;
inline constexpr int kOpenCdpdProtocolSet = 65;
inline constexpr int kOpenCdpdEidRead = 70;
inline constexpr int kReadNeiStart = 75;
inline constexpr int kReadNeiAddressRead = 80;
inline constexpr int kReadNeiSideRead = 85;
inline constexpr int kSpniCommandsSent = 15;
inline constexpr int kSpniReadDone = 30;
inline constexpr int kCheckOpening = 1;
inline constexpr int kCheckEscapeSent = 5;
inline constexpr int kCheckTrying9600 = 10;
inline constexpr int kCheckTrying38400 = 40;
inline constexpr int kCheckModeSwitching = 15;
inline constexpr int kCheckProtocolSet = 20;
inline constexpr int kCheckIdentifying = 25;
inline constexpr int kCheckFound = 30;
inline constexpr int kCheckWrongModelKt45 = 70;
inline constexpr int kAutoStart = 1;
inline constexpr int kAutoPerPort = 5;      // added for every port tried
inline constexpr int kAutoPerStep = 3;      // added before and after the mode switch, and on a match
inline constexpr int kAutoNothingFound = 100;
}  // namespace progress

// ---- Ports searched by automatic detection ----
inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 19;
inline constexpr int kPortNameSize = 6;   // "COM19" and its terminator

// ---- String ids of the wizard's string table (results and status texts of detection) ----
inline constexpr int kMsgCannotOpenPort = 11452;
inline constexpr int kMsgNoAnswer = 11453;
inline constexpr int kMsgWrongModel = 11454;
inline constexpr int kMsgCdpdModeRefused = 11455;
inline constexpr int kMsgNotFoundOnAnyPort = 11466;
inline constexpr int kStatusOpening = 11497;
inline constexpr int kStatusCommunicating = 11499;
inline constexpr int kStatusNoAnswer = 11500;
inline constexpr int kStatusNotConnected = 11501;
inline constexpr int kStatusModemFound = 11502;
inline constexpr int kStatusCheckingPort = 11505;

}  // namespace mdm

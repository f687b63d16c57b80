// A scenario: how this modem departs from a well-behaved one. Read from a plain-text file (format
// in emulator/README.md and scenario_parser.cpp); every duration is in milliseconds before the
// installation's time scale is applied.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clock.h"

namespace modemsim {

enum class RuleOutcome {
    Normal,  // the command runs and answers as usual (possibly delayed, split, with NULs)
    Error,   // answered with the ERROR result; the command does not run
    Silent,  // no answer at all; the command does not run
    Ok,      // answered with OK; the command does not run
    Reply,   // answered with the given bytes verbatim; the command does not run
};

struct ReplyPart {
    Millis pauseBefore{0};
    std::string bytes;
};

struct CommandRule {
    int line = 0;                // line of the scenario file, for the transcript
    std::string pattern;         // command line without terminator; '*' matches any run; case ignored
    RuleOutcome outcome = RuleOutcome::Normal;
    std::vector<ReplyPart> reply;                   // for RuleOutcome::Reply
    Millis delay{0};                                // before the first byte of the answer
    std::vector<std::pair<size_t, Millis>> splits;  // (offset in the answer, pause there)
    std::vector<size_t> nuls;                       // offsets where a NUL byte is inserted
    int times = -1;                                 // how many matching commands it applies to; -1 all
};

struct DialBehaviour {
    std::optional<Millis> delayWireline, delayCdpd, delayCsc;  // time until the call's result
    std::optional<std::string> result;                          // result text instead of "CONNECT <rate>"
};

// A change of cell, planned in the scenario, counted from the CONNECT of the CDPD call.
struct RadioTransfer {
    Millis at{0};
    bool network = false;  // to another carrier network (new SPNI); otherwise another cell of the same one
    int channel = 0;
    int cell = 0;
    int spni = 0;  // network transfers only
    bool operator==(const RadioTransfer&) const = default;
};

struct RadioBehaviour {
    // CSC mode ("AT+WPRSSI"), counted from entering CSC mode.
    Millis channelAfter{1000};                 // from entering CSC mode until a channel is found
    std::optional<Millis> serviceAfter{3000};  // until service is acquired; nothing: never
    int rssi = -85;                            // dBm once a channel is found (CDPD too)
    int channel = 333;                         // (CDPD too)
    int service = 1;  // service indicator reported once in service

    // CDPD mode (the status protocol), counted from the CONNECT of the call.
    std::optional<Millis> acquireAfter{2000};  // scanning until a channel is acquired; nothing: never
    Millis registerAfter{1000};                // registration sent until the network answers
    int registerCode = 0;                      // the network's answer: 0 registered, else refused with it
    int registerCodeTimes = -1;                // registrations answered so; later ones succeed; -1 all
    int spni = 1001;                           // of the serving network
    int cell = 12;
    int drift = 3;              // RSSI wanders this many dB either side of rssi
    Millis driftEvery{5000};    // one step of the wander
    int temperature = 34;       // Celsius
    int bler = 2;               // forward blocks received in error, percent
    int trafficTx = 0;          // background user data, bytes per second while registered
    int trafficRx = 0;
    int compression = 100;      // compressed size in percent of the original
    Millis trafficEvery{10000}; // traffic report period once a channel is acquired
    Millis echoDelay{400};      // round trip of an echo through the carrier network
    Millis reacquireAfter{500}; // after a wake-up or a channel lock, until the channel is back
    std::vector<RadioTransfer> transfers;  // in the order given
};

// Datagram rules of the link: like command rules, first match wins.
enum class DatagramKind { Any, Get, Set, Report, Echo };
enum class DatagramOutcome {
    Normal,   // carried out and answered as usual (possibly delayed)
    Drop,     // lost on the way in: not carried out, not answered
    NoReply,  // carried out, but the answer is lost
    Status,   // answered with the given status and no payload; not carried out
};

struct DatagramRule {
    int line = 0;
    DatagramKind kind = DatagramKind::Any;
    std::optional<uint8_t> msgId;  // nothing: any message (echo rules have none)
    DatagramOutcome outcome = DatagramOutcome::Normal;
    uint8_t status = 0;
    Millis delay{0};
    int times = -1;
};

// A stretch of time, counted from the CONNECT of the call, in which the modem answers nothing.
struct Silence {
    Millis after{0};
    std::optional<Millis> length;  // nothing: until the call ends
};

struct LinkBehaviour {
    std::vector<Silence> silences;
    bool reportsNever = false;             // reports-on is acknowledged, but none ever comes
    std::optional<Millis> reportsOffAfter; // the modem switches its reports off by itself then
    std::vector<DatagramRule> rules;
};

struct Scenario {
    std::optional<std::string> model;
    std::vector<int> speeds;  // empty: not given
    std::optional<Millis> guard;
    DialBehaviour dial;
    RadioBehaviour radio;
    LinkBehaviour link;
    std::vector<CommandRule> rules;  // first match wins
};

// Parses a scenario text. On failure returns false with "line N: ..." in error.
bool parseScenario(std::string_view text, Scenario& scenario, std::string& error);

// Reads and parses a scenario file; error names the file.
bool loadScenarioFile(const std::string& path, Scenario& scenario, std::string& error);

// Whether a rule pattern matches a command line: '*' matches any run of characters (also none),
// every other character matches itself ignoring case.
bool patternMatches(std::string_view pattern, std::string_view line);

// A comma-separated list of line speeds; nothing when a value is not a standard speed.
std::optional<std::vector<int>> parseSpeedList(std::string_view text);

}  // namespace modemsim

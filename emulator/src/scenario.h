// A scenario: how this modem departs from a well-behaved one. Read from a plain-text file (format
// in emulator/README.md and scenario_parser.cpp); every duration is in milliseconds before the
// installation's time scale is applied.
#pragma once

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

struct RadioBehaviour {
    Millis channelAfter{1000};                 // from entering CSC mode until a channel is found
    std::optional<Millis> serviceAfter{3000};  // until service is acquired; nothing: never
    int rssi = -85;                            // dBm once a channel is found
    int channel = 333;
    int service = 1;  // service indicator reported once in service
};

struct Scenario {
    std::optional<std::string> model;
    std::vector<int> speeds;  // empty: not given
    std::optional<Millis> guard;
    DialBehaviour dial;
    RadioBehaviour radio;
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

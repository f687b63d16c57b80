// Splits one AT command line (as assembled by the framer, starting with "AT" in any case, without
// its terminator) into its commands:
//   basic commands   a letter or '&' and a letter, with optional digits:  E0 V1 &W I3 H
//   S registers      S<n>=<v> or S<n>?  (name "S", register in arg, value after '=')
//   dial             D and the rest of the line as the dial string:       DT5551234567
//   extended         '+' name, then '?' (query), "=?" (test), '=' args (set) or nothing (action),
//                    ended by ';' or the end of the line:                 +WS46=7  +WPNAM?
// Blanks between basic commands are skipped. Names are returned in upper case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

enum class AtOp { Action, Set, Query, Test };

struct AtCommand {
    std::string name;  // "E", "&W", "D", "S", "+WS46", "+WPNAM"
    AtOp op = AtOp::Action;
    std::string arg;  // digits of a basic command, dial string, S register number, or set arguments
    std::string value;  // S register value after '='
    bool operator==(const AtCommand&) const = default;
};

// Nothing when the line is not a well-formed command line (control bytes, unknown syntax).
std::optional<std::vector<AtCommand>> parseAtLine(std::string_view line);

}  // namespace modemsim

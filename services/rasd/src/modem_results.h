// The modem's result lines as the dial-up service reads them (framing and meaning kept apart):
// `splitLines` takes complete lines out of what the port delivered, `classifyResult` says what a
// line means.
#pragma once

#include <string>
#include <vector>

namespace rasd {

enum class ModemResult {
    None,        // not a result (an echo, an empty line, information text)
    Ok,
    Connect,     // "CONNECT" or "CONNECT <rate>"
    NoCarrier,
    Error,
    NoDialtone,
    Busy,
    NoAnswer,
};

// Moves every complete line (ended by CR or LF) out of `pending`, without its line end; empty
// lines are dropped. What follows the last line end stays in `pending`.
std::vector<std::string> splitLines(std::string& pending);

// A verbose result ("OK", "CONNECT 19200", "NO CARRIER", ...) or a numeric one (0 OK, 1 CONNECT,
// 3 NO CARRIER, 4 ERROR, 6 NO DIALTONE, 7 BUSY, 8 NO ANSWER); case and surrounding blanks do not
// matter.
ModemResult classifyResult(const std::string& line);

}  // namespace rasd

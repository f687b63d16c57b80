// Framing of what the modem sends, by the line settings:
//   verbose (V1):  information "\r\n" TEXT "\r\n" (bare information: TEXT "\r\n"),
//                  result "\r\n" WORD "\r\n", prompt "\r\n" PROMPT
//   numeric (V0):  information TEXT "\r\n", result CODE "\r" (0 OK, 1 CONNECT, 3 NO CARRIER,
//                  4 ERROR, 6 NO DIALTONE, 7 BUSY, 8 NO ANSWER), prompt PROMPT
//   quiet (Q1):    no result codes; information and prompts as above.
#pragma once

#include <string>
#include <string_view>

#include "outcome.h"
#include "session.h"

namespace modemsim {

// A result given as its verbose text ("OK", "CONNECT 19200", "NO CARRIER").
std::string formatResult(std::string_view text, const Session& session);

// Information, prompt and result of a command line; connectRate completes "CONNECT".
std::string formatOutcome(const Outcome& outcome, const Session& session, int connectRate);

}  // namespace modemsim

// What executing one command line produced: information text, a final result, and requests that
// only the line engine (modem.h) can carry out, such as dialling or waiting for a confirmation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modem_settings.h"

namespace modemsim {

enum class ResultCode { None, Ok, Connect, NoCarrier, Error };

struct InfoText {
    std::string text;
    // Sent without the line break that otherwise precedes information text, so the reply
    // begins with the text itself.
    bool bare = false;
};

struct NeiChange {
    int account = 1;
    NeiAddress address{};
};

struct Outcome {
    std::vector<InfoText> info;
    std::string prompt;  // a question awaiting one key (y/n); sent after the information
    ResultCode result = ResultCode::Ok;
    std::optional<std::string> dial;       // dial this number
    std::optional<NeiChange> neiConfirm;   // write this NEI once the user answers 'y'
    bool goOnline = false;                 // return to the call's data mode
    bool hangUp = false;                   // end the call
};

}  // namespace modemsim

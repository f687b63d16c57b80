// The live settings of the serial line: what "ATE", "ATV", "ATQ" and "AT+IPR" changed since the
// port was opened. Closing the port brings back the stored profile (modem_settings.h).
#pragma once

#include <optional>

namespace modemsim {

struct Session {
    bool echo = true;
    bool verbose = true;
    bool quiet = false;
    std::optional<int> fixedRate;  // AT+IPR: the one speed in use; nothing: the configured speeds
    bool callUp = false;           // a call is connected (in data mode, or escaped to command mode)
};

}  // namespace modemsim

// Building expected sequences: w("AT\r\n") is the timeline entry of that write.
#pragma once

#include <string>
#include <vector>

#include "modem_bench.h"

namespace mltest {

inline std::string w(const std::string& bytes) { return "write " + printable(bytes); }
inline std::string pause(int ms) { return "sleep " + std::to_string(ms); }
inline std::string progressAt(int position) { return "progress " + std::to_string(position); }

// Opening COMn in each build, at the rate.
inline std::vector<std::string> openedZurazed(int port = 3, int baud = 19200) {
    return {"open COM" + std::to_string(port), "escape 5", "sleep 200", "setState " + std::to_string(baud),
            "setTimeouts"};
}
inline std::vector<std::string> openedPlain(int port = 3, int baud = 19200) {
    return {"open COM" + std::to_string(port), "setState " + std::to_string(baud), "setTimeouts"};
}

}  // namespace mltest

// The emulator's event loop: bytes from the pty, the computer opening and closing the port,
// the modem's timers, and the stop request.
#pragma once

#include "client_watch.h"
#include "modem.h"
#include "pty_port.h"

namespace modemsim {

class SteadyClock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    Millis now() const {
        return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start_);
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Serves until stopFd becomes readable. watch may have no fd (then the port counts as open).
void runServer(Modem& modem, PtyPort& port, ClientWatch& watch, int stopFd, const SteadyClock& clock);

}  // namespace modemsim

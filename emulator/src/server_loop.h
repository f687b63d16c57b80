// The emulator's event loop: bytes from the pty, the computer opening and closing the port,
// datagrams on the link, the timers of the modem and of its link side, and the stop request.
#pragma once

#include "client_watch.h"
#include "modem.h"
#include "pty_port.h"
#include "status_service.h"
#include "udp_transport.h"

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

struct LinkSide {
    StatusService& service;
    UdpTransport& transport;  // the service's socket, open while a CDPD call is up
};

// Serves until stopFd becomes readable. watch may have no fd (then the port counts as open).
void runServer(Modem& modem, PtyPort& port, ClientWatch& watch, LinkSide link, int stopFd, const SteadyClock& clock);

}  // namespace modemsim

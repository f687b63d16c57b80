// The dial itself, over an open COM port: wake the modem, dial, wait for CONNECT, watch the line
// while connected, hang up. Every wait runs on the layer's clock in slices of kSliceMs, so that a
// test with a fake port and a fake clock can count them.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "win32.h"

namespace rasd {

// Program milliseconds.
constexpr DWORD kSliceMs = 100;
constexpr DWORD kWakeWaitMs = 3000;      // for the OK to each "AT"
constexpr int kWakeAttempts = 3;
constexpr DWORD kConnectWaitMs = 60000;  // from "ATDT" to the result
constexpr DWORD kGuardMs = 1200;         // silence around "+++" (a little above the usual 1 s)
constexpr DWORD kHangUpWaitMs = 3000;    // for the OK to "ATH0"

class ModemDialler {
public:
    using Progress = std::function<void(RASCONNSTATE state)>;

    // The port stays the caller's; the dialler only reads, writes and configures it.
    explicit ModemDialler(HANDLE port) : port_(port) {}

    // Configures the port (speed, 8N1, DTR), wakes the modem with "AT" (up to kWakeAttempts
    // times), reports RASCS_ConnectDevice, dials "ATDT<number>\r" and waits for the result.
    // CONNECT reports RASCS_DeviceConnected, RASCS_AllDevicesConnected, RASCS_Authenticate and
    // RASCS_Authenticated and returns 0. Otherwise a RAS error: ERROR_PORT_NOT_AVAILABLE (the port
    // cannot be configured or fails), ERROR_PORT_OR_DEVICE (no answer to "AT"), ERROR_NO_CARRIER,
    // ERROR_LINE_BUSY, ERROR_NO_DIALTONE, ERROR_NO_ANSWER (also when no result comes in time),
    // ERROR_FROM_DEVICE ("ERROR"), ERROR_USER_DISCONNECTION (cancel was set).
    DWORD dial(const std::string& number, DWORD speed, const Progress& progress, const std::atomic<bool>& cancel);

    // While connected: returns ERROR_USER_DISCONNECTION once cancel is set, ERROR_REMOTE_DISCONNECTION
    // when the modem reports NO CARRIER, ERROR_PORT_DISCONNECTED when the port fails.
    DWORD hold(const std::atomic<bool>& cancel);

    // Back to command mode (guard time, "+++", guard time) and "ATH0\r"; DTR dropped. Waits at most
    // kHangUpWaitMs for each answer and never fails: a silent modem or a lost port still ends here.
    void hangUp();

    // The last RASCONNSTATE reported by dial.
    RASCONNSTATE lastState() const { return lastState_; }

private:
    enum class Wait { Result, TimedOut, PortFailed, Cancelled };

    bool configure(DWORD speed);
    bool send(const std::string& text);
    // Reads for up to ms; appends what came to pending_. False when the port failed.
    bool readSlice(DWORD ms);
    // Waits for a result line; `result` gets it.
    Wait waitForResult(DWORD ms, const std::atomic<bool>* cancel, int& result);
    void report(const Progress& progress, RASCONNSTATE state);

    HANDLE port_;
    std::string pending_;
    RASCONNSTATE lastState_ = RASCS_OpenPort;
};

}  // namespace rasd

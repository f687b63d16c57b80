#include "modem_dialler.h"

#include <algorithm>

#include "modem_results.h"
#include "zv/clock.h"

namespace rasd {

bool ModemDialler::configure(DWORD speed) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port_, &dcb)) return false;
    dcb.BaudRate = speed;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    if (!SetCommState(port_, &dcb)) return false;
    // A read returns as soon as a byte is there, or after the slice.
    COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, kSliceMs, 0, 5000};
    if (!SetCommTimeouts(port_, &timeouts)) return false;
    EscapeCommFunction(port_, SETDTR);
    PurgeComm(port_, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return true;
}

bool ModemDialler::send(const std::string& text) {
    DWORD written = 0;
    return WriteFile(port_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

bool ModemDialler::readSlice(DWORD ms) {
    const uint64_t start = zv::clock().nowMs();
    char buffer[256];
    DWORD got = 0;
    if (!ReadFile(port_, buffer, sizeof buffer, &got, nullptr)) return false;
    pending_.append(buffer, got);
    if (pending_.size() > 4096) pending_.erase(0, pending_.size() - 4096);
    // A port that answers at once with nothing (a fake one) still lets the slice pass.
    const uint64_t elapsed = zv::clock().nowMs() - start;
    if (got == 0 && elapsed < ms) zv::clock().sleepMs(ms - elapsed);
    return true;
}

ModemDialler::Wait ModemDialler::waitForResult(DWORD ms, const std::atomic<bool>* cancel, int& result) {
    const uint64_t deadline = zv::clock().nowMs() + ms;
    for (;;) {
        for (const std::string& line : splitLines(pending_)) {
            ModemResult r = classifyResult(line);
            if (r != ModemResult::None) {
                result = static_cast<int>(r);
                return Wait::Result;
            }
        }
        if (cancel && cancel->load()) return Wait::Cancelled;
        const uint64_t now = zv::clock().nowMs();
        if (now >= deadline) return Wait::TimedOut;
        if (!readSlice(static_cast<DWORD>(std::min<uint64_t>(kSliceMs, deadline - now)))) return Wait::PortFailed;
    }
}

void ModemDialler::report(const Progress& progress, RASCONNSTATE state) {
    lastState_ = state;
    if (progress) progress(state);
}

DWORD ModemDialler::dial(const std::string& number, DWORD speed, const Progress& progress,
                         const std::atomic<bool>& cancel) {
    report(progress, RASCS_ConnectDevice);
    if (!configure(speed)) return ERROR_PORT_NOT_AVAILABLE;
    bool awake = false;
    for (int attempt = 0; attempt < kWakeAttempts && !awake; ++attempt) {
        if (!send("AT\r")) return ERROR_PORT_NOT_AVAILABLE;
        int result = 0;
        switch (waitForResult(kWakeWaitMs, &cancel, result)) {
            case Wait::Result: awake = static_cast<ModemResult>(result) == ModemResult::Ok; break;
            case Wait::TimedOut: break;
            case Wait::PortFailed: return ERROR_PORT_NOT_AVAILABLE;
            case Wait::Cancelled: return ERROR_USER_DISCONNECTION;
        }
    }
    if (!awake) return ERROR_PORT_OR_DEVICE;
    pending_.clear();
    if (!send("ATDT" + number + "\r")) return ERROR_PORT_NOT_AVAILABLE;
    int result = 0;
    switch (waitForResult(kConnectWaitMs, &cancel, result)) {
        case Wait::Result: break;
        case Wait::TimedOut: return ERROR_NO_ANSWER;
        case Wait::PortFailed: return ERROR_PORT_NOT_AVAILABLE;
        case Wait::Cancelled: return ERROR_USER_DISCONNECTION;
    }
    switch (static_cast<ModemResult>(result)) {
        case ModemResult::Connect: break;
        case ModemResult::NoCarrier: return ERROR_NO_CARRIER;
        case ModemResult::Busy: return ERROR_LINE_BUSY;
        case ModemResult::NoDialtone: return ERROR_NO_DIALTONE;
        case ModemResult::NoAnswer: return ERROR_NO_ANSWER;
        case ModemResult::Error: return ERROR_FROM_DEVICE;
        case ModemResult::Ok:
        case ModemResult::None: return ERROR_FROM_DEVICE;  // OK to a dial: no call was made
    }
    for (RASCONNSTATE state : {RASCS_DeviceConnected, RASCS_AllDevicesConnected, RASCS_Authenticate,
                               RASCS_Authenticated})
        report(progress, state);
    return ERROR_SUCCESS;
}

DWORD ModemDialler::hold(const std::atomic<bool>& cancel) {
    pending_.clear();
    for (;;) {
        for (const std::string& line : splitLines(pending_))
            if (classifyResult(line) == ModemResult::NoCarrier) return ERROR_REMOTE_DISCONNECTION;
        if (cancel.load()) return ERROR_USER_DISCONNECTION;
        if (!readSlice(kSliceMs)) return ERROR_PORT_DISCONNECTED;
    }
}

void ModemDialler::hangUp() {
    int result = 0;
    zv::clock().sleepMs(kGuardMs);
    pending_.clear();
    if (send("+++")) {
        zv::clock().sleepMs(kGuardMs);
        waitForResult(kHangUpWaitMs, nullptr, result);
    }
    pending_.clear();
    if (send("ATH0\r")) waitForResult(kHangUpWaitMs, nullptr, result);
    EscapeCommFunction(port_, CLRDTR);
}

}  // namespace rasd

// The radio as the status protocol sees it during a CDPD call. It starts scanning when the call
// connects, acquires a channel, registers with the carrier network (by itself when
// auto-registration is on, or when asked), lets its signal strength wander, moves between cells
// and networks as the scenario plans, falls asleep after the sleep time-out without traffic and
// wakes on the next traffic, and moves to a locked channel when asked.
//
// Every change a report would carry comes out of advance() and of the requests as a notice, in
// the order it happened; the status service (status_service.h) turns notices into reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clock.h"
#include "scenario.h"

namespace modemsim {

// Radio event codes of the radio state.
inline constexpr int kEventScanning = 11;       // "Scanning for service..."
inline constexpr int kEventSleep = 12;          // "Low-power sleep"
inline constexpr int kEventWakeup = 13;         // "Wakeup"
inline constexpr int kEventChannelLock = 15;    // "Scan: Channel lock %d"
inline constexpr int kEventSameCell = 128;      // "Reacquired same cell"
inline constexpr int kEventCellTransfer = 129;  // "Cell transfer"
inline constexpr int kEventNetworkTransfer = 130;

// Registration codes.
inline constexpr int kRegRegistered = 0;
inline constexpr int kRegDisabled = 247;        // auto-registration off, or no NEI configured
inline constexpr int kRegTransfer = 248;        // inter-area transfer in progress
inline constexpr int kRegLinkStarting = 251;    // "Establishing data link..." (no channel yet)
inline constexpr int kRegSent = 253;            // awaiting the network's answer
inline constexpr int kRegUserDeregistered = 254;

inline constexpr int kSpniUnspecified = 65535;

// What MOB_RRM_STATE carries.
struct RrmState {
    int channel = 0;
    int spni = kSpniUnspecified;
    bool locked = false;
    int rssi = 0;  // dB above -113 dBm
    int cell = 0;
    int event = kEventScanning;
    bool operator==(const RrmState&) const = default;
};

struct TrafficCounters {
    uint32_t tx[2]{};  // echo traffic, background traffic
    uint32_t rx[2]{};
    uint32_t txNumerator = 0, txDenominator = 0;  // compressed, original
    uint32_t rxNumerator = 0, rxDenominator = 0;
};

struct RadioNotice {
    enum class Kind { RadioState, Rssi, Registration, Traffic, Note };
    Kind kind = Kind::Note;
    RrmState radio;    // RadioState
    int rssi = 0;      // Rssi
    int regCode = 0;   // Registration
    std::string text;  // Note
};

using Notices = std::vector<RadioNotice>;

// What the radio needs from the modem's settings.
struct RadioAccount {
    bool autoRegistration = true;
    bool neiConfigured = true;  // the active account has an NEI
    int sleepSeconds = 0;
};

class CdpdRadio {
public:
    CdpdRadio(const RadioBehaviour& behaviour, double timeScale) : behaviour_(behaviour), timeScale_(timeScale) {}

    void start(Millis now, const RadioAccount& account, Notices& out);
    void stop();
    bool running() const { return phase_ != Phase::Off; }

    void advance(Millis now, Notices& out);
    std::optional<Millis> nextDeadline() const;

    // Takes effect at the next registration, or for the sleep time-out at once.
    void setAccount(const RadioAccount& account, Millis now);
    void requestRegistration(bool on, Millis now, Notices& out);
    // False when the channel is not one of 1..799 and 990..1023.
    bool lockChannel(int channel, Millis now, Notices& out);
    void releaseChannel(Notices& out);  // the radio stays on the channel it has
    // User data is about to cross the air: the sleep timer restarts and a sleeping radio wakes.
    // Returns when the radio can carry it.
    Millis carryTraffic(Millis now, Notices& out);
    void countTraffic(uint32_t txBytes, uint32_t rxBytes);

    // The radio state with the last event; snapshot() is the same without re-announcing a
    // transfer that is over (for gets, and for the state sent when reports are turned on).
    RrmState radioState() const;
    RrmState snapshot() const;
    int rssi() const { return radioState().rssi; }
    int regCode() const { return regCode_; }
    bool registered() const { return running() && regCode_ == kRegRegistered; }
    bool wantsRegistration() const { return wantRegistration_; }
    int temperature() const { return behaviour_.temperature; }
    Millis echoDelay() const { return behaviour_.echoDelay; }  // before the time scale
    // Forward blocks received and received in error since the call began (16-bit counters).
    uint16_t blocksReceived(Millis now) const;
    uint16_t blocksInError(Millis now) const;
    TrafficCounters traffic(Millis now) const;

    static bool validChannel(int channel) { return (channel >= 1 && channel <= 799) || (channel >= 990 && channel <= 1023); }

private:
    enum class Phase { Off, Scanning, InService, Asleep, Reacquiring };

    Millis scaledBy(Millis d) const { return scaled(d, timeScale_); }
    std::optional<Millis> sleepDue() const;
    std::optional<Millis> transferDue() const;
    void acquire(Millis now, Notices& out);
    void reacquired(Millis now, Notices& out);
    void answerRegistration(Millis now, Notices& out);
    void drift(Millis now, Notices& out);
    void transfer(Millis now, Notices& out);
    void fallAsleep(Millis now, Notices& out);
    void beginRegistration(Millis now, Notices& out);
    void setPhase(Phase phase, Millis now);
    void setRegCode(int code, Millis now, Notices& out);
    void reportRadio(int event, Notices& out);
    int rssiDbm() const;
    Millis serviceTime(Millis now) const;
    Millis registeredTime(Millis now) const;

    RadioBehaviour behaviour_;
    double timeScale_;
    RadioAccount account_;
    Phase phase_ = Phase::Off;
    Millis callStart_{0};

    int channel_ = 0, cell_ = 0, spni_ = kSpniUnspecified;
    int event_ = kEventScanning;
    bool locked_ = false;
    int lockedChannel_ = 0;
    size_t driftStep_ = 0;
    size_t nextTransfer_ = 0;

    int regCode_ = kRegLinkStarting;
    bool wantRegistration_ = true;
    int attempts_ = 0;

    std::optional<Millis> acquireDue_, reacquireDue_, registerDue_, driftDue_, trafficDue_;
    Millis lastActivity_{0};

    // Time in service (BLER) and registered (background traffic), accumulated.
    std::optional<Millis> serviceSince_, registeredSince_;
    Millis serviceTotal_{0}, registeredTotal_{0};
    uint32_t echoTx_ = 0, echoRx_ = 0;
};

}  // namespace modemsim

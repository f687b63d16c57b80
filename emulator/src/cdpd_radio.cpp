#include "cdpd_radio.h"

#include <algorithm>
#include <array>

namespace modemsim {

namespace {

// One step of the signal's wander per drift period, in dB, cut to the scenario's amplitude.
constexpr std::array<int, 12> kDriftSteps{0, 1, 2, 3, 2, 1, 0, -1, -2, -3, -2, -1};

// Forward-channel blocks a channel delivers: one every 40 ms.
constexpr int64_t kMillisPerBlock = 40;

void notice(Notices& out, RadioNotice n) { out.push_back(std::move(n)); }

void note(Notices& out, std::string text) {
    RadioNotice n;
    n.kind = RadioNotice::Kind::Note;
    n.text = std::move(text);
    out.push_back(std::move(n));
}

}  // namespace

void CdpdRadio::start(Millis now, const RadioAccount& account, Notices& out) {
    const RadioBehaviour behaviour = behaviour_;
    const double scale = timeScale_;
    *this = CdpdRadio(behaviour, scale);
    account_ = account;
    callStart_ = now;
    lastActivity_ = now;
    wantRegistration_ = account.autoRegistration;
    setPhase(Phase::Scanning, now);
    if (behaviour_.acquireAfter) acquireDue_ = now + scaledBy(*behaviour_.acquireAfter);
    reportRadio(kEventScanning, out);
    setRegCode(kRegLinkStarting, now, out);
}

void CdpdRadio::stop() {
    const RadioBehaviour behaviour = behaviour_;
    const double scale = timeScale_;
    *this = CdpdRadio(behaviour, scale);
}

std::optional<Millis> CdpdRadio::sleepDue() const {
    if (phase_ != Phase::InService || account_.sleepSeconds <= 0) return std::nullopt;
    if (behaviour_.trafficTx > 0 || behaviour_.trafficRx > 0) return std::nullopt;  // never idle
    return lastActivity_ + scaledBy(Millis{int64_t{account_.sleepSeconds} * 1000});
}

std::optional<Millis> CdpdRadio::transferDue() const {
    if (phase_ == Phase::Off || nextTransfer_ >= behaviour_.transfers.size()) return std::nullopt;
    return callStart_ + scaledBy(behaviour_.transfers[nextTransfer_].at);
}

std::optional<Millis> CdpdRadio::nextDeadline() const {
    std::optional<Millis> next;
    for (const auto& due : {acquireDue_, reacquireDue_, registerDue_, driftDue_, trafficDue_, sleepDue(), transferDue()}) {
        if (due && (!next || *due < *next)) next = due;
    }
    return next;
}

void CdpdRadio::advance(Millis now, Notices& out) {
    // Events in the order of their times, each at its own time.
    for (;;) {
        const auto due = nextDeadline();
        if (!due || *due > now) return;
        const Millis at = *due;
        if (acquireDue_ == at) {
            acquireDue_.reset();
            acquire(at, out);
        } else if (reacquireDue_ == at) {
            reacquireDue_.reset();
            reacquired(at, out);
        } else if (registerDue_ == at) {
            registerDue_.reset();
            answerRegistration(at, out);
        } else if (transferDue() == at) {
            transfer(at, out);
        } else if (sleepDue() == at) {
            fallAsleep(at, out);
        } else if (driftDue_ == at) {
            drift(at, out);
        } else if (trafficDue_ == at) {
            trafficDue_ = at + scaledBy(behaviour_.trafficEvery);
            notice(out, {RadioNotice::Kind::Traffic, {}, 0, 0, {}});
        }
    }
}

void CdpdRadio::setPhase(Phase phase, Millis now) {
    if (phase_ == Phase::InService && phase != Phase::InService && serviceSince_) {
        serviceTotal_ += now - *serviceSince_;
        serviceSince_.reset();
    }
    if (phase == Phase::InService && !serviceSince_) serviceSince_ = now;
    phase_ = phase;
    if (phase == Phase::InService) {
        if (!driftDue_) driftDue_ = now + scaledBy(behaviour_.driftEvery);
    } else {
        driftDue_.reset();
    }
}

void CdpdRadio::setRegCode(int code, Millis now, Notices& out) {
    const bool wasRegistered = regCode_ == kRegRegistered;
    regCode_ = code;
    const bool isRegistered = code == kRegRegistered;
    if (isRegistered && !wasRegistered) {
        registeredSince_ = now;
    } else if (!isRegistered && wasRegistered) {
        if (registeredSince_) registeredTotal_ += now - *registeredSince_;
        registeredSince_.reset();
    }
    RadioNotice n;
    n.kind = RadioNotice::Kind::Registration;
    n.regCode = code;
    out.push_back(n);
}

void CdpdRadio::reportRadio(int event, Notices& out) {
    event_ = event;
    RadioNotice n;
    n.kind = RadioNotice::Kind::RadioState;
    n.radio = radioState();
    out.push_back(n);
}

int CdpdRadio::rssiDbm() const {
    const int step = kDriftSteps[driftStep_ % kDriftSteps.size()];
    return behaviour_.rssi + std::clamp(step, -behaviour_.drift, behaviour_.drift);
}

RrmState CdpdRadio::radioState() const {
    RrmState s;
    s.locked = locked_;
    s.event = event_;
    if (phase_ == Phase::Off) return s;
    if (phase_ == Phase::Scanning) {
        s.channel = locked_ ? lockedChannel_ : 0;
        return s;
    }
    s.channel = channel_;
    s.spni = spni_;
    s.rssi = std::clamp(rssiDbm() + 113, 0, 255);
    s.cell = cell_;
    return s;
}

RrmState CdpdRadio::snapshot() const {
    RrmState s = radioState();
    if (s.event == kEventCellTransfer || s.event == kEventNetworkTransfer) s.event = kEventSameCell;
    return s;
}

// The first channel of the call: the serving network is new to the modem.
void CdpdRadio::acquire(Millis now, Notices& out) {
    channel_ = locked_ ? lockedChannel_ : behaviour_.channel;
    cell_ = behaviour_.cell;
    spni_ = behaviour_.spni;
    lastActivity_ = now;
    setPhase(Phase::InService, now);
    trafficDue_ = now + scaledBy(behaviour_.trafficEvery);
    reportRadio(kEventNetworkTransfer, out);
    beginRegistration(now, out);
}

// Back on a channel after a wake-up or a channel lock: same cell, same registration.
void CdpdRadio::reacquired(Millis now, Notices& out) {
    if (locked_) channel_ = lockedChannel_;
    lastActivity_ = now;
    setPhase(Phase::InService, now);
    reportRadio(kEventSameCell, out);
}

void CdpdRadio::beginRegistration(Millis now, Notices& out) {
    if (!account_.neiConfigured || !wantRegistration_) {
        registerDue_.reset();
        setRegCode(kRegDisabled, now, out);
        return;
    }
    setRegCode(kRegSent, now, out);
    registerDue_ = now + scaledBy(behaviour_.registerAfter);
}

void CdpdRadio::answerRegistration(Millis now, Notices& out) {
    ++attempts_;
    const bool refused = behaviour_.registerCodeTimes < 0 || attempts_ <= behaviour_.registerCodeTimes;
    setRegCode(refused ? behaviour_.registerCode : kRegRegistered, now, out);
}

void CdpdRadio::drift(Millis now, Notices& out) {
    driftDue_ = now + scaledBy(behaviour_.driftEvery);
    const int before = rssi();
    ++driftStep_;
    const int after = rssi();
    if (after == before) return;
    RadioNotice n;
    n.kind = RadioNotice::Kind::Rssi;
    n.rssi = after;
    out.push_back(n);
}

void CdpdRadio::transfer(Millis now, Notices& out) {
    const RadioTransfer t = behaviour_.transfers[nextTransfer_++];
    const std::string what = t.network ? "network transfer" : "cell transfer";
    if (phase_ != Phase::InService) {
        note(out, what + " skipped: the radio is not in service");
        return;
    }
    if (locked_) {
        note(out, what + " skipped: the channel is locked");
        return;
    }
    channel_ = t.channel;
    cell_ = t.cell;
    lastActivity_ = now;
    if (!t.network) {
        reportRadio(kEventCellTransfer, out);
        return;
    }
    spni_ = t.spni;
    reportRadio(kEventNetworkTransfer, out);
    // A new network: the modem registers again there.
    if (regCode_ == kRegRegistered && account_.neiConfigured && wantRegistration_) {
        setRegCode(kRegTransfer, now, out);
        registerDue_ = now + scaledBy(behaviour_.registerAfter);
    } else if (regCode_ != kRegRegistered) {
        beginRegistration(now, out);
    }
}

void CdpdRadio::fallAsleep(Millis now, Notices& out) {
    setPhase(Phase::Asleep, now);
    reportRadio(kEventSleep, out);
}

void CdpdRadio::setAccount(const RadioAccount& account, Millis now) {
    account_ = account;
    if (phase_ == Phase::InService && account.sleepSeconds > 0) lastActivity_ = std::max(lastActivity_, now);
}

void CdpdRadio::requestRegistration(bool on, Millis now, Notices& out) {
    if (phase_ == Phase::Off) return;
    wantRegistration_ = on;
    if (!on) {
        registerDue_.reset();
        setRegCode(kRegUserDeregistered, now, out);
        return;
    }
    if (phase_ == Phase::Scanning) return;  // registers once a channel is acquired
    if (regCode_ == kRegRegistered || registerDue_) {
        setRegCode(regCode_, now, out);  // already there or on the way: the state again
        return;
    }
    beginRegistration(now, out);
}

bool CdpdRadio::lockChannel(int channel, Millis now, Notices& out) {
    if (!validChannel(channel)) return false;
    if (phase_ == Phase::Off) return true;
    locked_ = true;
    lockedChannel_ = channel;
    if (phase_ == Phase::Scanning) {
        reportRadio(kEventChannelLock, out);
        return true;
    }
    channel_ = channel;
    setPhase(Phase::Reacquiring, now);
    reportRadio(kEventChannelLock, out);
    reacquireDue_ = now + scaledBy(behaviour_.reacquireAfter);
    return true;
}

void CdpdRadio::releaseChannel(Notices& out) {
    if (phase_ == Phase::Off) return;
    locked_ = false;
    lockedChannel_ = 0;
    reportRadio(phase_ == Phase::InService ? kEventSameCell : event_, out);
}

Millis CdpdRadio::carryTraffic(Millis now, Notices& out) {
    lastActivity_ = now;
    if (phase_ == Phase::Asleep) {
        setPhase(Phase::Reacquiring, now);
        reportRadio(kEventWakeup, out);
        reacquireDue_ = now + scaledBy(behaviour_.reacquireAfter);
    }
    return phase_ == Phase::Reacquiring && reacquireDue_ ? *reacquireDue_ : now;
}

void CdpdRadio::countTraffic(uint32_t txBytes, uint32_t rxBytes) {
    echoTx_ += txBytes;
    echoRx_ += rxBytes;
}

Millis CdpdRadio::serviceTime(Millis now) const {
    return serviceTotal_ + (serviceSince_ ? now - *serviceSince_ : Millis{0});
}

Millis CdpdRadio::registeredTime(Millis now) const {
    return registeredTotal_ + (registeredSince_ ? now - *registeredSince_ : Millis{0});
}

uint16_t CdpdRadio::blocksReceived(Millis now) const {
    return static_cast<uint16_t>(serviceTime(now).count() / kMillisPerBlock);
}

uint16_t CdpdRadio::blocksInError(Millis now) const {
    const int64_t blocks = serviceTime(now).count() / kMillisPerBlock;
    return static_cast<uint16_t>(blocks * behaviour_.bler / 100);
}

TrafficCounters CdpdRadio::traffic(Millis now) const {
    TrafficCounters t;
    const int64_t millis = registeredTime(now).count();
    t.tx[0] = echoTx_;
    t.rx[0] = echoRx_;
    t.tx[1] = static_cast<uint32_t>(int64_t{behaviour_.trafficTx} * millis / 1000);
    t.rx[1] = static_cast<uint32_t>(int64_t{behaviour_.trafficRx} * millis / 1000);
    t.txDenominator = t.tx[0] + t.tx[1];
    t.rxDenominator = t.rx[0] + t.rx[1];
    t.txNumerator = static_cast<uint32_t>(uint64_t{t.txDenominator} * static_cast<uint64_t>(behaviour_.compression) / 100);
    t.rxNumerator = static_cast<uint32_t>(uint64_t{t.rxDenominator} * static_cast<uint64_t>(behaviour_.compression) / 100);
    return t;
}

}  // namespace modemsim

// The cellular radio as "AT+WPRSSI" reports it in CSC mode. On entering CSC mode the radio scans;
// after channelAfter it has a channel (signal and channel known, no service yet); after
// serviceAfter it has service. Leaving CSC mode switches it off.
#pragma once

#include <optional>

#include "clock.h"
#include "scenario.h"

namespace modemsim {

// Radio states of the RSSI report.
inline constexpr int kRadioScanning = 1;
inline constexpr int kRadioChannelFound = 2;
inline constexpr int kRadioInService = 3;

struct RssiReport {
    int signal = 0;  // dBm, negative when valid; 0 while scanning
    int state = kRadioScanning;
    int service = 0;  // non-zero once service is acquired
    int channel = 0;  // 0 while unknown
    bool operator==(const RssiReport&) const = default;
};

class Radio {
public:
    Radio(const RadioBehaviour& behaviour, double timeScale) : behaviour_(behaviour), timeScale_(timeScale) {}

    // Called whenever register 46 is written or loaded; only a change of CSC on/off matters.
    void setCscActive(bool active, Millis now);
    bool cscActive() const { return cscSince_.has_value(); }
    RssiReport report(Millis now) const;
    bool inService(Millis now) const { return report(now).state == kRadioInService; }

private:
    RadioBehaviour behaviour_;
    double timeScale_;
    std::optional<Millis> cscSince_;
};

}  // namespace modemsim

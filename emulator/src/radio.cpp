#include "radio.h"

namespace modemsim {

void Radio::setCscActive(bool active, Millis now) {
    if (active && !cscSince_) cscSince_ = now;
    if (!active) cscSince_.reset();
}

RssiReport Radio::report(Millis now) const {
    RssiReport report;
    if (!cscSince_) return report;
    const Millis elapsed = now - *cscSince_;
    if (elapsed < scaled(behaviour_.channelAfter, timeScale_)) return report;
    report.signal = behaviour_.rssi;
    report.channel = behaviour_.channel;
    report.state = kRadioChannelFound;
    if (behaviour_.serviceAfter && elapsed >= scaled(*behaviour_.serviceAfter, timeScale_)) {
        report.state = kRadioInService;
        report.service = behaviour_.service;
    }
    return report;
}

}  // namespace modemsim

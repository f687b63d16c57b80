#include "status_service.h"

#include <algorithm>

#include "echo_datagram.h"
#include "modem.h"

namespace modemsim {

namespace {

// An echo request or reply as an IP packet on the air: 20 bytes of IP header, 8 of ICMP, the data.
constexpr uint32_t kEchoPacketOverhead = 28;

std::string describe(const RadioNotice& n) {
    switch (n.kind) {
        case RadioNotice::Kind::RadioState:
            return "radio: event " + std::to_string(n.radio.event) + ", channel " + std::to_string(n.radio.channel) +
                   ", rssi " + std::to_string(n.radio.rssi) + ", spni " + std::to_string(n.radio.spni) + ", cell " +
                   std::to_string(n.radio.cell) + (n.radio.locked ? ", locked" : "");
        case RadioNotice::Kind::Rssi: return "radio: rssi " + std::to_string(n.rssi);
        case RadioNotice::Kind::Registration: return "registration code " + std::to_string(n.regCode);
        case RadioNotice::Kind::Traffic: return "traffic counters";
        case RadioNotice::Kind::Note: return "radio: " + n.text;
    }
    return {};
}

}  // namespace

StatusService::StatusService(Modem& modem, const Scenario& scenario, double timeScale, LinkTransport& transport,
                             EndpointNotice& notice)
    : modem_(modem),
      link_(scenario.link),
      timeScale_(timeScale),
      transport_(transport),
      notice_(notice),
      radio_(scenario.radio, timeScale),
      ruleUses_(scenario.link.rules.size(), 0) {}

RadioAccount StatusService::account() const {
    const ModemSettings& s = modem_.settings();
    const NeiAddress& nei = s.neis[static_cast<size_t>(s.reg176 - 1) % 4];
    return {s.autoRegistration, nei != NeiAddress{}, s.sleepSeconds};
}

void StatusService::connected(const CallInfo& call, Millis now) {
    if (call.mode != kModeCdpd || !modem_.model().cdpd) {
        note(now, "link: no status service on a call in mode " + std::to_string(call.mode));
        return;
    }
    std::string error;
    if (!transport_.open(error)) {
        note(now, "link: cannot open the UDP socket: " + error);
        return;
    }
    if (!notice_.publish(transport_.port(), error)) {
        note(now, "link: cannot publish the endpoint: " + error);
        transport_.close();
        return;
    }
    active_ = true;
    callStart_ = now;
    reportsOn_ = false;
    reportPeer_.reset();
    wirelineRequested_ = false;
    reportsOffDue_.reset();
    if (link_.reportsOffAfter) reportsOffDue_ = now + scaledBy(*link_.reportsOffAfter);
    note(now, "link: status service on 127.0.0.1 port " + std::to_string(transport_.port()));
    Notices notices;
    radio_.start(now, account(), notices);
    dispatch(notices, now);
}

void StatusService::hungUp(const CallInfo&, Millis now) { stop(now, "link: call ended, endpoint withdrawn"); }

void StatusService::shutDown(Millis now) { stop(now, "link: modem stopping, endpoint withdrawn"); }

void StatusService::stop(Millis now, std::string_view why) {
    if (!active_) return;
    active_ = false;
    for (const Outgoing& out : output_) record(now, kUdpDropped, out.to.port, out.bytes);
    output_.clear();
    radio_.stop();
    notice_.withdraw();
    transport_.close();
    note(now, why);
}

void StatusService::receive(std::string_view bytes, const Peer& from, Millis now) {
    advance(now);
    record(now, kUdpIn, from.port, bytes);
    if (!active_) {
        note(now, "link: no call, not answered");
        return;
    }
    if (silentAt(now)) {
        note(now, "link: silent, not answered");
        return;
    }
    if (looksLikeEcho(bytes)) handleEcho(bytes, from, now);
    else handleStatus(bytes, from, now);
    flush(now);
}

void StatusService::handleStatus(std::string_view bytes, const Peer& from, Millis now) {
    const auto request = parseStatusDatagram(bytes);
    if (!request) {
        note(now, "link: shorter than a header, ignored");
        return;
    }
    if (request->op != kOpGet && request->op != kOpSet) {
        note(now, "link: operation " + std::to_string(request->op) + " is not a request, ignored");
        return;
    }
    const DatagramRule* rule = matchRule(request->op == kOpGet ? DatagramKind::Get : DatagramKind::Set, request->msgId);
    if (rule) note(now, "link: rule of line " + std::to_string(rule->line));
    if (rule && rule->outcome == DatagramOutcome::Drop) return;  // lost on its way: the modem never saw it
    reportPeer_ = from;
    Millis delay{0};
    if (rule) {
        delay = scaledBy(rule->delay);
        if (rule->outcome == DatagramOutcome::Status) {
            queue(now + delay, from,
                  encodeStatusDatagram({static_cast<uint8_t>(request->op + 1), request->msgId, rule->status, {}}));
            return;
        }
    }
    Notices notices;
    const StatusDatagram reply = execute(*request, now, notices);
    if (!rule || rule->outcome != DatagramOutcome::NoReply) queue(now + delay, from, encodeStatusDatagram(reply));
    dispatch(notices, now);
}

StatusDatagram StatusService::execute(const StatusDatagram& request, Millis now, Notices& notices) {
    StatusDatagram reply{static_cast<uint8_t>(request.op + 1), request.msgId, kStatusDone, {}};
    LinkContext context{modem_.model(),
                        modem_.settings(),
                        [this, now](const std::function<void(ModemSettings&)>& change) { changeSettings(change, now); },
                        radio_,
                        reportsOn_,
                        link_.reportsNever,
                        wirelineRequested_,
                        now,
                        notices};
    const MessageEntry* entry = findMessage(request.msgId);
    if (request.op == kOpGet) {
        if (!entry || !entry->get) {
            reply.status = kStatusUnknown;
        } else if (auto payload = entry->get(context)) {
            reply.payload = std::move(*payload);
        } else {
            reply.status = kStatusUnavailable;
        }
        return reply;
    }
    if (!entry || !entry->set) reply.status = kStatusUnknown;
    else if (request.payload.size() < entry->setLength) reply.status = kStatusBadPayload;
    else reply.status = entry->set(context, request.payload);
    if (reply.status != kStatusDone) note(now, "link: set refused with status " + std::to_string(reply.status));
    return reply;
}

void StatusService::changeSettings(const std::function<void(ModemSettings&)>& change, Millis now) {
    modem_.changeSettings(change, now);
    radio_.setAccount(account(), now);
}

void StatusService::handleEcho(std::string_view bytes, const Peer& from, Millis now) {
    const auto request = decodeEchoDatagram(bytes);
    if (!request || request->reply) {
        note(now, "link: not an echo request, ignored");
        return;
    }
    const DatagramRule* rule = matchRule(DatagramKind::Echo, std::nullopt);
    Millis delay{0};
    if (rule) {
        note(now, "link: rule of line " + std::to_string(rule->line));
        if (rule->outcome == DatagramOutcome::Drop || rule->outcome == DatagramOutcome::NoReply) return;
        delay = scaledBy(rule->delay);
    }
    if (!radio_.registered()) {
        note(now, "link: echo not answered: not registered");
        return;
    }
    Notices notices;
    const Millis ready = radio_.carryTraffic(now, notices);
    dispatch(notices, now);
    const auto size = static_cast<uint32_t>(kEchoPacketOverhead + request->data.size());
    queue(ready + scaledBy(radio_.echoDelay()) + delay, from, encodeEchoDatagram(echoReplyFor(*request, kEchoReplyTtl)),
          size);
}

void StatusService::dispatch(const Notices& notices, Millis now) {
    for (const RadioNotice& n : notices) {
        note(now, describe(n));
        switch (n.kind) {
            case RadioNotice::Kind::RadioState: report(kMobRrmState, radioStatePayload(n.radio), now); break;
            case RadioNotice::Kind::Rssi: report(kMobRssi, rssiPayload(n.rssi), now); break;
            case RadioNotice::Kind::Registration:
                report(kMobSnState, registrationPayload(modem_.settings(), n.regCode, radio_.wantsRegistration()), now);
                break;
            case RadioNotice::Kind::Traffic: report(kMobTraffic, trafficPayload(radio_.traffic(now)), now); break;
            case RadioNotice::Kind::Note: break;
        }
    }
}

void StatusService::report(uint8_t msgId, std::string payload, Millis now) {
    if (!reportsOn_ || link_.reportsNever || !reportPeer_) return;
    StatusDatagram datagram{kOpReport, msgId, kStatusDone, std::move(payload)};
    Millis delay{0};
    if (const DatagramRule* rule = matchRule(DatagramKind::Report, msgId)) {
        note(now, "link: rule of line " + std::to_string(rule->line));
        if (rule->outcome == DatagramOutcome::Drop || rule->outcome == DatagramOutcome::NoReply) return;
        if (rule->outcome == DatagramOutcome::Status) {
            datagram.status = rule->status;
            datagram.payload.clear();
        }
        delay = scaledBy(rule->delay);
    }
    queue(now + delay, *reportPeer_, encodeStatusDatagram(datagram));
}

void StatusService::queue(Millis due, const Peer& to, std::string bytes, uint32_t echoBytes) {
    const auto later = std::upper_bound(output_.begin(), output_.end(), due,
                                        [](Millis t, const Outgoing& out) { return t < out.due; });
    output_.insert(later, Outgoing{due, to, std::move(bytes), echoBytes});
}

void StatusService::flush(Millis now) {
    while (active_ && !output_.empty() && output_.front().due <= now) {
        Outgoing out = std::move(output_.front());
        output_.pop_front();
        if (silentAt(now)) {
            record(now, kUdpDropped, out.to.port, out.bytes);
            continue;
        }
        record(now, kUdpOut, out.to.port, out.bytes);
        transport_.send(out.to, out.bytes);
        if (out.echoBytes > 0) {
            radio_.countTraffic(out.echoBytes, out.echoBytes);
            report(kMobTraffic, trafficPayload(radio_.traffic(now)), now);
        }
    }
}

void StatusService::advance(Millis now) {
    if (!active_) return;
    Notices notices;
    radio_.advance(now, notices);
    dispatch(notices, now);
    if (reportsOffDue_ && *reportsOffDue_ <= now) {
        reportsOffDue_.reset();
        reportsOn_ = false;
        note(now, "link: reports switched off by the modem");
    }
    flush(now);
    if (wirelineRequested_) {
        // After the reply has gone: the modem leaves CDPD, which ends the call (and this service).
        wirelineRequested_ = false;
        modem_.changeSettings([](ModemSettings& s) { s.reg46 = kModeWireline; }, now);
        modem_.dropCall(now, "link: mode changed to wireline");
    }
}

std::optional<Millis> StatusService::nextDeadline() const {
    if (!active_) return std::nullopt;
    std::optional<Millis> next = radio_.nextDeadline();
    const auto consider = [&next](Millis t) { next = next ? std::min(*next, t) : t; };
    if (!output_.empty()) consider(output_.front().due);
    if (reportsOffDue_) consider(*reportsOffDue_);
    if (wirelineRequested_) consider(callStart_);  // at once
    return next;
}

bool StatusService::silentAt(Millis now) const {
    for (const Silence& s : link_.silences) {
        const Millis from = callStart_ + scaledBy(s.after);
        if (now >= from && (!s.length || now < from + scaledBy(*s.length))) return true;
    }
    return false;
}

const DatagramRule* StatusService::matchRule(DatagramKind kind, std::optional<uint8_t> msgId) {
    for (size_t k = 0; k < link_.rules.size(); ++k) {
        const DatagramRule& rule = link_.rules[k];
        if (rule.times >= 0 && ruleUses_[k] >= rule.times) continue;
        const bool kindMatches = rule.kind == kind || (rule.kind == DatagramKind::Any && kind != DatagramKind::Echo);
        if (!kindMatches || (rule.msgId && rule.msgId != msgId)) continue;
        ++ruleUses_[k];
        return &rule;
    }
    return nullptr;
}

void StatusService::note(Millis now, std::string_view text) {
    if (transcript_) transcript_->note(now, text);
}

void StatusService::record(Millis now, std::string_view kind, int port, std::string_view bytes) {
    if (transcript_) transcript_->record(now, kind, port, bytes);
}

}  // namespace modemsim

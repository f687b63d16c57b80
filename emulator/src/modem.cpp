#include "modem.h"

#include <algorithm>

#include "at_parser.h"
#include "command_handlers.h"
#include "nei_text.h"
#include "result_format.h"
#include "text_util.h"

namespace modemsim {

Modem::Modem(ModemConfig config, ModemSettings settings, PortIo& port, Millis now)
    : config_(std::move(config)),
      settings_(std::move(settings)),
      port_(port),
      radio_(config_.scenario.radio, config_.timeScale),
      escape_(scaled(config_.scenario.guard.value_or(kDefaultGuard), config_.timeScale)),
      clientPresent_(config_.portOpenAtStart),
      ruleUses_(config_.scenario.rules.size(), 0) {
    session_.echo = settings_.profileEcho;
    session_.verbose = settings_.profileVerbose;
    session_.quiet = settings_.profileQuiet;
    radio_.setCscActive(settings_.reg46 == kModeCsc, now);
}

std::vector<int> Modem::acceptedSpeeds() const {
    if (session_.fixedRate) return {*session_.fixedRate};
    return config_.speeds;
}

bool Modem::speedAccepted(int rate) const {
    const std::vector<int> speeds = acceptedSpeeds();
    return rate > 0 && std::find(speeds.begin(), speeds.end(), rate) != speeds.end();
}

void Modem::receive(std::string_view bytes, Millis now) {
    advance(now);  // whatever fell due before these bytes came
    const int rate = port_.speed();
    if (!speedAccepted(rate)) {
        record(now, "ignore", rate, bytes);
        return;
    }
    record(now, "rx", rate, bytes);
    const bool echo = !port_.echoesOutput();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // A LF right after the CR that ended a command line belongs to that terminator: not
        // echoed, not looked at, whatever state the command led to (a dial it would abort).
        // Echoing only the CR keeps an echoed command and its answer within the first 30
        // characters the programs parse.
        if (afterTerminator_) {
            afterTerminator_ = false;
            if (c == '\n') continue;
        }
        switch (state_) {
            case LineState::Dialing:
                // Any key aborts a call that is still being set up.
                flushEcho(rate, now);
                note(now, "dial aborted by a received byte");
                state_ = LineState::Command;
                emit(formatResult("NO CARRIER", session_), rate, Millis{0}, now);
                break;
            case LineState::Online: {
                const EscapeEvent event = escape_.feed(c, now);
                if (event == EscapeEvent::None) break;  // call data: goes to the network
                state_ = LineState::Command;
                if (event == EscapeEvent::Escape) {
                    note(now, "escape to command mode");
                    emit(formatResult("OK", session_), rate, Millis{0}, now);
                } else {
                    note(now, "escape to command mode, command follows");
                    commandByte(bytes, i, rate, echo, now);
                }
                break;
            }
            case LineState::AwaitingConfirm: {
                bool reprocess = false;
                confirmByte(c, rate, echo, now, reprocess);
                if (reprocess) commandByte(bytes, i, rate, echo, now);
                break;
            }
            case LineState::Command: commandByte(bytes, i, rate, echo, now); break;
        }
    }
    flushEcho(rate, now);
    advance(now);
}

void Modem::commandByte(std::string_view bytes, size_t& i, int rate, bool echo, Millis now) {
    if (echo && session_.echo) echo_ += bytes[i];
    const auto line = framer_.feed(bytes[i]);
    if (!line) return;
    afterTerminator_ = true;
    flushEcho(rate, now);
    runLine(*line, rate, now);
}

void Modem::confirmByte(char c, int rate, bool echo, Millis now, bool& reprocess) {
    if (c == '\r' || c == '\n') return;
    state_ = LineState::Command;
    if (c == 'y' || c == 'Y') {
        if (echo && session_.echo) echo_ += c;
        flushEcho(rate, now);
        const ModemSettings before = settings_;
        settings_.neis[pendingNei_.account - 1] = pendingNei_.address;
        saveIfChanged(before);
        note(now, "NEI of account " + std::to_string(pendingNei_.account) + " set to " +
                      formatNei(pendingNei_.address));
        emit(formatResult("OK", session_), rate, Millis{0}, now);
        return;
    }
    if (c == 'n' || c == 'N') {
        if (echo && session_.echo) echo_ += c;
        flushEcho(rate, now);
        note(now, "NEI change refused");
        emit(formatResult("ERROR", session_), rate, Millis{0}, now);
        return;
    }
    note(now, "NEI change cancelled: no y/n answer");
    emit(formatResult("ERROR", session_), confirmRate_, Millis{0}, now);
    reprocess = true;
}

void Modem::runLine(const FramedLine& line, int rate, Millis now) {
    record(now, "cmd", rate, line.text);
    const CommandRule* rule = matchRule(line.text);
    if (rule) note(now, "scenario rule of line " + std::to_string(rule->line));
    if (line.overflowed) {
        note(now, "command line too long");
        respond(formatResult("ERROR", session_), nullptr, rate, now);
        return;
    }
    if (rule) {
        switch (rule->outcome) {
            case RuleOutcome::Silent: return;
            case RuleOutcome::Error: respond(formatResult("ERROR", session_), rule, rate, now); return;
            case RuleOutcome::Ok: respond(formatResult("OK", session_), rule, rate, now); return;
            case RuleOutcome::Reply: {
                Millis at = scaled(rule->delay, config_.timeScale);
                for (const ReplyPart& part : rule->reply) {
                    at += scaled(part.pauseBefore, config_.timeScale);
                    emit(part.bytes, rate, at, now);
                }
                return;
            }
            case RuleOutcome::Normal: break;
        }
    }
    const auto commands = parseAtLine(line.text);
    if (!commands) {
        respond(formatResult("ERROR", session_), rule, rate, now);
        return;
    }
    const ModemSettings before = settings_;
    CommandContext context{*config_.model, settings_, session_, radio_, config_.speeds, now};
    const Outcome outcome = executeLine(*commands, context);
    saveIfChanged(before);
    if (outcome.hangUp) endCall(now, "hung up by command");
    const std::string reply = formatOutcome(outcome, session_, call_.rate);
    respond(reply, rule, rate, now);
    if (outcome.dial) startDial(*outcome.dial, rate, now);
    if (outcome.neiConfirm) {
        pendingNei_ = *outcome.neiConfirm;
        confirmRate_ = rate;
        confirmDue_ = now + scaled(kConfirmTimeout, config_.timeScale);
        state_ = LineState::AwaitingConfirm;
    }
    if (outcome.goOnline) {
        state_ = LineState::Online;
        escape_.start(now);
        note(now, "back to data mode");
    }
}

// Sends an answer, shaped by the rule that matched its command: NULs inserted, split into
// parts with pauses, delayed.
void Modem::respond(const std::string& reply, const CommandRule* rule, int rate, Millis now) {
    if (!rule) {
        emit(reply, rate, Millis{0}, now);
        return;
    }
    std::string bytes = reply;
    std::vector<size_t> nuls = rule->nuls;
    std::sort(nuls.rbegin(), nuls.rend());
    for (const size_t offset : nuls) bytes.insert(std::min(offset, bytes.size()), 1, '\0');
    std::vector<std::pair<size_t, Millis>> splits = rule->splits;
    std::sort(splits.begin(), splits.end());
    Millis at = scaled(rule->delay, config_.timeScale);
    size_t start = 0;
    for (const auto& [offset, pause] : splits) {
        if (offset <= start || offset >= bytes.size()) continue;
        emit(bytes.substr(start, offset - start), rate, at, now);
        at += scaled(pause, config_.timeScale);
        start = offset;
    }
    emit(bytes.substr(start), rate, at, now);
}

// Queues bytes to go out at now + delay, never before what is already queued.
void Modem::emit(std::string bytes, int rate, Millis delay, Millis now) {
    if (bytes.empty()) return;
    Millis due = now + delay;
    if (!output_.empty()) due = std::max(due, output_.back().due);
    output_.push_back({due, std::move(bytes), rate});
}

void Modem::flushEcho(int rate, Millis now) {
    if (echo_.empty()) return;
    emit(std::move(echo_), rate, Millis{0}, now);
    echo_.clear();
}

Millis Modem::dialDelay() const {
    const DialBehaviour& d = config_.scenario.dial;
    Millis delay = kDefaultDialDelayCircuit;
    if (settings_.reg46 == kModeCdpd) delay = d.delayCdpd.value_or(kDefaultDialDelayCdpd);
    else if (settings_.reg46 == kModeCsc) delay = d.delayCsc.value_or(kDefaultDialDelayCircuit);
    else delay = d.delayWireline.value_or(kDefaultDialDelayCircuit);
    return scaled(delay, config_.timeScale);
}

void Modem::startDial(const std::string& number, int rate, Millis now) {
    call_ = CallInfo{number, settings_.reg46, rate};
    dialDue_ = now + dialDelay();
    state_ = LineState::Dialing;
    note(now, "dialling " + number);
}

void Modem::finishDial(Millis now) {
    const std::string result = config_.scenario.dial.result.value_or("CONNECT " + std::to_string(call_.rate));
    const bool connected = toUpper(result).rfind("CONNECT", 0) == 0;
    emit(formatResult(result, session_), call_.rate, Millis{0}, now);
    if (!connected) {
        state_ = LineState::Command;
        note(now, "call failed: " + result);
        return;
    }
    state_ = LineState::Online;
    session_.callUp = true;
    escape_.start(now);
    note(now, "connected");
    if (hook_) hook_->connected(call_, now);
}

void Modem::endCall(Millis now, std::string_view why) {
    if (state_ == LineState::Dialing) {
        state_ = LineState::Command;
        note(now, std::string("dial abandoned: ") + std::string(why));
    }
    if (session_.callUp) {
        session_.callUp = false;
        if (state_ == LineState::Online) state_ = LineState::Command;
        note(now, why);
        if (hook_) hook_->hungUp(call_, now);
    }
}

void Modem::advance(Millis now) {
    if (state_ == LineState::Dialing && now >= dialDue_) finishDial(now);
    if (state_ == LineState::AwaitingConfirm && now >= confirmDue_) {
        state_ = LineState::Command;
        note(now, "NEI change cancelled: no answer in time");
        emit(formatResult("ERROR", session_), confirmRate_, Millis{0}, now);
    }
    if (state_ == LineState::Online && escape_.poll(now)) {
        state_ = LineState::Command;
        note(now, "escape to command mode");
        emit(formatResult("OK", session_), call_.rate, Millis{0}, now);
    }
    while (!output_.empty() && output_.front().due <= now) {
        const Segment segment = std::move(output_.front());
        output_.pop_front();
        const int speed = port_.speed();
        if (clientPresent_ && speed == segment.rate) {
            record(now, "tx", speed, segment.bytes);
            port_.write(segment.bytes);
        } else {
            record(now, "drop", speed, segment.bytes);
        }
    }
}

std::optional<Millis> Modem::nextDeadline() const {
    std::optional<Millis> next;
    const auto consider = [&next](Millis t) { next = next ? std::min(*next, t) : t; };
    if (state_ == LineState::Dialing) consider(dialDue_);
    if (state_ == LineState::AwaitingConfirm) consider(confirmDue_);
    if (state_ == LineState::Online) {
        if (const auto d = escape_.deadline()) consider(*d);
    }
    if (!output_.empty()) consider(output_.front().due);
    return next;
}

void Modem::portOpened(Millis now) {
    clientPresent_ = true;
    note(now, "port opened");
}

void Modem::portClosed(Millis now) {
    note(now, "port closed");
    endCall(now, "hung up: port closed");
    clientPresent_ = false;
    state_ = LineState::Command;
    framer_.reset();
    afterTerminator_ = false;
    echo_.clear();
    for (const Segment& segment : output_) record(now, "drop", 0, segment.bytes);
    output_.clear();
    session_.echo = settings_.profileEcho;
    session_.verbose = settings_.profileVerbose;
    session_.quiet = settings_.profileQuiet;
}

void Modem::changeSettings(const std::function<void(ModemSettings&)>& change, Millis now) {
    const ModemSettings before = settings_;
    change(settings_);
    radio_.setCscActive(settings_.reg46 == kModeCsc, now);
    saveIfChanged(before);
}

void Modem::dropCall(Millis now, std::string_view why) {
    if (!session_.callUp) return;
    endCall(now, why);
    state_ = LineState::Command;
    emit(formatResult("NO CARRIER", session_), call_.rate, Millis{0}, now);
}

void Modem::saveIfChanged(const ModemSettings& before) {
    if (settings_ != before && store_) store_->save(settings_);
}

const CommandRule* Modem::matchRule(std::string_view line) {
    const auto& rules = config_.scenario.rules;
    for (size_t k = 0; k < rules.size(); ++k) {
        if (rules[k].times >= 0 && ruleUses_[k] >= rules[k].times) continue;
        if (!patternMatches(rules[k].pattern, line)) continue;
        ++ruleUses_[k];
        return &rules[k];
    }
    return nullptr;
}

void Modem::note(Millis now, std::string_view text) {
    if (transcript_) transcript_->note(now, text);
}

void Modem::record(Millis now, std::string_view kind, int speed, std::string_view bytes) {
    if (transcript_) transcript_->record(now, kind, speed, bytes);
}

}  // namespace modemsim

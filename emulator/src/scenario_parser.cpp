// Scenario file format, one statement a line; '#' starts a comment (outside quoted text, and
// not in the command pattern of a rule):
//
//   model RV60
//   speeds 9600,38400
//   guard 1000                         escape guard time
//   dial delay [wireline|cdpd|csc] 3000
//   dial result "NO CARRIER"
//   radio ...                          radio settings (scenario_radio.cpp)
//   udp ...                            the link's departures (scenario_link.cpp)
//   PATTERN -> ACTION...               command rule
//
// Rule actions, in any order: error | silent | ok | reply "TEXT" [pause MS "TEXT"]...
//   delay MS | split OFFSET pause MS | nul OFFSET | times N
// (split and nul shape the modem's own answer, an ok or an error; a reply gives its own pauses).
// Durations are milliseconds, written as 1500, 1500ms or 2s.
#include <fstream>
#include <sstream>

#include "scenario.h"
#include "scenario_sections.h"
#include "scenario_statement.h"
#include "text_util.h"

namespace modemsim {

namespace {

bool setOutcome(CommandRule& rule, RuleOutcome outcome, StatementParser& p) {
    if (rule.outcome != RuleOutcome::Normal) return p.fail("a rule has one of error, silent, ok, reply");
    rule.outcome = outcome;
    return true;
}

bool parseRuleActions(CommandRule& rule, StatementParser& p) {
    if (p.atEnd()) return p.fail("a rule needs an action");
    while (!p.atEnd()) {
        std::string action;
        if (!p.word(action, "an action")) return false;
        if (action == "error") {
            if (!setOutcome(rule, RuleOutcome::Error, p)) return false;
        } else if (action == "silent") {
            if (!setOutcome(rule, RuleOutcome::Silent, p)) return false;
        } else if (action == "ok") {
            if (!setOutcome(rule, RuleOutcome::Ok, p)) return false;
        } else if (action == "reply") {
            if (!setOutcome(rule, RuleOutcome::Reply, p)) return false;
            ReplyPart part;
            if (!p.quoted(part.bytes, "reply text")) return false;
            rule.reply.push_back(part);
            while (p.peekWord("pause")) {
                std::string skip;
                p.word(skip, "pause");
                ReplyPart next;
                if (!p.duration(next.pauseBefore) || !p.quoted(next.bytes, "reply text after the pause"))
                    return false;
                rule.reply.push_back(next);
            }
        } else if (action == "delay") {
            if (!p.duration(rule.delay)) return false;
        } else if (action == "split") {
            int64_t offset = 0;
            std::string pause;
            Millis length{0};
            if (!p.integer(offset, 1, 100000, "split offset") || !p.word(pause, "pause") || pause != "pause" ||
                !p.duration(length))
                return p.fail("expected split OFFSET pause MS");
            rule.splits.emplace_back(static_cast<size_t>(offset), length);
        } else if (action == "nul") {
            int64_t offset = 0;
            if (!p.integer(offset, 0, 100000, "NUL offset")) return false;
            rule.nuls.push_back(static_cast<size_t>(offset));
        } else if (action == "times") {
            int64_t times = 0;
            if (!p.integer(times, 1, 1000000, "count")) return false;
            rule.times = static_cast<int>(times);
        } else {
            return p.fail("unknown action \"" + action + "\"");
        }
    }
    if ((rule.outcome == RuleOutcome::Reply || rule.outcome == RuleOutcome::Silent) &&
        (!rule.splits.empty() || !rule.nuls.empty()))
        return p.fail("split and nul shape the modem's own answer (not silent, not reply)");
    if (rule.outcome == RuleOutcome::Silent && rule.delay.count() > 0)
        return p.fail("a silent rule has nothing to delay");
    return true;
}

bool parseDial(Scenario& scenario, StatementParser& p) {
    std::string what;
    if (!p.word(what, "delay or result")) return false;
    if (what == "result") {
        std::string text;
        if (!p.quoted(text, "result text")) return false;
        scenario.dial.result = text;
        return p.end();
    }
    if (what != "delay") return p.fail("expected dial delay or dial result");
    std::optional<Millis>* targets[3] = {&scenario.dial.delayWireline, &scenario.dial.delayCdpd,
                                         &scenario.dial.delayCsc};
    int first = 0, last = 2;
    if (p.peekWord("wireline") || p.peekWord("cdpd") || p.peekWord("csc")) {
        std::string mode;
        p.word(mode, "mode");
        first = last = mode == "wireline" ? 0 : (mode == "cdpd" ? 1 : 2);
    }
    Millis delay{0};
    if (!p.duration(delay)) return false;
    for (int i = first; i <= last; ++i) *targets[i] = delay;
    return p.end();
}

bool parseStatement(std::string_view line, Scenario& scenario, int lineNumber, std::string& error) {
    // Link statements first: their rules have arrows too, and no command line starts with "udp".
    if (line.substr(0, 4) == "udp " || line.substr(0, 4) == "udp\t" || line == "udp")
        return parseLinkStatement(line, lineNumber, scenario, error);
    const size_t arrow = line.find("->");
    if (arrow != std::string_view::npos) {
        CommandRule rule;
        rule.line = lineNumber;
        rule.pattern = std::string(trim(line.substr(0, arrow)));
        if (rule.pattern.empty()) {
            error = "a rule needs a command pattern before \"->\"";
            return false;
        }
        std::vector<Token> tokens;
        if (!tokenize(line.substr(arrow + 2), tokens, error)) return false;
        StatementParser p(tokens, error);
        if (!parseRuleActions(rule, p)) return false;
        scenario.rules.push_back(std::move(rule));
        return true;
    }
    std::vector<Token> tokens;
    if (!tokenize(line, tokens, error)) return false;
    if (tokens.empty()) return true;
    StatementParser p(tokens, error);
    std::string keyword;
    if (!p.word(keyword, "a keyword")) return false;
    if (keyword == "model") {
        std::string code;
        if (!p.word(code, "a model code")) return false;
        scenario.model = code;
        return p.end();
    }
    if (keyword == "speeds") {
        std::string list, piece;
        if (!p.word(list, "a speed list")) return false;
        while (!p.atEnd() && p.word(piece, "a speed")) list += piece;  // "9600, 19200" too
        const auto speeds = parseSpeedList(list);
        if (!speeds) return p.fail("invalid speed list \"" + list + "\"");
        scenario.speeds = *speeds;
        return p.end();
    }
    if (keyword == "guard") {
        Millis guard{0};
        if (!p.duration(guard)) return false;
        scenario.guard = guard;
        return p.end();
    }
    if (keyword == "dial") return parseDial(scenario, p);
    if (keyword == "radio") return parseRadioStatement(scenario, p);
    return p.fail("unknown statement \"" + keyword + "\" (a rule needs \"->\")");
}

}  // namespace

bool parseScenario(std::string_view text, Scenario& scenario, std::string& error) {
    int lineNumber = 0;
    for (const std::string_view raw : split(text, '\n')) {
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        if (!parseStatement(line, scenario, lineNumber, error)) {
            error = "line " + std::to_string(lineNumber) + ": " + error;
            return false;
        }
    }
    return true;
}

bool loadScenarioFile(const std::string& path, Scenario& scenario, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the scenario file";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (!parseScenario(content.str(), scenario, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace modemsim

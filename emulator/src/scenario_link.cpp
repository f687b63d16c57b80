// "udp" statements: how the modem departs from a well-behaved one on the link.
//
//   udp silent [after MS] [for MS]       answers nothing (no replies, reports or echoes) in that
//                                        stretch, counted from the call's CONNECT
//   udp reports never                    reports-on is acknowledged but no report ever comes
//   udp reports off after MS             the modem switches its reports off by itself then
//   udp KIND MESSAGE -> ACTION...        datagram rule; KIND get, set, report or any; MESSAGE a
//                                        name (MOB_EID), a number (1, 0x40) or *
//   udp echo -> ACTION...                rule for echo requests
//
// Actions: drop | no-reply | status N | delay MS | times N (at most one of the first three).
#include <array>

#include "scenario_sections.h"
#include "status_protocol.h"
#include "text_util.h"

namespace modemsim {

namespace {

constexpr std::array<std::pair<std::string_view, DatagramKind>, 5> kKinds{{
    {"get", DatagramKind::Get},
    {"set", DatagramKind::Set},
    {"report", DatagramKind::Report},
    {"any", DatagramKind::Any},
    {"echo", DatagramKind::Echo},
}};

bool setOutcome(DatagramRule& rule, DatagramOutcome outcome, StatementParser& p) {
    if (rule.outcome != DatagramOutcome::Normal) return p.fail("a rule has one of drop, no-reply, status");
    rule.outcome = outcome;
    return true;
}

bool parseActions(DatagramRule& rule, StatementParser& p) {
    if (p.atEnd()) return p.fail("a rule needs an action");
    while (!p.atEnd()) {
        std::string action;
        if (!p.word(action, "an action")) return false;
        if (action == "drop") {
            if (!setOutcome(rule, DatagramOutcome::Drop, p)) return false;
        } else if (action == "no-reply") {
            if (!setOutcome(rule, DatagramOutcome::NoReply, p)) return false;
        } else if (action == "status") {
            if (!setOutcome(rule, DatagramOutcome::Status, p)) return false;
            std::string text;
            if (!p.word(text, "a status value")) return false;
            const auto value = parseByteNumber(text);
            if (!value || *value == 0) return p.fail("a status is a failure value 1..255, not \"" + text + "\"");
            rule.status = *value;
        } else if (action == "delay") {
            if (!p.duration(rule.delay)) return false;
        } else if (action == "times") {
            if (!p.intValue(rule.times, 1, 1000000, "count")) return false;
        } else {
            return p.fail("unknown action \"" + action + "\"");
        }
    }
    if ((rule.outcome == DatagramOutcome::Drop || rule.outcome == DatagramOutcome::NoReply) && rule.delay.count() > 0)
        return p.fail("a datagram that is not answered has nothing to delay");
    if (rule.kind == DatagramKind::Echo && rule.outcome == DatagramOutcome::Status)
        return p.fail("an echo has no status");
    return true;
}

bool parseRule(std::string_view head, std::string_view actions, int lineNumber, Scenario& scenario,
               std::string& error) {
    std::vector<Token> headTokens, actionTokens;
    if (!tokenize(head, headTokens, error) || !tokenize(actions, actionTokens, error)) return false;
    StatementParser h(headTokens, error);
    DatagramRule rule;
    rule.line = lineNumber;
    std::string word;
    h.word(word, "udp");
    if (!h.word(word, "get, set, report, any or echo")) return false;
    bool known = false;
    for (const auto& [name, kind] : kKinds) {
        if (name == word) {
            rule.kind = kind;
            known = true;
        }
    }
    if (!known) return h.fail("expected get, set, report, any or echo, not \"" + word + "\"");
    if (rule.kind != DatagramKind::Echo) {
        if (!h.word(word, "a message (name, number or *)")) return false;
        if (word != "*") {
            rule.msgId = messageByName(word);
            if (!rule.msgId) return h.fail("unknown message \"" + word + "\"");
        }
    }
    if (!h.end()) return false;
    StatementParser a(actionTokens, error);
    if (!parseActions(rule, a)) return false;
    scenario.link.rules.push_back(rule);
    return true;
}

bool parseSilence(LinkBehaviour& link, StatementParser& p) {
    Silence silence;
    if (p.acceptWord("after") && !p.duration(silence.after)) return false;
    if (p.acceptWord("for")) {
        Millis length{0};
        if (!p.duration(length)) return false;
        silence.length = length;
    }
    link.silences.push_back(silence);
    return p.end();
}

bool parseReports(LinkBehaviour& link, StatementParser& p) {
    if (p.acceptWord("never")) {
        link.reportsNever = true;
        return p.end();
    }
    Millis after{0};
    if (!p.expectWord("off") || !p.expectWord("after") || !p.duration(after)) return false;
    link.reportsOffAfter = after;
    return p.end();
}

}  // namespace

bool parseLinkStatement(std::string_view line, int lineNumber, Scenario& scenario, std::string& error) {
    const size_t arrow = line.find("->");
    if (arrow != std::string_view::npos)
        return parseRule(line.substr(0, arrow), line.substr(arrow + 2), lineNumber, scenario, error);
    std::vector<Token> tokens;
    if (!tokenize(line, tokens, error)) return false;
    StatementParser p(tokens, error);
    std::string word;
    p.word(word, "udp");
    if (!p.word(word, "silent, reports or a rule")) return false;
    if (word == "silent") return parseSilence(scenario.link, p);
    if (word == "reports") return parseReports(scenario.link, p);
    return p.fail("unknown udp statement \"" + word + "\" (a rule needs \"->\")");
}

}  // namespace modemsim

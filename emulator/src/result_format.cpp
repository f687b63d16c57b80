#include "result_format.h"

#include "text_util.h"

namespace modemsim {

namespace {

int numericCode(std::string_view text) {
    const std::string upper = toUpper(text);
    struct Code {
        std::string_view prefix;
        int code;
    };
    static constexpr Code kCodes[] = {{"OK", 0},         {"CONNECT", 1}, {"RING", 2},
                                      {"NO CARRIER", 3}, {"ERROR", 4},   {"NO DIALTONE", 6},
                                      {"BUSY", 7},       {"NO ANSWER", 8}};
    for (const Code& c : kCodes) {
        if (upper.compare(0, c.prefix.size(), c.prefix) == 0) return c.code;
    }
    return 4;
}

}  // namespace

std::string formatResult(std::string_view text, const Session& session) {
    if (session.quiet) return {};
    if (!session.verbose) return std::to_string(numericCode(text)) + "\r";
    return "\r\n" + std::string(text) + "\r\n";
}

std::string formatOutcome(const Outcome& outcome, const Session& session, int connectRate) {
    std::string out;
    for (const InfoText& info : outcome.info) {
        if (session.verbose && !info.bare) out += "\r\n";
        out += info.text + "\r\n";
    }
    if (!outcome.prompt.empty()) out += (session.verbose ? "\r\n" : "") + outcome.prompt;
    switch (outcome.result) {
        case ResultCode::None: break;
        case ResultCode::Ok: out += formatResult("OK", session); break;
        case ResultCode::Connect: out += formatResult("CONNECT " + std::to_string(connectRate), session); break;
        case ResultCode::NoCarrier: out += formatResult("NO CARRIER", session); break;
        case ResultCode::Error: out += formatResult("ERROR", session); break;
    }
    return out;
}

}  // namespace modemsim

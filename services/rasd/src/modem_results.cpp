#include "modem_results.h"

#include <cctype>

namespace rasd {
namespace {

std::string normalised(const std::string& line) {
    size_t begin = line.find_first_not_of(" \t");
    size_t end = line.find_last_not_of(" \t");
    if (begin == std::string::npos) return "";
    std::string text = line.substr(begin, end - begin + 1);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct ResultText {
    const char* text;
    ModemResult result;
};

constexpr ResultText kResults[] = {
    {"OK", ModemResult::Ok},           {"0", ModemResult::Ok},
    {"CONNECT", ModemResult::Connect}, {"1", ModemResult::Connect},
    {"NO CARRIER", ModemResult::NoCarrier}, {"3", ModemResult::NoCarrier},
    {"ERROR", ModemResult::Error},     {"4", ModemResult::Error},
    {"NO DIALTONE", ModemResult::NoDialtone}, {"NO DIAL TONE", ModemResult::NoDialtone},
    {"6", ModemResult::NoDialtone},
    {"BUSY", ModemResult::Busy},       {"7", ModemResult::Busy},
    {"NO ANSWER", ModemResult::NoAnswer}, {"8", ModemResult::NoAnswer},
};

}  // namespace

std::vector<std::string> splitLines(std::string& pending) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i] != '\r' && pending[i] != '\n') continue;
        if (i > start) lines.push_back(pending.substr(start, i - start));
        start = i + 1;
    }
    pending.erase(0, start);
    return lines;
}

ModemResult classifyResult(const std::string& line) {
    const std::string text = normalised(line);
    for (const ResultText& r : kResults)
        if (text == r.text) return r.result;
    // "CONNECT 19200", "CONNECT 9600/REL"
    if (text.rfind("CONNECT ", 0) == 0) return ModemResult::Connect;
    return ModemResult::None;
}

}  // namespace rasd

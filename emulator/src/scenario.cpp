#include <cctype>

#include "scenario.h"
#include "text_util.h"

namespace modemsim {

bool patternMatches(std::string_view pattern, std::string_view line) {
    // Iterative wildcard match with one backtracking point (the last '*').
    size_t p = 0, l = 0;
    size_t starP = std::string_view::npos, starL = 0;
    while (l < line.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starL = l;
        } else if (p < pattern.size() && std::toupper(static_cast<unsigned char>(pattern[p])) ==
                                             std::toupper(static_cast<unsigned char>(line[l]))) {
            ++p;
            ++l;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            l = ++starL;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::optional<std::vector<int>> parseSpeedList(std::string_view text) {
    static const int kStandard[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
    std::vector<int> speeds;
    for (const std::string_view piece : split(text, ',')) {
        const auto value = parseInteger(trim(piece), 1, 1'000'000);
        if (!value) return std::nullopt;
        bool standard = false;
        for (const int s : kStandard) standard = standard || s == *value;
        if (!standard) return std::nullopt;
        speeds.push_back(static_cast<int>(*value));
    }
    if (speeds.empty()) return std::nullopt;
    return speeds;
}

}  // namespace modemsim

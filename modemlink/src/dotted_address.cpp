#include "modemlink/dotted_address.h"

#include <string_view>

#include "modemlink/reply_text.h"

namespace {

struct PartRange {
    int min;
    int max;
};

// First part 1 to 224 (no 0.x.x.x, no multicast above 224), last part neither 0 nor broadcast.
constexpr PartRange kPartRanges[4] = {{1, 224}, {0, 255}, {0, 255}, {1, 254}};

}  // namespace

bool parseDottedAddress(const char* text, BYTE address[4]) {
    if (!text || !address) return false;
    std::string_view rest(text);
    if (rest.empty()) {
        for (int i = 0; i < 4; ++i) address[i] = 0;
        return true;
    }
    int accepted = 0;
    size_t i = 0;
    while (accepted < 4) {
        while (i < rest.size() && rest[i] == '.') ++i;
        if (i >= rest.size()) return false;
        size_t start = i;
        while (i < rest.size() && rest[i] != '.') ++i;
        int value = readDecimal(rest.substr(start, i - start));
        if (value < kPartRanges[accepted].min || value > kPartRanges[accepted].max) return false;
        address[accepted++] = static_cast<BYTE>(value);
    }
    return true;
}

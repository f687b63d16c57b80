#include "field_rules.h"

namespace zz {

bool isTenDigitNumber(const std::string& text) {
    if (text.size() != 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool parseSystemId(const std::string& text, int highest, int& value) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return false;
    size_t end = text.find_last_not_of(" \t") + 1;
    long number = 0;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
        if (number > highest) return false;
    }
    if (number < 1) return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace zz

#include "nei_text.h"

#include "text_util.h"

namespace modemsim {

std::string formatNei(const NeiAddress& address) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

std::optional<NeiAddress> parseNei(std::string_view text) {
    const auto pieces = split(text, '.');
    if (pieces.size() != 4) return std::nullopt;
    NeiAddress address{};
    for (size_t i = 0; i < 4; ++i) {
        if (pieces[i].empty() || pieces[i][0] == '+' || pieces[i][0] == '-') return std::nullopt;
        const auto value = parseInteger(pieces[i], 0, 255);
        if (!value) return std::nullopt;
        address[i] = static_cast<uint8_t>(*value);
    }
    return address;
}

}  // namespace modemsim

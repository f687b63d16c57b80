// NEI addresses as dotted text ("10.1.2.3").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "modem_settings.h"

namespace modemsim {

std::string formatNei(const NeiAddress& address);

// Exactly four decimal numbers 0..255 separated by dots; nothing otherwise.
std::optional<NeiAddress> parseNei(std::string_view text);

}  // namespace modemsim

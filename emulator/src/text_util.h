// Small text helpers shared by the parsers of the emulator (command lines, scenario and state
// files, system.conf).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

std::string_view trim(std::string_view text);
std::string toUpper(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// A whole decimal integer, optional sign, nothing else around it; nothing when malformed or
// outside [min, max].
std::optional<int64_t> parseInteger(std::string_view text, int64_t min, int64_t max);

// Splits at every occurrence of the separator (empty pieces kept).
std::vector<std::string_view> split(std::string_view text, char separator);

}  // namespace modemsim

// C-style escaping of raw bytes, used by the transcript (bytes → text) and by scenario files
// (quoted text → bytes). Both directions use the same rules so a transcript line can be pasted
// into a scenario reply:
//   \r \n \t \\ \"  as in C; \0 is a NUL byte; \xHH is one byte given by exactly two hex digits.
// escapeBytes writes printable ASCII as is and every other byte as \xHH (lower-case hex).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

std::string escapeBytes(std::string_view bytes);

// Decodes the text between the quotes of a quoted string. On a malformed escape returns nothing
// and describes the problem in error.
std::optional<std::string> unescapeText(std::string_view text, std::string& error);

}  // namespace modemsim

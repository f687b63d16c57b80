// Taking reply text apart: the tokeniser and number reader every reply parser shares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits at comma, CR and LF; a run of delimiters counts as one and leading delimiters are
// skipped, so no token is empty.
std::vector<std::string> tokenizeReply(std::string_view text);

// Splits at CR and LF into the non-empty lines, in order.
std::vector<std::string> replyLines(std::string_view text);

// Reads a decimal integer: leading white space skipped, an optional sign, digits up to the first
// other character; 0 when there are no digits. Values beyond the int range saturate.
int readDecimal(std::string_view text);

// The index of the first token that is not the echo of the command (the command text without its
// terminator, compared without regard to case).
size_t skipEchoToken(const std::vector<std::string>& tokens, const char* echo);

// Equality without regard to case (ASCII).
bool equalsNoCase(std::string_view a, std::string_view b);

// The first `count` characters of a reply (the whole reply when shorter).
std::string_view replyHead(std::string_view reply, size_t count);

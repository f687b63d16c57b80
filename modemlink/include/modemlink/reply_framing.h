// Framing: has the modem given its final result? These look only for the result words, never at
// what the reply says; the content parsers (reply_parsers.h) do that.
#pragma once

#include <string_view>

// "OK" anywhere in the text, also inside a longer word.
bool replyHasOk(std::string_view text);
// "ERROR" anywhere in the text.
bool replyHasError(std::string_view text);
// A dial reply that begins with "CONNECT" in any case (its first seven characters; a reply that
// begins with CR LF before the word does not count).
bool replyIsConnect(std::string_view text);

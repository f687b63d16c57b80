// The pieces scenario statements are made of: words, quoted texts (with the escapes of
// text_escape.h), durations, numbers; and a cursor over the words of one statement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock.h"

namespace modemsim {

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a statement into words and quoted strings; '#' outside quotes ends it.
bool tokenize(std::string_view text, std::vector<Token>& tokens, std::string& error);

// "1500", "1500ms" or "2s".
std::optional<Millis> parseDuration(std::string_view text);

class StatementParser {
public:
    StatementParser(const std::vector<Token>& tokens, std::string& error) : tokens_(tokens), error_(error) {}

    bool atEnd() const { return pos_ >= tokens_.size(); }
    bool peekWord(std::string_view word) const;
    // Takes the next word when it is this one.
    bool acceptWord(std::string_view word);
    bool word(std::string& out, const char* what);
    bool expectWord(std::string_view word);
    bool quoted(std::string& out, const char* what);
    bool duration(Millis& out);
    bool integer(int64_t& out, int64_t min, int64_t max, const char* what);
    // A whole number into an int field.
    bool intValue(int& field, int64_t min, int64_t max, const char* what);
    bool end();
    bool fail(const std::string& message);

private:
    const std::vector<Token>& tokens_;
    std::string& error_;
    size_t pos_ = 0;
};

}  // namespace modemsim

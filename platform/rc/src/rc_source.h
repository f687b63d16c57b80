// Reading a resource script: the preprocessor (#include, #define, #if...) and the tokens.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zv::rcc {

enum class TokenKind { Word, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;       // the word, the punctuation, or the string's value
    long long number = 0;
    std::string where;      // "file:line" for messages
};

struct SourceError {
    std::string message;
};

// Preprocesses `file` (following #include "..." beside it and in `includeDirs`) and splits the
// result into tokens. The #define names go into `defines`. Throws SourceError.
std::vector<Token> readScript(const std::filesystem::path& file, const std::vector<std::filesystem::path>& includeDirs,
                              std::map<std::string, std::string>& defines);

// Tokens of one line of text (used for macro values).
std::vector<Token> tokenize(const std::string& text, const std::string& where);

}  // namespace zv::rcc

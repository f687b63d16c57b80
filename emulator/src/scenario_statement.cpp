#include "scenario_statement.h"

#include "text_escape.h"
#include "text_util.h"

namespace modemsim {

bool tokenize(std::string_view text, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            if (end >= text.size()) {
                error = "quoted text is not closed";
                return false;
            }
            const auto bytes = unescapeText(text.substr(i + 1, end - i - 1), error);
            if (!bytes) return false;
            tokens.push_back({*bytes, true});
            i = end + 1;
        } else {
            size_t end = i;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
                   text[end] != '#' && text[end] != '"')
                ++end;
            tokens.push_back({std::string(text.substr(i, end - i)), false});
            i = end;
        }
    }
    return true;
}

std::optional<Millis> parseDuration(std::string_view text) {
    int64_t factor = 1;
    if (text.size() > 2 && text.substr(text.size() - 2) == "ms") {
        text.remove_suffix(2);
    } else if (text.size() > 1 && text.back() == 's') {
        text.remove_suffix(1);
        factor = 1000;
    }
    const auto value = parseInteger(text, 0, 24LL * 3600 * 1000);
    if (!value) return std::nullopt;
    return Millis{*value * factor};
}

bool StatementParser::peekWord(std::string_view word) const {
    return !atEnd() && !tokens_[pos_].quoted && tokens_[pos_].text == word;
}

bool StatementParser::acceptWord(std::string_view word) {
    if (!peekWord(word)) return false;
    ++pos_;
    return true;
}

bool StatementParser::word(std::string& out, const char* what) {
    if (atEnd() || tokens_[pos_].quoted) return fail(std::string("expected ") + what);
    out = tokens_[pos_++].text;
    return true;
}

bool StatementParser::expectWord(std::string_view word) {
    return acceptWord(word) || fail("expected \"" + std::string(word) + "\"");
}

bool StatementParser::quoted(std::string& out, const char* what) {
    if (atEnd() || !tokens_[pos_].quoted) return fail(std::string("expected quoted ") + what);
    out = tokens_[pos_++].text;
    return true;
}

bool StatementParser::duration(Millis& out) {
    std::string text;
    if (!word(text, "a duration")) return false;
    const auto value = parseDuration(text);
    if (!value) return fail("invalid duration \"" + text + "\"");
    out = *value;
    return true;
}

bool StatementParser::integer(int64_t& out, int64_t min, int64_t max, const char* what) {
    std::string text;
    if (!word(text, what)) return false;
    const auto value = parseInteger(text, min, max);
    if (!value) return fail("invalid " + std::string(what) + " \"" + text + "\"");
    out = *value;
    return true;
}

bool StatementParser::intValue(int& field, int64_t min, int64_t max, const char* what) {
    int64_t value = 0;
    if (!integer(value, min, max, what)) return false;
    field = static_cast<int>(value);
    return true;
}

bool StatementParser::end() { return atEnd() || fail("unexpected \"" + tokens_[pos_].text + "\""); }

bool StatementParser::fail(const std::string& message) {
    error_ = message;
    return false;
}

}  // namespace modemsim

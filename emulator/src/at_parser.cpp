#include "at_parser.h"

#include <cctype>

namespace modemsim {

namespace {

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isPrintable(char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string digitsFrom(std::string_view body, size_t& i) {
    std::string digits;
    while (i < body.size() && isDigit(body[i])) digits += body[i++];
    return digits;
}

bool isExtendedNameChar(char c) {
    return isLetter(c) || isDigit(c) || c == '!' || c == '%' || c == '-' || c == '.' || c == '/' || c == ':' ||
           c == '_';
}

bool parseExtended(std::string_view body, size_t& i, AtCommand& command) {
    command.name = "+";
    ++i;
    while (i < body.size() && isExtendedNameChar(body[i])) command.name += upper(body[i++]);
    if (command.name.size() < 2) return false;
    if (i < body.size() && body[i] == '?') {
        command.op = AtOp::Query;
        ++i;
    } else if (i + 1 < body.size() && body[i] == '=' && body[i + 1] == '?') {
        command.op = AtOp::Test;
        i += 2;
    } else if (i < body.size() && body[i] == '=') {
        command.op = AtOp::Set;
        ++i;
        while (i < body.size() && body[i] != ';') command.arg += body[i++];
    }
    if (i < body.size()) {
        if (body[i] != ';') return false;
        ++i;
    }
    return true;
}

}  // namespace

std::optional<std::vector<AtCommand>> parseAtLine(std::string_view line) {
    if (line.size() < 2 || upper(line[0]) != 'A' || upper(line[1]) != 'T') return std::nullopt;
    for (const char c : line) {
        if (!isPrintable(c)) return std::nullopt;
    }
    const std::string_view body = line.substr(2);
    std::vector<AtCommand> commands;
    size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        if (c == ' ') {
            ++i;
            continue;
        }
        AtCommand command;
        if (c == '+') {
            if (!parseExtended(body, i, command)) return std::nullopt;
        } else if (upper(c) == 'D') {
            command.name = "D";
            command.arg = std::string(body.substr(i + 1));
            i = body.size();
        } else if (upper(c) == 'S') {
            command.name = "S";
            ++i;
            command.arg = digitsFrom(body, i);
            if (command.arg.empty()) return std::nullopt;
            if (i < body.size() && body[i] == '?') {
                command.op = AtOp::Query;
                ++i;
            } else if (i < body.size() && body[i] == '=') {
                command.op = AtOp::Set;
                ++i;
                command.value = digitsFrom(body, i);
            } else {
                return std::nullopt;
            }
        } else if (c == '&') {
            if (i + 1 >= body.size() || !isLetter(body[i + 1])) return std::nullopt;
            command.name = std::string("&") + upper(body[i + 1]);
            i += 2;
            command.arg = digitsFrom(body, i);
        } else if (isLetter(c)) {
            command.name = std::string(1, upper(c));
            ++i;
            command.arg = digitsFrom(body, i);
        } else {
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace modemsim

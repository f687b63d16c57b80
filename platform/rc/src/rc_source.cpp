#include "rc_source.h"

#include <cctype>
#include <fstream>
#include <sstream>


namespace zv::rcc {
namespace fs = std::filesystem;
namespace {

struct Line {
    std::string text;
    std::string where;
};

[[noreturn]] void fail(const std::string& where, const std::string& message) { throw SourceError{where + ": " + message}; }

// Headers of the Windows SDK that scripts include for the constants this compiler knows anyway.
bool isSystemHeader(const std::string& name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* h : {"windows.h", "winres.h", "afxres.h", "commctrl.h", "winresrc.h", "winuser.h", "richedit.h"})
        if (lower == h) return true;
    return false;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Removes comments, keeping strings intact and line numbers unchanged.
std::string stripComments(const std::string& text) {
    std::string out;
    bool inString = false, inBlock = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inBlock) {
            if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                inBlock = false;
                ++i;
            } else if (c == '\n') {
                out += '\n';
            }
            continue;
        }
        if (inString) {
            out += c;
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    out += text[++i];
                } else {
                    inString = false;
                }
            } else if (c == '\\' && i + 1 < text.size()) {
                out += text[++i];
            } else if (c == '\n') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            out += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            inBlock = true;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// #if expressions: numbers, defined(X), names (their values), !, &&, ||, ==, !=, comparisons.
class ConditionParser {
public:
    ConditionParser(const std::vector<Token>& tokens, const std::map<std::string, std::string>& defines)
        : tokens_(tokens), defines_(defines) {}
    long long parse() { return orExpr(); }

private:
    const Token& peek() { return pos_ < tokens_.size() ? tokens_[pos_] : end_; }
    bool accept(const std::string& p) {
        if (peek().kind == TokenKind::Punct && peek().text == p) {
            ++pos_;
            return true;
        }
        return false;
    }
    long long orExpr() {
        long long v = andExpr();
        while (accept("||")) v = (andExpr() || v) ? 1 : 0;
        return v;
    }
    long long andExpr() {
        long long v = compare();
        while (accept("&&")) v = (compare() && v) ? 1 : 0;
        return v;
    }
    long long compare() {
        long long v = unary();
        for (;;) {
            if (accept("==")) v = v == unary();
            else if (accept("!=")) v = v != unary();
            else if (accept(">=")) v = v >= unary();
            else if (accept("<=")) v = v <= unary();
            else if (accept(">")) v = v > unary();
            else if (accept("<")) v = v < unary();
            else return v;
        }
    }
    long long unary() {
        if (accept("!")) return !unary();
        if (accept("(")) {
            long long v = orExpr();
            accept(")");
            return v;
        }
        Token t = peek();
        ++pos_;
        if (t.kind == TokenKind::Number) return t.number;
        if (t.kind == TokenKind::Word && t.text == "defined") {
            bool paren = accept("(");
            Token name = peek();
            ++pos_;
            if (paren) accept(")");
            return defines_.count(name.text) ? 1 : 0;
        }
        if (t.kind == TokenKind::Word) {
            auto it = defines_.find(t.text);
            if (it == defines_.end()) return 0;
            auto inner = tokenize(it->second, t.where);
            return ConditionParser(inner, defines_).parse();
        }
        return 0;
    }
    const std::vector<Token>& tokens_;
    const std::map<std::string, std::string>& defines_;
    size_t pos_ = 0;
    Token end_;
};

void preprocess(const fs::path& file, const std::vector<fs::path>& includeDirs, std::map<std::string, std::string>& defines,
                std::vector<Line>& out, int depth) {
    if (depth > 16) fail(file.string(), "#include nested too deeply");
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file.string(), "cannot read the file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = stripComments(buffer.str());
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    // Each level: is this branch active, has one branch been taken, was the enclosing level active.
    struct Level {
        bool active, taken, outer;
    };
    std::vector<Level> levels;
    auto active = [&] { return levels.empty() || levels.back().active; };
    while (std::getline(lines, raw)) {
        ++number;
        std::string where = file.filename().string() + ":" + std::to_string(number);
        // Lines continued with a backslash.
        while (!raw.empty() && raw.back() == '\\') {
            raw.pop_back();
            std::string next;
            if (!std::getline(lines, next)) break;
            raw += next;
            ++number;
        }
        std::string line = trim(raw);
        if (line.empty() || line[0] != '#') {
            if (active()) out.push_back({line, where});
            continue;
        }
        std::string directive = trim(line.substr(1));
        size_t space = directive.find_first_of(" \t(");
        std::string verb = directive.substr(0, space);
        std::string rest = space == std::string::npos ? "" : trim(directive.substr(space));
        if (verb == "ifdef" || verb == "ifndef") {
            bool defined = defines.count(trim(rest)) != 0;
            bool value = verb == "ifdef" ? defined : !defined;
            levels.push_back({active() && value, value, active()});
        } else if (verb == "if") {
            bool value = ConditionParser(tokenize(rest, where), defines).parse() != 0;
            levels.push_back({active() && value, value, active()});
        } else if (verb == "elif") {
            if (levels.empty()) fail(where, "#elif without #if");
            auto& l = levels.back();
            bool value = !l.taken && ConditionParser(tokenize(rest, where), defines).parse() != 0;
            l.active = l.outer && value;
            l.taken = l.taken || value;
        } else if (verb == "else") {
            if (levels.empty()) fail(where, "#else without #if");
            auto& l = levels.back();
            l.active = l.outer && !l.taken;
            l.taken = true;
        } else if (verb == "endif") {
            if (levels.empty()) fail(where, "#endif without #if");
            levels.pop_back();
        } else if (!active()) {
            continue;
        } else if (verb == "define") {
            size_t nameEnd = rest.find_first_of(" \t");
            std::string name = rest.substr(0, nameEnd);
            if (name.find('(') != std::string::npos) continue;  // function-like macros are not used in scripts
            defines[name] = nameEnd == std::string::npos ? "" : trim(rest.substr(nameEnd));
        } else if (verb == "undef") {
            defines.erase(trim(rest));
        } else if (verb == "include") {
            if (rest.empty()) fail(where, "#include without a file");
            if (rest[0] == '<') continue;  // system headers: their constants are built in
            std::string name = rest.substr(1, rest.find('"', 1) - 1);
            if (isSystemHeader(name)) continue;
            fs::path found;
            std::vector<fs::path> dirs{file.parent_path()};
            dirs.insert(dirs.end(), includeDirs.begin(), includeDirs.end());
            for (const auto& dir : dirs)
                if (fs::exists(dir / name)) {
                    found = dir / name;
                    break;
                }
            if (found.empty()) fail(where, "cannot find the included file \"" + name + "\"");
            preprocess(found, includeDirs, defines, out, depth + 1);
        } else if (verb == "error") {
            fail(where, "#error " + rest);
        }
        // #pragma, #line and others are ignored.
    }
    if (!levels.empty()) fail(file.string(), "#if without #endif");
}

}  // namespace

std::vector<Token> tokenize(const std::string& text, const std::string& where) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        t.where = where;
        if (c == '"') {
            t.kind = TokenKind::String;
            ++i;
            for (;;) {
                if (i >= text.size()) fail(where, "a string does not end");
                char d = text[i++];
                if (d == '"') {
                    if (i < text.size() && text[i] == '"') {
                        t.text += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (d == '\\' && i < text.size()) {
                    char e = text[i++];
                    switch (e) {
                    case 'n': t.text += '\n'; break;
                    case 'r': t.text += '\r'; break;
                    case 't': t.text += '\t'; break;
                    case 'a': t.text += '\a'; break;
                    case '\\': t.text += '\\'; break;
                    case '"': t.text += '"'; break;
                    case 'x': {
                        int v = 0, n = 0;
                        while (n < 2 && i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
                            v = v * 16 + std::stoi(std::string(1, text[i++]), nullptr, 16);
                            ++n;
                        }
                        t.text += static_cast<char>(v);
                        break;
                    }
                    default:
                        if (e >= '0' && e <= '7') {
                            int v = e - '0', n = 1;
                            while (n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
                                v = v * 8 + (text[i++] - '0');
                                ++n;
                            }
                            t.text += static_cast<char>(v);
                        } else {
                            t.text += '\\';
                            t.text += e;
                        }
                    }
                    continue;
                }
                t.text += d;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            t.kind = TokenKind::Number;
            size_t start = i;
            if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                i += 2;
                while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) ++i;
                t.number = static_cast<long long>(std::stoull(text.substr(start + 2, i - start - 2), nullptr, 16));
            } else {
                while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
                t.number = std::stoll(text.substr(start, i - start));
            }
            while (i < text.size() && (text[i] == 'L' || text[i] == 'l' || text[i] == 'U' || text[i] == 'u')) ++i;
            t.text = text.substr(start, i - start);
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = TokenKind::Word;
            size_t start = i;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
            t.text = text.substr(start, i - start);
        } else {
            t.kind = TokenKind::Punct;
            static const char* twoChar[] = {"||", "&&", "==", "!=", ">=", "<="};
            t.text = std::string(1, c);
            for (const char* p : twoChar)
                if (text.compare(i, 2, p) == 0) t.text = p;
            i += t.text.size();
        }
        tokens.push_back(t);
    }
    return tokens;
}

std::vector<Token> readScript(const fs::path& file, const std::vector<fs::path>& includeDirs,
                              std::map<std::string, std::string>& defines) {
    std::vector<Line> lines;
    preprocess(file, includeDirs, defines, lines, 0);
    std::vector<Token> tokens;
    for (const auto& line : lines) {
        auto t = tokenize(line.text, line.where);
        tokens.insert(tokens.end(), t.begin(), t.end());
    }
    Token end;
    end.where = file.filename().string() + ": end of file";
    tokens.push_back(end);
    return tokens;
}

}  // namespace zv::rcc

// REGEDIT4 text: writing a hive out and reading one (or an import file) back in.
#include <cctype>
#include <cstdio>
#include <sstream>

#include "win32_registry.h"
#include "zv/hive.h"

namespace zv {
namespace {

// A string value fits the quoted form when it is one terminated run of printable bytes.
bool fitsQuotedForm(const RegValue& v) {
    if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0) return false;
    for (size_t i = 0; i + 1 < v.data.size(); ++i) {
        uint8_t c = v.data[i];
        if (c == 0 || c == '\r' || c == '\n') return false;
    }
    return true;
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

void appendHexList(std::string& line, const std::vector<uint8_t>& data) {
    // Wrapped like regedit's export: a backslash ends each line that continues.
    size_t column = line.size();
    for (size_t i = 0; i < data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        line += byte;
        column += 2;
        if (i + 1 < data.size()) {
            line += ',';
            ++column;
            if (column > 76) {
                line += "\\\n  ";
                column = 2;
            }
        }
    }
}

void writeKey(std::string& out, const RegKey& key, const std::string& fullName) {
    out += "[" + fullName + "]\n";
    for (const auto& v : key.values()) out += formatValueLine(v) + "\n";
    out += "\n";
    for (const RegKey* child : key.children()) writeKey(out, *child, fullName + "\\" + child->name());
}

// ---- parsing ----

struct Operation {
    enum Kind { CreateKey, DeleteKey, SetValue, DeleteValue } kind;
    Hive* hive;
    std::string path;
    RegValue value;
};

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Reads a quoted string at text[pos] (which must be '"'); pos ends after the closing quote.
bool readQuoted(std::string_view text, size_t& pos, std::string& out) {
    if (pos >= text.size() || text[pos] != '"') return false;
    ++pos;
    out.clear();
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == '"') return true;
        if (c == '\\' && pos < text.size()) c = text[pos++];
        out += c;
    }
    return false;
}

bool parseHexList(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    size_t pos = 0;
    auto skipSpace = [&] {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    };
    skipSpace();
    if (pos == text.size()) return true;
    for (;;) {
        skipSpace();
        int digits = 0;
        unsigned value = 0;
        while (pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos])) && digits < 3) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos++])));
            value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
            ++digits;
        }
        if (digits == 0 || digits > 2) return false;
        out.push_back(static_cast<uint8_t>(value));
        skipSpace();
        if (pos == text.size()) return true;
        if (text[pos] != ',') return false;
        ++pos;
    }
}

bool parseData(std::string_view text, RegValue& value, bool& isDelete, std::string& why) {
    isDelete = false;
    if (text == "-") {
        isDelete = true;
        return true;
    }
    if (!text.empty() && text[0] == '"') {
        size_t pos = 0;
        std::string s;
        if (!readQuoted(text, pos, s)) return why = "unterminated string", false;
        if (pos != text.size()) return why = "text after the closing quote", false;
        value.type = REG_SZ;
        value.data.assign(s.begin(), s.end());
        value.data.push_back(0);
        return true;
    }
    if (startsWithNoCase(text, "dword:")) {
        std::string_view digits = text.substr(6);
        if (digits.empty() || digits.size() > 8) return why = "a dword needs 1 to 8 hex digits", false;
        uint32_t n = 0;
        for (char c : digits) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return why = "bad hex digit in dword", false;
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            n = n * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        value.type = REG_DWORD;
        value.data = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                      static_cast<uint8_t>(n >> 24)};
        return true;
    }
    if (startsWithNoCase(text, "hex")) {
        size_t pos = 3;
        DWORD type = REG_BINARY;
        if (pos < text.size() && text[pos] == '(') {
            size_t close = text.find(')', pos);
            if (close == std::string_view::npos || close == pos + 1 || close - pos > 9)
                return why = "bad hex(type)", false;
            type = 0;
            for (size_t i = pos + 1; i < close; ++i) {
                char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
                if (!std::isxdigit(static_cast<unsigned char>(c))) return why = "bad hex(type)", false;
                type = type * 16 + static_cast<DWORD>(c <= '9' ? c - '0' : c - 'a' + 10);
            }
            pos = close + 1;
        }
        if (pos >= text.size() || text[pos] != ':') return why = "expected ':' after hex", false;
        if (!parseHexList(text.substr(pos + 1), value.data)) return why = "bad hex byte list", false;
        value.type = type;
        return true;
    }
    why = "unknown value data";
    return false;
}

Hive* hiveForSection(std::string_view name, const std::vector<Hive*>& hives, std::string& path) {
    for (Hive* hive : hives) {
        const std::string& root = hive->rootName();
        if (startsWithNoCase(name, root) && (name.size() == root.size() || name[root.size()] == '\\')) {
            path = std::string(name.substr(root.size()));
            return hive;
        }
    }
    return nullptr;
}

bool parseOperations(std::string_view text, const std::vector<Hive*>& hives, std::vector<Operation>& ops,
                     ParseProblem& problem) {
    // Lines, with backslash continuations joined; each logical line remembers where it started.
    std::vector<std::pair<int, std::string>> lines;
    {
        size_t pos = 0;
        int number = 0;
        std::string pending;
        int pendingStart = 0;
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string line(text.substr(pos, end - pos));
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ++number;
            pos = end + 1;
            if (!pending.empty()) {
                size_t first = line.find_first_not_of(" \t");
                line = pending + (first == std::string::npos ? "" : line.substr(first));
            } else {
                pendingStart = number;
            }
            if (!line.empty() && line.back() == '\\' && line[0] != '[' && line.find('=') != std::string::npos &&
                line.find("=\"") == std::string::npos) {
                line.pop_back();
                pending = line;
                continue;
            }
            pending.clear();
            lines.emplace_back(pendingStart, line);
            if (end == text.size()) break;
        }
        if (!pending.empty()) lines.emplace_back(pendingStart, pending);
    }

    auto fail = [&](int line, std::string message) {
        problem.line = line;
        problem.message = std::move(message);
        return false;
    };

    bool sawHeader = false;
    Hive* current = nullptr;
    std::string currentPath;
    bool currentDeleted = false;
    for (const auto& [number, raw] : lines) {
        std::string_view line = raw;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        if (!sawHeader) {
            if (line != "REGEDIT4") return fail(number, "not a REGEDIT4 file (the first line must be REGEDIT4)");
            sawHeader = true;
            continue;
        }
        if (line[0] == ';') continue;
        if (line[0] == '[') {
            if (line.back() != ']') return fail(number, "unterminated key name");
            std::string_view name = line.substr(1, line.size() - 2);
            bool remove = !name.empty() && name[0] == '-';
            if (remove) name.remove_prefix(1);
            std::string path;
            Hive* hive = hiveForSection(name, hives, path);
            if (!hive) return fail(number, "key outside this hive: " + std::string(name));
            current = hive;
            currentPath = path;
            currentDeleted = remove;
            ops.push_back({remove ? Operation::DeleteKey : Operation::CreateKey, hive, path, {}});
            continue;
        }
        if (!current) return fail(number, "value outside a key");
        if (currentDeleted) return fail(number, "value under a deleted key");
        RegValue value;
        size_t pos = 0;
        if (line[0] == '@') {
            pos = 1;
        } else if (line[0] == '"') {
            if (!readQuoted(line, pos, value.name)) return fail(number, "unterminated value name");
        } else {
            return fail(number, "expected a key, a value or a comment");
        }
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        if (pos >= line.size() || line[pos] != '=') return fail(number, "expected '=' after the value name");
        ++pos;
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        bool isDelete = false;
        std::string why;
        if (!parseData(line.substr(pos), value, isDelete, why)) return fail(number, why);
        ops.push_back({isDelete ? Operation::DeleteValue : Operation::SetValue, current, currentPath, std::move(value)});
    }
    if (!sawHeader) return fail(1, "not a REGEDIT4 file (empty)");
    return true;
}

void apply(const std::vector<Operation>& ops) {
    for (const auto& op : ops) {
        switch (op.kind) {
            case Operation::CreateKey:
                op.hive->create(op.path);
                break;
            case Operation::DeleteKey:
                op.hive->remove(op.path);
                break;
            case Operation::SetValue:
                op.hive->create(op.path)->setValue(op.value);
                break;
            case Operation::DeleteValue:
                if (RegKey* key = op.hive->find(op.path)) key->removeValue(op.value.name);
                break;
        }
    }
}

}  // namespace

std::string formatValueLine(const RegValue& v) {
    std::string line = v.name.empty() ? "@=" : quote(v.name) + "=";
    if (fitsQuotedForm(v)) {
        line += quote(std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1));
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        char text[20];
        uint32_t n = static_cast<uint32_t>(v.data[0]) | static_cast<uint32_t>(v.data[1]) << 8 |
                     static_cast<uint32_t>(v.data[2]) << 16 | static_cast<uint32_t>(v.data[3]) << 24;
        std::snprintf(text, sizeof text, "dword:%08x", n);
        line += text;
    } else {
        if (v.type == REG_BINARY) {
            line += "hex:";
        } else {
            char prefix[20];
            std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(v.type));
            line += prefix;
        }
        appendHexList(line, v.data);
    }
    return line;
}

std::string Hive::toText() const { return toText(""); }

std::string Hive::toText(std::string_view path) const {
    std::string out = "REGEDIT4\n\n";
    const RegKey* key = find(path);
    if (!key) return out;
    std::string fullName = rootName_;
    // Rebuild the name with the stored case of every part.
    const RegKey* walk = &root_;
    for (const auto& part : splitKeyPath(path)) {
        walk = walk->child(part);
        fullName += "\\" + walk->name();
    }
    writeKey(out, *key, fullName);
    return out;
}

bool parseRegedit4(std::string_view text, Hive& hive, ParseProblem& problem) {
    return parseRegedit4Multi(text, {&hive}, problem);
}

bool parseRegedit4Multi(std::string_view text, const std::vector<Hive*>& hives, ParseProblem& problem) {
    std::vector<Operation> ops;
    if (!parseOperations(text, hives, ops, problem)) return false;
    apply(ops);
    return true;
}

}  // namespace zv

#include "modem_inf.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "win32_registry.h"

namespace zvsys {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

bool splitKeyValue(const std::string& line, std::string& key, std::string& value) {
    size_t equals = std::string::npos;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '=' && !quoted) {
            equals = i;
            break;
        }
    }
    if (equals == std::string::npos) return false;
    key = trim(line.substr(0, equals));
    value = trim(line.substr(equals + 1));
    return true;
}

// A hex byte list "01,ff" (each field one byte).
std::vector<uint8_t> hexBytes(const std::vector<std::string>& fields, size_t from) {
    std::vector<uint8_t> out;
    for (size_t i = from; i < fields.size(); ++i) {
        std::string f = fields[i];
        if (f.rfind("0x", 0) == 0 || f.rfind("0X", 0) == 0) f = f.substr(2);
        out.push_back(static_cast<uint8_t>(std::strtoul(f.c_str(), nullptr, 16) & 0xff));
    }
    return out;
}

}  // namespace

std::string cleanInfLine(const std::string& line) {
    bool quoted = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ';' && !quoted) {
            end = i;
            break;
        }
    }
    return trim(line.substr(0, end));
}

std::vector<std::string> splitInfFields(const std::string& text) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            fields.push_back(trim(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(trim(field));
    return fields;
}

std::string unquoteInfText(const std::string& text) {
    std::string t = trim(text);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        out += t[i];
        if ((t[i] == '"' || t[i] == '%') && i + 1 < t.size() && t[i + 1] == t[i]) ++i;
    }
    return out;
}

bool ModemInf::load(const std::string& hostPath, std::string& error) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        error = "cannot read " + hostPath;
        return false;
    }
    sections_.clear();
    strings_.clear();
    std::string raw;
    std::vector<std::string>* current = nullptr;
    while (std::getline(in, raw)) {
        std::string line = cleanInfLine(raw);
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            current = &sections_[lower(trim(line.substr(1, line.size() - 2)))];
            continue;
        }
        if (current) current->push_back(line);
    }
    if (const auto* strings = section("Strings")) {
        for (const auto& line : *strings) {
            std::string key, value;
            if (splitKeyValue(line, key, value)) strings_[lower(key)] = unquoteInfText(value);
        }
    }
    if (!section("Manufacturer")) {
        error = hostPath + " has no [Manufacturer] section";
        return false;
    }
    return true;
}

const std::vector<std::string>* ModemInf::section(const std::string& name) const {
    auto it = sections_.find(lower(name));
    return it == sections_.end() ? nullptr : &it->second;
}

std::string ModemInf::resolve(const std::string& text) const {
    std::string t = trim(text);
    if (t.size() >= 2 && t.front() == '%' && t.back() == '%') {
        auto it = strings_.find(lower(t.substr(1, t.size() - 2)));
        return it == strings_.end() ? t : it->second;
    }
    return unquoteInfText(t);
}

std::vector<InfModelLine> ModemInf::models() const {
    std::vector<InfModelLine> out;
    for (const auto& mfgLine : *section("Manufacturer")) {
        std::string key, value;
        if (!splitKeyValue(mfgLine, key, value)) continue;
        std::string manufacturer = resolve(key);
        const auto* models = section(splitInfFields(value).front());
        if (!models) continue;
        for (const auto& line : *models) {
            std::string desc, rest;
            if (!splitKeyValue(line, desc, rest)) continue;
            auto fields = splitInfFields(rest);
            InfModelLine model;
            model.description = resolve(desc);
            model.manufacturer = manufacturer;
            model.installSection = fields[0];
            if (fields.size() > 1) model.hardwareId = fields[1];
            for (size_t i = 2; i < fields.size(); ++i) model.compatibleIds.push_back(fields[i]);
            out.push_back(model);
        }
    }
    return out;
}

std::vector<InfRegEntry> ModemInf::addReg(const std::string& installSection) const {
    std::vector<InfRegEntry> out;
    const auto* install = section(installSection);
    if (!install) return out;
    for (const auto& line : *install) {
        std::string key, value;
        if (!splitKeyValue(line, key, value) || lower(key) != "addreg") continue;
        for (const auto& name : splitInfFields(value)) {
            const auto* entries = name.empty() ? nullptr : section(name);
            if (!entries) continue;
            for (const auto& entryLine : *entries) {
                auto f = splitInfFields(entryLine);
                if (f.size() < 4 || lower(f[0]) != "hkr") continue;
                InfRegEntry entry;
                entry.subKey = f[1];
                entry.name = unquoteInfText(f[2]);
                unsigned long flags = f[3].empty() ? 0 : std::strtoul(f[3].c_str(), nullptr, 0);
                if (flags == 0) {
                    std::string text = f.size() > 4 ? unquoteInfText(f[4]) : "";
                    entry.type = REG_SZ;
                    entry.data.assign(text.begin(), text.end());
                    entry.data.push_back(0);
                } else if (flags == 1) {
                    entry.type = REG_BINARY;
                    entry.data = hexBytes(f, 4);
                } else if (flags == 0x10001) {
                    entry.type = REG_DWORD;
                    uint32_t number = f.size() > 4 ? static_cast<uint32_t>(std::strtoul(f[4].c_str(), nullptr, 0)) : 0;
                    for (int i = 0; i < 4; ++i) entry.data.push_back(static_cast<uint8_t>(number >> (8 * i)));
                } else {
                    continue;  // other value kinds are not used by modem INFs
                }
                out.push_back(entry);
            }
        }
    }
    return out;
}

}  // namespace zvsys

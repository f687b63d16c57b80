#include <cstdlib>
#include <sstream>

#include "zv/root.h"

namespace zv {
namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool parseBool(const std::string& v, bool& out) {
    if (v == "yes" || v == "true" || v == "1") return out = true, true;
    if (v == "no" || v == "false" || v == "0") return out = false, true;
    return false;
}

}  // namespace

bool SystemConfig::parse(const std::string& text, SystemConfig& out, std::string& error) {
    SystemConfig config;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            error = "line " + std::to_string(number) + ": expected 'key = value'";
            return false;
        }
        std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        auto bad = [&](const char* what) {
            error = "line " + std::to_string(number) + ": " + what + " '" + value + "'";
            return false;
        };
        if (key == "os") {
            auto flavour = parseOsFlavour(value);
            if (!flavour) return bad("unknown OS flavour");
            config.os = *flavour;
        } else if (key == "user") {
            config.user = value;
        } else if (key == "computer") {
            config.computer = value;
        } else if (key == "admin") {
            if (!parseBool(value, config.admin)) return bad("admin must be yes or no, not");
        } else if (key == "language") {
            char* end = nullptr;
            unsigned long id = std::strtoul(value.c_str(), &end, 0);
            if (value.empty() || *end || id == 0 || id > 0xffff) return bad("bad language id");
            config.languageId = static_cast<uint16_t>(id);
        } else if (key == "time_scale") {
            char* end = nullptr;
            double scale = std::strtod(value.c_str(), &end);
            if (value.empty() || *end || !(scale > 0.0) || scale > 1000.0) return bad("bad time scale");
            config.timeScale = scale;
        } else if (key == "link_port") {
            char* end = nullptr;
            unsigned long port = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || *end || port == 0 || port > 65535) return bad("bad link port");
            config.linkPort = static_cast<uint16_t>(port);
        } else {
            config.other[key] = value;
        }
    }
    out = config;
    return true;
}

std::string SystemConfig::format() const {
    std::ostringstream out;
    out << "# Emulated Windows installation of the Zaverav suite.\n";
    out << "os = " << flavourInfo(os).name << "\n";
    out << "user = " << user << "\n";
    out << "computer = " << computer << "\n";
    out << "admin = " << (admin ? "yes" : "no") << "\n";
    char lang[16];
    std::snprintf(lang, sizeof lang, "0x%04x", languageId);
    out << "language = " << lang << "\n";
    out << "time_scale = " << timeScale << "\n";
    out << "link_port = " << linkPort << "\n";
    for (const auto& [key, value] : other) out << key << " = " << value << "\n";
    return out.str();
}

}  // namespace zv

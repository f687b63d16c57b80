#include "root_config.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "text_util.h"

namespace modemsim {

namespace {
bool set(const char* value) { return value && *value; }
}  // namespace

std::string resolveRoot(const std::optional<std::string>& option, const char* zaveravRoot, const char* xdgDataHome,
                        const char* home) {
    if (option && !option->empty()) return *option;
    if (set(zaveravRoot)) return zaveravRoot;
    if (set(xdgDataHome)) return std::string(xdgDataHome) + "/zaverav";
    return std::string(set(home) ? home : "") + "/.local/share/zaverav";
}

bool parseTimeScale(std::string_view confText, double& scale, std::string& error) {
    scale = 1.0;
    int lineNumber = 0;
    for (const std::string_view raw : split(confText, '\n')) {
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || trim(line.substr(0, equals)) != "time_scale") continue;
        const std::string value(trim(line.substr(equals + 1)));
        char* end = nullptr;
        errno = 0;
        const double parsed = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || errno != 0 || !(parsed > 0.0) || parsed > 1000.0) {
            error = "line " + std::to_string(lineNumber) + ": time_scale wants a positive number, not \"" + value + "\"";
            return false;
        }
        scale = parsed;
    }
    return true;
}

bool readTimeScale(const std::string& path, double& scale, std::string& error) {
    scale = 1.0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    std::ostringstream content;
    content << in.rdbuf();
    if (!parseTimeScale(content.str(), scale, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace modemsim

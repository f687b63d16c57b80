// Paths and message lines of the dial-up service (zv/ras_service.h).
#include <limits.h>
#include <unistd.h>

#include <cstdlib>

#include "zv/ras_service.h"

namespace zv::ras {

namespace fs = std::filesystem;

fs::path serviceSocketPath(const fs::path& root) { return root / "run" / "rasd.sock"; }
fs::path serviceLockPath(const fs::path& root) { return root / "run" / "rasd.lock"; }

fs::path serviceProgram() {
    if (const char* env = std::getenv("ZAVERAV_RASD"); env && *env) return env;
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "rasd";
    return fs::path(std::string(self, static_cast<size_t>(n))).parent_path() / "rasd";
}

std::string encodeMessage(const Message& fields) {
    static const char hex[] = "0123456789ABCDEF";
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += '\t';
        for (char c : fields[i]) {
            if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
                line += '%';
                line += hex[static_cast<unsigned char>(c) >> 4];
                line += hex[static_cast<unsigned char>(c) & 0xf];
            } else {
                line += c;
            }
        }
    }
    line += '\n';
    return line;
}

std::optional<Message> decodeMessage(std::string_view line) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    Message fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '%') {
            if (i + 2 >= line.size()) return std::nullopt;
            int high = hexValue(line[i + 1]), low = hexValue(line[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            fields.back() += static_cast<char>(high << 4 | low);
            i += 2;
        } else if (c == '\r' || c == '\n') {
            return std::nullopt;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace zv::ras

#include "zv/paths.h"

#include <strings.h>

#include <cctype>
#include <vector>

#include "win32_errors.h"
#include "zv/root.h"

namespace zv {
namespace fs = std::filesystem;

std::optional<std::string> findEntryNoCase(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    if (fs::exists(dir / std::string(name), ec)) return std::string(name);
    std::optional<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string candidate = entry.path().filename().string();
        if (candidate.size() == name.size() && strncasecmp(candidate.c_str(), name.data(), name.size()) == 0) {
            // Several entries may differ only in case; take the first in name order for stability.
            if (!found || candidate < *found) found = candidate;
        }
    }
    return found;
}

namespace {

std::vector<std::string> splitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// The host directory of a drive letter, through dosdevices/x:.
std::optional<fs::path> driveDir(char letter) {
    std::string name(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
    name += ':';
    fs::path link = currentRoot().dosDevices() / name;
    std::error_code ec;
    if (!fs::exists(link, ec)) return std::nullopt;
    fs::path resolved = fs::canonical(link, ec);
    if (ec) return std::nullopt;
    return resolved;
}

}  // namespace

std::optional<fs::path> toHostPath(std::string_view windowsPath, DWORD& error) {
    if (windowsPath.empty()) {
        error = ERROR_INVALID_NAME;
        return std::nullopt;
    }
    fs::path base;
    std::string_view rest = windowsPath;
    if (windowsPath.size() >= 2 && std::isalpha(static_cast<unsigned char>(windowsPath[0])) && windowsPath[1] == ':') {
        auto drive = driveDir(windowsPath[0]);
        if (!drive) {
            error = ERROR_PATH_NOT_FOUND;
            return std::nullopt;
        }
        base = *drive;
        rest = windowsPath.substr(2);
    } else if (windowsPath[0] == '/' || windowsPath[0] == '\\') {
        base = "/";  // the current drive's root; programs of the suite run on Z:, the host root
    } else {
        std::error_code ec;
        base = fs::current_path(ec);
        if (ec) {
            error = ERROR_PATH_NOT_FOUND;
            return std::nullopt;
        }
    }
    for (char c : rest) {
        // Characters Windows never allows in a path.
        if (c == '<' || c == '>' || c == '"' || c == '|' || c == '*' || c == '?' || c == ':' ||
            static_cast<unsigned char>(c) < 32) {
            error = ERROR_INVALID_NAME;
            return std::nullopt;
        }
    }
    fs::path host = base;
    bool existing = true;  // every component so far exists, so the next one can be looked up
    for (const std::string& part : splitComponents(rest)) {
        if (part == ".") continue;
        if (part == "..") {
            if (host.has_parent_path() && host != host.root_path()) host = host.parent_path();
            continue;
        }
        if (existing) {
            if (auto found = findEntryNoCase(host, part)) {
                host /= *found;
                continue;
            }
            existing = false;
        }
        host /= part;
    }
    return host;
}

std::string toWindowsPath(const fs::path& hostPath) {
    std::error_code ec;
    fs::path absolute = fs::weakly_canonical(fs::absolute(hostPath, ec), ec);
    fs::path driveC = fs::weakly_canonical(currentRoot().driveC(), ec);
    std::string a = absolute.string();
    std::string c = driveC.string();
    std::string out;
    if (!c.empty() && a.compare(0, c.size(), c) == 0 && (a.size() == c.size() || a[c.size()] == '/')) {
        out = "C:" + a.substr(c.size());
        if (out.size() == 2) out += '\\';
    } else {
        out = "Z:" + a;
    }
    for (auto& ch : out) {
        if (ch == '/') ch = '\\';
    }
    return out;
}

}  // namespace zv

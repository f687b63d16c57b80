#include "xpm_image.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace zv::rcc {
namespace {

// The strings of the file, in order (the C array around them is ignored).
std::vector<std::string> quotedStrings(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while ((i = text.find('"', i)) != std::string::npos) {
        size_t end = text.find('"', i + 1);
        if (end == std::string::npos) break;
        out.push_back(text.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    return out;
}

std::optional<uint32_t> colour(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    if (value == "none") return 0u;
    if (value.size() == 7 && value[0] == '#') return 0xFF000000u | static_cast<uint32_t>(std::stoul(value.substr(1), nullptr, 16));
    if (value.size() == 4 && value[0] == '#') {
        uint32_t v = static_cast<uint32_t>(std::stoul(value.substr(1), nullptr, 16));
        uint32_t r = (v >> 8) & 15, g = (v >> 4) & 15, b = v & 15;
        return 0xFF000000u | (r * 17 << 16) | (g * 17 << 8) | (b * 17);
    }
    static const std::map<std::string, uint32_t> names = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"green", 0x00FF00}, {"blue", 0x0000FF},
        {"yellow", 0xFFFF00}, {"gray", 0x808080}, {"grey", 0x808080},   {"darkgreen", 0x006400},
        {"darkred", 0x8B0000}, {"navy", 0x000080}, {"silver", 0xC0C0C0}, {"cyan", 0x00FFFF}, {"magenta", 0xFF00FF},
    };
    auto it = names.find(value);
    if (it == names.end()) return std::nullopt;
    return 0xFF000000u | it->second;
}

}  // namespace

std::optional<Picture> parseXpm(const std::string& text, std::string& error) {
    auto strings = quotedStrings(text);
    if (strings.empty()) {
        error = "not an XPM image (no header)";
        return std::nullopt;
    }
    std::istringstream header(strings[0]);
    int width = 0, height = 0, colours = 0, chars = 0;
    if (!(header >> width >> height >> colours >> chars) || width <= 0 || height <= 0 || colours <= 0 || chars <= 0 ||
        width > 4096 || height > 4096) {
        error = "bad XPM header \"" + strings[0] + "\"";
        return std::nullopt;
    }
    if (strings.size() < static_cast<size_t>(1 + colours + height)) {
        error = "the XPM image has fewer lines than its header says";
        return std::nullopt;
    }
    std::map<std::string, uint32_t> palette;
    for (int i = 0; i < colours; ++i) {
        const std::string& line = strings[static_cast<size_t>(1 + i)];
        if (line.size() < static_cast<size_t>(chars)) {
            error = "bad XPM colour line \"" + line + "\"";
            return std::nullopt;
        }
        std::string key = line.substr(0, static_cast<size_t>(chars));
        std::istringstream rest(line.substr(static_cast<size_t>(chars)));
        std::string kind, value;
        std::optional<uint32_t> found;
        while (rest >> kind >> value) {
            if (kind == "c") found = colour(value);
        }
        if (!found) {
            error = "unknown colour in \"" + line + "\" (use c #RRGGBB or c None)";
            return std::nullopt;
        }
        palette[key] = *found;
    }
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::string& row = strings[static_cast<size_t>(1 + colours + y)];
        if (row.size() < static_cast<size_t>(width * chars)) {
            error = "XPM row " + std::to_string(y + 1) + " is too short";
            return std::nullopt;
        }
        for (int x = 0; x < width; ++x) {
            auto it = palette.find(row.substr(static_cast<size_t>(x * chars), static_cast<size_t>(chars)));
            if (it == palette.end()) {
                error = "XPM row " + std::to_string(y + 1) + " uses a colour it does not define";
                return std::nullopt;
            }
            p.pixels.push_back(it->second);
        }
    }
    return p;
}

std::optional<Picture> readXpm(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the image " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto p = parseXpm(text.str(), error);
    if (!p) error = file.filename().string() + ": " + error;
    return p;
}

}  // namespace zv::rcc

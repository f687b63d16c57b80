// Reads the images of the suite: XPM files (the text format of X pixmaps): a header
// "WIDTH HEIGHT COLOURS CHARS-PER-PIXEL", one line per colour ("c #RRGGBB", "c None" for
// transparent, or a basic colour name), then the rows of pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv::rcc {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB; alpha 0 is transparent
};

std::optional<Picture> parseXpm(const std::string& text, std::string& error);
std::optional<Picture> readXpm(const std::filesystem::path& file, std::string& error);

}  // namespace zv::rcc

// What a resource script holds, as the compiler reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv::rcc {

// A resource name: a number, or a text when the script names it by a word it does not define.
struct ResourceName {
    std::optional<unsigned> id;
    std::string name;
};

struct Control {
    std::string className;
    std::optional<std::string> text;
    unsigned textId = 0;  // an icon or bitmap named by number
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0, exStyle = 0;
};

struct Dialog {
    ResourceName name;
    int x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0, exStyle = 0;
    std::string caption;
    std::string className;
    std::optional<ResourceName> menu;
    std::string font;
    int fontSize = 0;
    std::vector<Control> controls;
};

struct MenuItem {
    int depth = 0;
    std::optional<std::string> text;  // none for a separator
    unsigned id = 0;
    uint32_t flags = 0;
};

struct Menu {
    ResourceName name;
    std::vector<MenuItem> items;
};

struct Accelerator {
    uint8_t flags = 0;
    uint16_t key = 0;
    uint16_t command = 0;
};

struct AcceleratorTable {
    ResourceName name;
    std::vector<Accelerator> entries;
};

enum class ImageKind { Icon, Bitmap, Cursor };

struct Image {
    ResourceName name;
    ImageKind kind = ImageKind::Icon;
    std::string file;  // as written in the script
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
};

struct StringEntry {
    unsigned id;
    std::string text;
};

struct Script {
    std::vector<StringEntry> strings;
    std::vector<Dialog> dialogs;
    std::vector<Menu> menus;
    std::vector<AcceleratorTable> accelerators;
    std::vector<Image> images;
};

}  // namespace zv::rcc

#include "rc_emit.h"

#include <cstdio>
#include <sstream>

namespace zv::rcc {
namespace {

// A C string literal; octal escapes keep every byte exact.
std::string literal(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f || c == '?') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string optionalLiteral(const std::optional<std::string>& text) { return text ? literal(*text) : "nullptr"; }

std::string nameFields(const ResourceName& n) {
    return std::to_string(n.id.value_or(0)) + "u, " + (n.id ? std::string("nullptr") : literal(n.name));
}

const char* imageKind(ImageKind k) {
    switch (k) {
    case ImageKind::Bitmap: return "zv::rc::ImageKind::Bitmap";
    case ImageKind::Cursor: return "zv::rc::ImageKind::Cursor";
    default: return "zv::rc::ImageKind::Icon";
    }
}

}  // namespace

std::string emitModule(const Script& s, const std::string& moduleName, const std::string& sourceName) {
    std::ostringstream o;
    o << "// Made by zvrc from " << sourceName << "; edit the script, not this file.\n";
    o << "#include \"zv/resources.h\"\n\nnamespace {\n\n";
    if (!s.strings.empty()) {
        o << "const zv::rc::StringResource strings[] = {\n";
        for (const auto& e : s.strings) o << "    {" << e.id << "u, " << literal(e.text) << "},\n";
        o << "};\n\n";
    }
    for (size_t i = 0; i < s.dialogs.size(); ++i) {
        const auto& d = s.dialogs[i];
        if (d.controls.empty()) continue;
        o << "const zv::rc::ControlTemplate dialog" << i << "Controls[] = {\n";
        for (const auto& c : d.controls)
            o << "    {" << literal(c.className) << ", " << optionalLiteral(c.text) << ", " << c.textId << "u, " << c.id
              << ", " << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << ", 0x" << std::hex << c.style << "u, 0x"
              << c.exStyle << std::dec << "u},\n";
        o << "};\n\n";
    }
    if (!s.dialogs.empty()) {
        o << "const zv::rc::DialogTemplate dialogs[] = {\n";
        for (size_t i = 0; i < s.dialogs.size(); ++i) {
            const auto& d = s.dialogs[i];
            std::string menuName = "nullptr";
            unsigned menuId = 0;
            if (d.menu) {
                if (d.menu->id)
                    menuId = *d.menu->id;
                else
                    menuName = literal(d.menu->name);
            }
            o << "    {" << nameFields(d.name) << ", " << d.x << ", " << d.y << ", " << d.cx << ", " << d.cy << ", 0x"
              << std::hex << d.style << "u, 0x" << d.exStyle << std::dec << "u, "
              << (d.caption.empty() ? "nullptr" : literal(d.caption)) << ", "
              << (d.className.empty() ? "nullptr" : literal(d.className)) << ", " << menuName << ", " << menuId << "u, "
              << (d.font.empty() ? "nullptr" : literal(d.font)) << ", " << d.fontSize << ", "
              << (d.controls.empty() ? "nullptr" : "dialog" + std::to_string(i) + "Controls") << ", "
              << d.controls.size() << "},\n";
        }
        o << "};\n\n";
    }
    for (size_t i = 0; i < s.menus.size(); ++i) {
        if (s.menus[i].items.empty()) continue;
        o << "const zv::rc::MenuItemTemplate menu" << i << "Items[] = {\n";
        for (const auto& item : s.menus[i].items)
            o << "    {" << item.depth << ", " << optionalLiteral(item.text) << ", " << item.id << "u, 0x" << std::hex
              << item.flags << std::dec << "u},\n";
        o << "};\n\n";
    }
    if (!s.menus.empty()) {
        o << "const zv::rc::MenuTemplate menus[] = {\n";
        for (size_t i = 0; i < s.menus.size(); ++i)
            o << "    {" << nameFields(s.menus[i].name) << ", "
              << (s.menus[i].items.empty() ? "nullptr" : "menu" + std::to_string(i) + "Items") << ", "
              << s.menus[i].items.size() << "},\n";
        o << "};\n\n";
    }
    for (size_t i = 0; i < s.accelerators.size(); ++i) {
        if (s.accelerators[i].entries.empty()) continue;
        o << "const zv::rc::AcceleratorEntry accelerators" << i << "Entries[] = {\n";
        for (const auto& a : s.accelerators[i].entries)
            o << "    {" << static_cast<int>(a.flags) << ", " << a.key << ", " << a.command << "},\n";
        o << "};\n\n";
    }
    if (!s.accelerators.empty()) {
        o << "const zv::rc::AcceleratorTemplate accelerators[] = {\n";
        for (size_t i = 0; i < s.accelerators.size(); ++i)
            o << "    {" << nameFields(s.accelerators[i].name) << ", "
              << (s.accelerators[i].entries.empty() ? "nullptr" : "accelerators" + std::to_string(i) + "Entries")
              << ", " << s.accelerators[i].entries.size() << "},\n";
        o << "};\n\n";
    }
    for (size_t i = 0; i < s.images.size(); ++i) {
        o << "const uint32_t image" << i << "Pixels[] = {";
        const auto& px = s.images[i].pixels;
        for (size_t p = 0; p < px.size(); ++p) o << (p % 8 == 0 ? "\n    " : " ") << "0x" << std::hex << px[p] << std::dec << "u,";
        o << "\n};\n\n";
    }
    if (!s.images.empty()) {
        o << "const zv::rc::ImageResource images[] = {\n";
        for (size_t i = 0; i < s.images.size(); ++i) {
            const auto& img = s.images[i];
            o << "    {" << nameFields(img.name) << ", " << imageKind(img.kind) << ", " << img.width << ", "
              << img.height << ", image" << i << "Pixels, " << literal(img.file) << "},\n";
        }
        o << "};\n\n";
    }
    auto table = [&](bool present, const char* name, size_t count) {
        o << "    " << (present ? name : "nullptr") << ", " << count << ",\n";
    };
    o << "const zv::rc::Module module = {\n    " << literal(moduleName) << ",\n";
    table(!s.strings.empty(), "strings", s.strings.size());
    table(!s.dialogs.empty(), "dialogs", s.dialogs.size());
    table(!s.menus.empty(), "menus", s.menus.size());
    table(!s.accelerators.empty(), "accelerators", s.accelerators.size());
    table(!s.images.empty(), "images", s.images.size());
    o << "};\n\n";
    o << "struct Registration {\n    Registration() { zv::rc::registerModule(&module); }\n} registration;\n\n";
    o << "}  // namespace\n";
    return o.str();
}

}  // namespace zv::rcc

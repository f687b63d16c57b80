// The tables the resource compiler (platform/rc) makes from a program's .rc file. A generated
// source file defines one Module and registers it before main() runs; LoadStringA, LoadMenuA,
// CreateDialogParamA, LoadImageA, ... find their resources here.
//
// A resource is named by a number (`id`, with `name` null) or by a text (`name`).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv::rc {

struct StringResource {
    unsigned id;
    const char* text;
};

struct ControlTemplate {
    const char* className;   // "Button", "Edit", "Static", ... or a registered class
    const char* text;        // caption, or the name of an icon/bitmap for SS_ICON/SS_BITMAP
    unsigned textId;         // an icon/bitmap named by number (text null)
    int id;
    int x, y, cx, cy;        // dialog units
    uint32_t style;
    uint32_t exStyle;
};

struct DialogTemplate {
    unsigned id;
    const char* name;
    int x, y, cx, cy;        // dialog units
    uint32_t style;
    uint32_t exStyle;
    const char* caption;
    const char* className;   // null for the dialog class "#32770"
    const char* menuName;
    unsigned menuId;
    const char* font;
    int fontSize;
    const ControlTemplate* controls;
    size_t controlCount;
};

// Menu items in depth-first order; a popup's items follow it at `depth` + 1.
struct MenuItemTemplate {
    int depth;
    const char* text;        // null for a separator
    unsigned id;
    uint32_t flags;          // MF_POPUP, MF_CHECKED, MF_GRAYED, MF_SEPARATOR, ...
};

struct MenuTemplate {
    unsigned id;
    const char* name;
    const MenuItemTemplate* items;
    size_t itemCount;
};

struct AcceleratorEntry {
    uint8_t flags;           // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    uint16_t key;
    uint16_t command;
};

struct AcceleratorTemplate {
    unsigned id;
    const char* name;
    const AcceleratorEntry* entries;
    size_t entryCount;
};

enum class ImageKind { Icon, Bitmap, Cursor };

// A picture in 0xAARRGGBB pixels, row by row (alpha 0 is transparent).
struct ImageResource {
    unsigned id;
    const char* name;
    ImageKind kind;
    int width;
    int height;
    const uint32_t* pixels;
    const char* file;        // the image file it was made from (for diagnostics)
};

struct Module {
    const char* moduleName;  // the target the tables belong to
    const StringResource* strings;
    size_t stringCount;
    const DialogTemplate* dialogs;
    size_t dialogCount;
    const MenuTemplate* menus;
    size_t menuCount;
    const AcceleratorTemplate* accelerators;
    size_t acceleratorCount;
    const ImageResource* images;
    size_t imageCount;
};

// Called by the generated source before main(). The module's resources are found through any
// instance handle of the program (and through a null one).
void registerModule(const Module* module);

// Looks a resource up in every registered module (the most recently registered first).
// `name` is a text, or a number given as MAKEINTRESOURCE.
const StringResource* findString(unsigned id);
const DialogTemplate* findDialog(const char* name);
const MenuTemplate* findMenu(const char* name);
const AcceleratorTemplate* findAccelerators(const char* name);
const ImageResource* findImage(const char* name, ImageKind kind);

}  // namespace zv::rc

// LoadStringA and the image loaders over the program's resource tables.
#include <cstring>
#include <map>
#include <mutex>

#include "graphics_objects.h"
#include "win32.h"

using namespace zv::win;

namespace {

struct SystemImage {
    unsigned id;
    UINT type;
    const char* name;
};

// The system's own icons and cursors (a null instance).
constexpr SystemImage kSystemImages[] = {
    {32512, IMAGE_ICON, "application"}, {32513, IMAGE_ICON, "error"},       {32514, IMAGE_ICON, "question"},
    {32515, IMAGE_ICON, "warning"},     {32516, IMAGE_ICON, "information"}, {32517, IMAGE_ICON, "winlogo"},
    {32512, IMAGE_CURSOR, "arrow"},     {32513, IMAGE_CURSOR, "ibeam"},     {32514, IMAGE_CURSOR, "wait"},
    {32515, IMAGE_CURSOR, "cross"},     {32516, IMAGE_CURSOR, "uparrow"},   {32646, IMAGE_CURSOR, "sizeall"},
    {32648, IMAGE_CURSOR, "no"},        {32649, IMAGE_CURSOR, "hand"},      {32650, IMAGE_CURSOR, "appstarting"},
};

HANDLE systemImage(LPCSTR name, UINT type) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    unsigned id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(name));
    static std::mutex mutex;
    static std::map<std::pair<unsigned, UINT>, HANDLE> cache;
    std::lock_guard lock(mutex);
    auto key = std::pair{id, type};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    for (const auto& s : kSystemImages) {
        if (s.id != id || s.type != type) continue;
        ImageObject image;
        image.type = type;
        image.width = GetSystemMetrics(type == IMAGE_CURSOR ? SM_CXCURSOR : SM_CXICON);
        image.height = GetSystemMetrics(type == IMAGE_CURSOR ? SM_CYCURSOR : SM_CYICON);
        image.systemName = s.name;
        image.shared = true;
        return cache[key] = newImageHandle(image);
    }
    return nullptr;
}

zv::rc::ImageKind kindOf(UINT type) {
    return type == IMAGE_BITMAP ? zv::rc::ImageKind::Bitmap
                                : type == IMAGE_CURSOR ? zv::rc::ImageKind::Cursor : zv::rc::ImageKind::Icon;
}

}  // namespace

int WINAPI LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto* s = zv::rc::findString(id);
    if (!s) {
        buffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    size_t n = std::min(std::strlen(s->text), static_cast<size_t>(size - 1));
    std::memcpy(buffer, s->text, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
    if (!name || type > IMAGE_CURSOR) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (flags & LR_LOADFROMFILE) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const auto* resource = zv::rc::findImage(name, kindOf(type));
    if (!resource && type == IMAGE_CURSOR) resource = zv::rc::findImage(name, zv::rc::ImageKind::Icon);
    if (!resource) {
        if (!instance || IS_INTRESOURCE(name)) {
            if (HANDLE system = systemImage(name, type)) return system;
        }
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    ImageObject image;
    image.type = type;
    image.resource = resource;
    image.shared = (flags & LR_SHARED) != 0;
    if (width == 0) width = (flags & LR_DEFAULTSIZE) && type != IMAGE_BITMAP ? GetSystemMetrics(SM_CXICON) : resource->width;
    if (height == 0) height = (flags & LR_DEFAULTSIZE) && type != IMAGE_BITMAP ? GetSystemMetrics(SM_CYICON) : resource->height;
    image.width = width;
    image.height = height;
    return newImageHandle(image);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    return static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return static_cast<HCURSOR>(LoadImageA(instance, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

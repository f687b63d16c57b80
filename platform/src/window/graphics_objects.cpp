#include "graphics_objects.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace zv::win {
namespace {

constexpr uintptr_t kStockTag = 0x7A0000, kBrushTag = 0x7B0000, kImageTag = 0x7C000000;

std::mutex& mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::map<uintptr_t, ImageObject>& images() {
    static auto* i = new std::map<uintptr_t, ImageObject>;
    return *i;
}
std::map<uintptr_t, COLORREF>& brushes() {
    static auto* b = new std::map<uintptr_t, COLORREF>;
    return *b;
}

uintptr_t value(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

HANDLE newImageHandle(const ImageObject& image) {
    static uintptr_t next = 1;
    std::lock_guard lock(mutex());
    uintptr_t h = kImageTag | next++;
    images()[h] = image;
    return reinterpret_cast<HANDLE>(h);
}

std::optional<ImageObject> findImageObject(HANDLE handle) {
    std::lock_guard lock(mutex());
    auto it = images().find(value(handle));
    if (it == images().end()) return std::nullopt;
    return it->second;
}

std::string describeImage(HANDLE handle) {
    auto image = findImageObject(handle);
    if (!image) return "";
    std::string kind = image->type == IMAGE_BITMAP ? "bitmap" : image->type == IMAGE_CURSOR ? "cursor" : "icon";
    std::string name;
    if (image->resource)
        name = image->resource->name ? image->resource->name : std::to_string(image->resource->id);
    else
        name = image->systemName;
    return kind + " " + name + " " + std::to_string(image->width) + "x" + std::to_string(image->height);
}

bool destroyImage(HANDLE handle, bool bitmapsOnly) {
    std::lock_guard lock(mutex());
    auto it = images().find(value(handle));
    if (it == images().end()) return false;
    if (bitmapsOnly && it->second.type != IMAGE_BITMAP) return false;
    if (!it->second.shared) images().erase(it);
    return true;
}

}  // namespace zv::win

using namespace zv::win;

HGDIOBJ WINAPI GetStockObject(int object) {
    if (object < WHITE_BRUSH || object > DEFAULT_GUI_FONT || object == 9) return nullptr;
    return reinterpret_cast<HGDIOBJ>(kStockTag | static_cast<uintptr_t>(object));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    static uintptr_t next = 1;
    std::lock_guard lock(mutex());
    uintptr_t h = kBrushTag | (next++ & 0xFFFF);
    brushes()[h] = colour;
    return reinterpret_cast<HBRUSH>(h);
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    if (index < 0 || index > COLOR_INFOBK) return nullptr;
    // System brushes are stock-like: one fixed handle per colour, never deleted.
    return reinterpret_cast<HBRUSH>(kStockTag | 0x100 | static_cast<uintptr_t>(index));
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
    uintptr_t h = value(object);
    if (!h) return FALSE;
    if ((h & ~uintptr_t{0xFFFF}) == kStockTag) return TRUE;
    {
        std::lock_guard lock(mutex());
        if (brushes().erase(h)) return TRUE;
    }
    return destroyImage(object, false) ? TRUE : FALSE;
}

BOOL WINAPI DestroyIcon(HICON icon) { return destroyImage(icon, false) ? TRUE : FALSE; }
BOOL WINAPI DestroyCursor(HCURSOR cursor) { return destroyImage(cursor, false) ? TRUE : FALSE; }

BOOL WINAPI SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL WINAPI SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
BOOL WINAPI CopyRect(LPRECT d, const RECT* s) {
    if (!d || !s) return FALSE;
    *d = *s;
    return TRUE;
}
BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
BOOL WINAPI InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
BOOL WINAPI IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
BOOL WINAPI PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL WINAPI IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *d = RECT{};
        return FALSE;
    }
    *d = r;
    return TRUE;
}
BOOL WINAPI UnionRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    if (IsRectEmpty(a)) return CopyRect(d, b) && !IsRectEmpty(b);
    if (IsRectEmpty(b)) return CopyRect(d, a);
    *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    return TRUE;
}

#include "window_snapshot.h"

#include <algorithm>

#include "../window/controls.h"
#include "../window/graphics_objects.h"
#include "../window/window_state.h"
#include "zv/notification_area.h"

namespace zv::tui {
namespace {

using zv::win::Window;

Kind kindOf(const Window& w) {
    const std::string& c = w.windowClass->name;
    if (w.isDialog) return Kind::Dialog;
    if (zv::win::sameName(c, "Button")) return Kind::Button;
    if (zv::win::sameName(c, "Static")) return Kind::Static;
    if (zv::win::sameName(c, "Edit")) return Kind::Edit;
    if (zv::win::sameName(c, "ComboBox")) return Kind::ComboBox;
    if (zv::win::sameName(c, "ListBox")) return Kind::ListBox;
    if (zv::win::sameName(c, PROGRESS_CLASSA)) return Kind::Progress;
    if (zv::win::sameName(c, WC_TABCONTROLA)) return Kind::Tab;
    if (c == "#32770") return Kind::Dialog;
    return Kind::Window;
}

ImageRef imageOf(HANDLE handle) {
    ImageRef ref;
    if (!handle) return ref;
    auto image = zv::win::findImageObject(handle);
    if (!image) return ref;
    ref.present = true;
    if (image->resource) {
        ref.picture = Picture{image->resource->width, image->resource->height, image->resource->pixels};
    } else {
        ref.systemName = image->systemName;
    }
    return ref;
}

void readControl(const Window& w, WindowNode& node) {
    if (auto b = zv::win::controlDataLocked<zv::win::ButtonData>(w)) {
        node.check = b->check;
        node.pushed = b->pushed;
        node.image = imageOf(b->image);
    } else if (auto s = zv::win::controlDataLocked<zv::win::StaticData>(w)) {
        node.image = imageOf(s->image);
    } else if (auto e = zv::win::controlDataLocked<zv::win::EditData>(w)) {
        node.selStart = e->selStart;
        node.selEnd = e->selEnd;
    } else if (auto l = zv::win::controlDataLocked<zv::win::ListData>(w)) {
        node.items = l->items;
        node.selection = l->selection;
        node.top = l->top;
        node.dropped = l->dropped;
    } else if (auto p = zv::win::controlDataLocked<zv::win::ProgressData>(w)) {
        node.low = p->low;
        node.high = p->high;
        node.position = p->position;
        node.barColour = p->barColour;
        node.backColour = p->backColour;
    } else if (auto t = zv::win::controlDataLocked<zv::win::TabData>(w)) {
        for (const auto& item : t->items) node.items.push_back(item.text);
        node.selection = t->selection;
    }
}

void readNode(const Window& w, WindowNode& node, bool parentEnabled) {
    node.handle = w.handle;
    node.kind = kindOf(w);
    node.className = w.windowClass->name;
    node.text = w.text;
    node.style = w.style;
    node.exStyle = w.exStyle;
    node.id = w.id;
    node.rect = zv::win::screenRectLocked(w);
    POINT origin = zv::win::clientOriginLocked(w);
    RECT client = zv::win::clientRectLocked(w);
    node.client = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    node.enabled = parentEnabled && !(w.style & WS_DISABLED);
    node.topLevel = !(w.style & WS_CHILD);
    node.classDoubleClicks = (w.windowClass->style & CS_DBLCLKS) != 0;
    node.menu = node.topLevel ? w.menu : nullptr;
    node.isMessageBox = w.isMessageBox;
    readControl(w, node);
    // Children are kept top of the z-order first; the screen paints the bottom first.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        auto child = zv::win::findWindowLocked(*it);
        if (!child || child->destroying || !(child->style & WS_VISIBLE)) continue;
        node.children.emplace_back();
        readNode(*child, node.children.back(), node.enabled);
    }
}

const WindowNode* find(const WindowNode& node, HWND window) {
    if (node.handle == window) return &node;
    for (const auto& child : node.children)
        if (const WindowNode* found = find(child, window)) return found;
    return nullptr;
}

}  // namespace

WindowSnapshot takeSnapshot() {
    WindowSnapshot snapshot;
    snapshot.focus = GetFocus();
    snapshot.active = GetActiveWindow();
    if (HCURSOR cursor = GetCursor()) {
        auto image = zv::win::findImageObject(cursor);
        snapshot.waitCursor = image && (image->systemName == "wait" || image->systemName == "appstarting");
    }
    {
        zv::win::StateLock lock(zv::win::stateMutex());
        const auto& order = zv::win::topLevelOrderLocked();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            auto w = zv::win::findWindowLocked(*it);
            if (!w || w->destroying || !w->created || !(w->style & WS_VISIBLE) || w->minimized) continue;
            snapshot.windows.emplace_back();
            readNode(*w, snapshot.windows.back(), true);
        }
    }
    for (const auto& icon : zv::notificationIcons()) {
        TrayIcon t;
        t.window = icon.window;
        t.id = icon.id;
        t.callbackMessage = icon.callbackMessage;
        t.image = imageOf(icon.icon);
        t.tip = icon.tip;
        snapshot.tray.push_back(std::move(t));
    }
    return snapshot;
}

const WindowNode* findNode(const WindowSnapshot& snapshot, HWND window) {
    if (!window) return nullptr;
    for (const auto& top : snapshot.windows)
        if (const WindowNode* found = find(top, window)) return found;
    return nullptr;
}

const WindowNode* topLevelOf(const WindowSnapshot& snapshot, HWND window) {
    if (!window) return nullptr;
    for (const auto& top : snapshot.windows)
        if (find(top, window)) return &top;
    return nullptr;
}

}  // namespace zv::tui

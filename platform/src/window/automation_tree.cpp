// Reading the windows for automation: the list of top-level windows and a window's tree of
// controls, as JSON.
#include <sstream>

#include "automation_actions.h"
#include "controls.h"
#include "graphics_objects.h"
#include "menus.h"
#include "popup_menus.h"
#include "window_state.h"
#include "zv/ui_automation.h"

namespace zv::win {
namespace {

using zv::automation::handleText;
using zv::automation::jsonString;

std::string boolText(bool b) { return b ? "true" : "false"; }

std::string rectJson(const RECT& r) {
    std::ostringstream o;
    o << "{\"left\": " << r.left << ", \"top\": " << r.top << ", \"right\": " << r.right << ", \"bottom\": " << r.bottom
      << "}";
    return o.str();
}

std::string menuJson(HMENU menu) {
    auto items = menuItems(menu);
    if (!items) return "[]";
    std::ostringstream o;
    o << "[";
    bool first = true;
    for (const auto& i : *items) {
        o << (first ? "" : ", ");
        first = false;
        if (i.flags & MF_SEPARATOR) {
            o << "{\"separator\": true}";
            continue;
        }
        o << "{\"text\": " << jsonString(i.text);
        if (i.flags & MF_POPUP)
            o << ", \"items\": " << menuJson(i.popup);
        else
            o << ", \"id\": " << i.id << ", \"checked\": " << boolText(i.flags & MF_CHECKED)
              << ", \"enabled\": " << boolText(!(i.flags & (MF_GRAYED | MF_DISABLED)));
        o << "}";
    }
    o << "]";
    return o.str();
}

std::string listItemsJson(const ListData& d) {
    std::ostringstream o;
    o << "[";
    for (size_t i = 0; i < d.items.size(); ++i) o << (i ? ", " : "") << jsonString(d.items[i]);
    o << "]";
    return o.str();
}

// One window and (recursively) its children, under the state lock.
void windowJson(const Window& w, bool all, HWND focus, std::ostringstream& o, int depth) {
    std::string indent(static_cast<size_t>(depth * 2), ' ');
    bool visible = isVisibleLocked(w);
    o << "{\"handle\": " << jsonString(handleText(w.handle)) << ", \"id\": " << static_cast<long long>(static_cast<int>(w.id))
      << ", \"class\": " << jsonString(w.windowClass->name) << ", \"text\": " << jsonString(w.text)
      << ", \"enabled\": " << boolText(!(w.style & WS_DISABLED)) << ", \"visible\": " << boolText(visible)
      << ", \"focused\": " << boolText(focus == w.handle) << ", \"rect\": " << rectJson(screenRectLocked(w));
    const std::string& cls = w.windowClass->name;
    if (auto b = controlDataLocked<ButtonData>(w)) {
        if (isCheckable(w.style)) o << ", \"checked\": " << boolText(b->check == BST_CHECKED);
        if (buttonType(w.style) == BS_DEFPUSHBUTTON) o << ", \"default\": true";
        if (b->image) o << ", \"image\": " << jsonString(describeImage(b->image));
    }
    if (auto s = controlDataLocked<StaticData>(w)) {
        if (s->image) o << ", \"image\": " << jsonString(describeImage(s->image));
        if (w.style & SS_SUNKEN) o << ", \"sunken\": true";
    }
    if (sameName(cls, "Edit")) {
        o << ", \"readonly\": " << boolText(w.style & ES_READONLY);
        if (auto e = controlDataLocked<EditData>(w)) o << ", \"limit\": " << e->limit;
    }
    if (auto l = controlDataLocked<ListData>(w)) {
        o << ", \"items\": " << listItemsJson(*l) << ", \"selection\": " << l->selection;
        if (sameName(cls, "ListBox")) o << ", \"top\": " << l->top;
    }
    if (auto p = controlDataLocked<ProgressData>(w))
        o << ", \"position\": " << p->position << ", \"range\": [" << p->low << ", " << p->high << "]";
    if (auto t = controlDataLocked<TabData>(w)) {
        o << ", \"tabs\": [";
        for (size_t i = 0; i < t->items.size(); ++i) o << (i ? ", " : "") << jsonString(t->items[i].text);
        o << "], \"selection\": " << t->selection;
    }
    if (w.isMessageBox) o << ", \"messageBox\": true";
    if (!w.parent && w.menu) o << ", \"menu\": " << menuJson(w.menu);
    std::vector<WindowPtr> children;
    for (HWND h : w.children)
        if (auto c = findWindowLocked(h); c && (all || isVisibleLocked(*c))) children.push_back(c);
    if (!children.empty()) {
        o << ",\n" << indent << " \"children\": [\n";
        for (size_t i = 0; i < children.size(); ++i) {
            o << indent << "  ";
            windowJson(*children[i], all, focus, o, depth + 1);
            o << (i + 1 < children.size() ? ",\n" : "\n");
        }
        o << indent << " ]";
    }
    o << "}";
}

IpcReply ok(const std::string& data) {
    IpcReply r;
    r.ok = true;
    r.data = data + "\n";
    return r;
}

}  // namespace

IpcReply automationList() {
    HWND active = GetActiveWindow();
    std::ostringstream o;
    o << "[";
    StateLock lock(stateMutex());
    bool first = true;
    for (HWND h : topLevelOrderLocked()) {
        auto w = findWindowLocked(h);
        if (!w || w->destroying) continue;
        o << (first ? "\n" : ",\n") << "  {\"handle\": " << jsonString(handleText(h))
          << ", \"process\": " << GetCurrentProcessId() << ", \"class\": " << jsonString(w->windowClass->name)
          << ", \"title\": " << jsonString(w->text) << ", \"visible\": " << boolText(w->style & WS_VISIBLE)
          << ", \"enabled\": " << boolText(!(w->style & WS_DISABLED)) << ", \"active\": " << boolText(h == active)
          << ", \"messageBox\": " << boolText(w->isMessageBox) << "}";
        first = false;
    }
    o << (first ? "]" : "\n]");
    return ok(o.str());
}

IpcReply automationTree(HWND window, bool all) {
    HWND focus = GetFocus();
    auto popups = openPopups();  // before the state lock: the popup list is never read under it
    std::ostringstream o;
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) {
        IpcReply r;
        r.error = "no such window";
        return r;
    }
    windowJson(*w, all, focus, o, 0);
    for (const auto& p : popups)
        if (p.owner == window || isDescendantLocked(window, p.owner)) o.seekp(-1, std::ios_base::end), o << ", \"popupMenu\": " << menuJson(p.menu) << "}";
    return ok(o.str());
}

}  // namespace zv::win

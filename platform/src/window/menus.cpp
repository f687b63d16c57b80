// Menus: creation from resources or by hand, items, check marks and greying.
#include "menus.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "window_lifetime.h"
#include "window_state.h"
#include "zv/resources.h"

namespace zv::win {
namespace {

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

std::recursive_mutex& mutex() {
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}
std::map<HMENU, Menu>& menus() {
    static auto* m = new std::map<HMENU, Menu>;
    return *m;
}

HMENU newMenu(bool popup) {
    static uintptr_t next = 1;
    std::lock_guard lock(mutex());
    HMENU h = reinterpret_cast<HMENU>(0x7D000000 | next++);
    menus()[h].popup = popup;
    return h;
}

Menu* findMenu(HMENU menu) {
    auto it = menus().find(menu);
    return it == menus().end() ? nullptr : &it->second;
}

// The item by command (searched through submenus) or by position.
MenuItem* locate(HMENU menu, UINT item, UINT flags) {
    Menu* m = findMenu(menu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
    for (auto& i : m->items) {
        if (!(i.flags & MF_POPUP) && !(i.flags & MF_SEPARATOR) && i.id == item) return &i;
        if (i.flags & MF_POPUP) {
            if (MenuItem* found = locate(i.popup, item, flags)) return found;
        }
    }
    return nullptr;
}

MenuItem makeItem(UINT flags, UINT_PTR item, LPCSTR text) {
    MenuItem i;
    i.flags = flags & ~(MF_BYPOSITION | MF_APPEND | MF_INSERT | MF_CHANGE | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP)
        i.popup = reinterpret_cast<HMENU>(item);
    else if (!(flags & MF_SEPARATOR))
        i.id = item;
    if (text && !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW))) i.text = text;
    return i;
}

// Windows that show the menu as their menu bar, so that the front end redraws them.
void menuChanged(HMENU) {
    std::vector<HWND> shown;
    {
        StateLock lock(stateMutex());
        for (auto& w : allWindowsLocked())
            if (w->menu && !w->parent) shown.push_back(w->handle);
    }
    for (HWND h : shown) windowChanged(h);
}

void destroyTree(HMENU menu) {
    Menu* m = findMenu(menu);
    if (!m) return;
    std::vector<HMENU> subs;
    for (auto& i : m->items)
        if (i.flags & MF_POPUP) subs.push_back(i.popup);
    menus().erase(menu);
    for (HMENU s : subs) destroyTree(s);
}

}  // namespace

std::optional<std::vector<MenuItem>> menuItems(HMENU menu) {
    std::lock_guard lock(mutex());
    Menu* m = findMenu(menu);
    if (!m) return std::nullopt;
    return m->items;
}

std::optional<UINT> findMenuCommand(HMENU menu, UINT command) {
    std::lock_guard lock(mutex());
    MenuItem* i = locate(menu, command, MF_BYCOMMAND);
    if (!i) return std::nullopt;
    return i->flags;
}

}  // namespace zv::win

using namespace zv::win;

HMENU WINAPI CreateMenu() { return newMenu(false); }
HMENU WINAPI CreatePopupMenu() { return newMenu(true); }

BOOL WINAPI IsMenu(HMENU menu) {
    std::lock_guard lock(mutex());
    return findMenu(menu) ? TRUE : FALSE;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
    std::lock_guard lock(mutex());
    if (!findMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    destroyTree(menu);
    return TRUE;
}

HMENU WINAPI LoadMenuA(HINSTANCE, LPCSTR name) {
    const auto* t = zv::rc::findMenu(name);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU root = CreateMenu();
    std::vector<HMENU> stack{root};
    for (size_t n = 0; n < t->itemCount; ++n) {
        const auto& item = t->items[n];
        stack.resize(static_cast<size_t>(item.depth) + 1);
        HMENU parent = stack[static_cast<size_t>(item.depth)];
        if (item.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            AppendMenuA(parent, item.flags, reinterpret_cast<UINT_PTR>(sub), item.text);
            stack.push_back(sub);
        } else {
            AppendMenuA(parent, item.flags, item.id, item.text);
        }
    }
    return root;
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
    {
        std::lock_guard lock(mutex());
        Menu* m = findMenu(menu);
        if (!m) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        m->items.push_back(makeItem(flags, item, text));
    }
    menuChanged(menu);
    return TRUE;
}

BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
    {
        std::lock_guard lock(mutex());
        Menu* m = findMenu(menu);
        if (!m) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        size_t at = m->items.size();
        if (flags & MF_BYPOSITION) {
            if (position < m->items.size()) at = position;
        } else {
            for (size_t i = 0; i < m->items.size(); ++i)
                if (m->items[i].id == position && !(m->items[i].flags & MF_POPUP)) at = i;
        }
        m->items.insert(m->items.begin() + static_cast<long>(at), makeItem(flags, item, text));
    }
    menuChanged(menu);
    return TRUE;
}

BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
    {
        std::lock_guard lock(mutex());
        MenuItem* i = locate(menu, position, flags);
        if (!i) return FALSE;
        *i = makeItem(flags, item, text);
    }
    menuChanged(menu);
    return TRUE;
}

static BOOL removeItem(HMENU menu, UINT position, UINT flags, bool destroy) {
    {
        std::lock_guard lock(mutex());
        Menu* m = findMenu(menu);
        if (!m) return FALSE;
        bool done = false;
        for (size_t i = 0; i < m->items.size() && !done; ++i) {
            bool hit = (flags & MF_BYPOSITION) ? i == position
                                               : (!(m->items[i].flags & MF_POPUP) && m->items[i].id == position);
            if (!hit) continue;
            if (destroy && (m->items[i].flags & MF_POPUP)) destroyTree(m->items[i].popup);
            m->items.erase(m->items.begin() + static_cast<long>(i));
            done = true;
        }
        if (!done) {
            for (auto& i : m->items)
                if ((i.flags & MF_POPUP) && !(flags & MF_BYPOSITION) && removeItem(i.popup, position, flags, destroy))
                    return TRUE;
            return FALSE;
        }
    }
    menuChanged(menu);
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, true); }
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, false); }

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
    std::lock_guard lock(mutex());
    Menu* m = findMenu(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
    const auto& i = m->items[static_cast<size_t>(position)];
    return (i.flags & MF_POPUP) ? i.popup : nullptr;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    std::lock_guard lock(mutex());
    Menu* m = findMenu(menu);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(m->items.size());
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    std::lock_guard lock(mutex());
    Menu* m = findMenu(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFFFFFFu;
    const auto& i = m->items[static_cast<size_t>(position)];
    return (i.flags & MF_POPUP) ? 0xFFFFFFFFu : static_cast<UINT>(i.id);
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
    std::lock_guard lock(mutex());
    MenuItem* i = locate(menu, item, flags);
    if (!i) return 0xFFFFFFFFu;
    UINT state = i->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP | MF_HILITE | MF_DEFAULT);
    if (i->flags & MF_POPUP) {
        Menu* sub = findMenu(i->popup);
        state |= static_cast<UINT>(sub ? sub->items.size() : 0) << 8;
    }
    return state;
}

int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    std::lock_guard lock(mutex());
    MenuItem* i = locate(menu, item, flags);
    if (!i) return 0;
    if (!buffer || size <= 0) return static_cast<int>(i->text.size());
    size_t n = std::min(i->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, i->text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
    DWORD previous;
    {
        std::lock_guard lock(mutex());
        MenuItem* i = locate(menu, item, check);
        if (!i) return 0xFFFFFFFFu;
        previous = i->flags & MF_CHECKED;
        i->flags = (i->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    }
    menuChanged(menu);
    return previous;
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    UINT previous;
    {
        std::lock_guard lock(mutex());
        MenuItem* i = locate(menu, item, enable);
        if (!i) return -1;
        previous = i->flags & (MF_GRAYED | MF_DISABLED);
        i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    }
    menuChanged(menu);
    return static_cast<BOOL>(previous);
}

BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    for (UINT id = first; id <= last; ++id) CheckMenuItem(menu, id, (flags & MF_BYPOSITION) | (id == check ? MF_CHECKED : MF_UNCHECKED));
    return TRUE;
}

BOOL WINAPI SetMenu(HWND window, HMENU menu) {
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w || w->parent) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        w->menu = menu;
    }
    windowChanged(window);
    return TRUE;
}

HMENU WINAPI GetMenu(HWND window) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    return w && !w->parent ? w->menu : nullptr;
}

BOOL WINAPI DrawMenuBar(HWND window) {
    windowChanged(window);
    return TRUE;
}

HMENU WINAPI GetSystemMenu(HWND, BOOL) { return nullptr; }

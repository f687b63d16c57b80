#include "input_router.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "../window/automation_actions.h"
#include "../window/controls.h"
#include "../window/menus.h"
#include "../window/message_queue.h"
#include "../window/popup_menus.h"
#include "../window/window_state.h"
#include "window_text.h"
#include "zv/notification_area.h"

namespace zv::tui {
namespace {

using zv::win::kAlt;
using zv::win::kControl;
using zv::win::kShift;

std::string classOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool isClass(HWND window, const char* name) {
    return zv::win::sameName(classOf(window), name);
}

DWORD styleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
}

// A person can reach a window only when it and every window above it are enabled.
bool reachable(HWND window) {
    if (!IsWindow(window)) return false;
    for (HWND w = window; w; w = (styleOf(w) & WS_CHILD) ? GetParent(w) : nullptr)
        if (!IsWindowEnabled(w)) return false;
    return true;
}

struct ListState {
    std::vector<std::string> items;
    int selection = -1;
    int top = 0;
    int rows = 1;
};

ListState listOf(HWND window) {
    ListState s;
    zv::win::StateLock lock(zv::win::stateMutex());
    auto w = zv::win::findWindowLocked(window);
    if (!w) return s;
    if (auto l = zv::win::controlDataLocked<zv::win::ListData>(*w)) {
        s.items = l->items;
        s.selection = l->selection;
        s.top = l->top;
    }
    int height = static_cast<int>(w->rect.bottom - w->rect.top);
    bool combo = zv::win::sameName(w->windowClass->name, "ComboBox");
    s.rows = std::max(1, (combo ? height - 24 : height) / 16);
    return s;
}

// Waits until the thread that owns the window has handled what was posted to it so far.
void settle(HWND window) {
    auto w = zv::win::findWindow(window);
    if (!w) return;
    struct Done {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    zv::win::QueuedMessage marker;
    marker.marker = [done] {
        std::lock_guard lock(done->m);
        done->done = true;
        done->cv.notify_all();
    };
    if (!zv::win::postToThread(w->threadId, std::move(marker))) return;
    std::unique_lock lock(done->m);
    done->cv.wait_for(lock, std::chrono::seconds(5), [&] { return done->done; });
}

LPARAM clientPoint(HWND window, POINT screen) {
    POINT p = screen;
    ScreenToClient(window, &p);
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(p.x)), static_cast<WORD>(static_cast<SHORT>(p.y)));
}

std::vector<zv::win::MenuItem> itemsOf(HMENU menu) {
    auto items = zv::win::menuItems(menu);
    return items ? *items : std::vector<zv::win::MenuItem>{};
}

bool selectable(const zv::win::MenuItem& item) {
    return !(item.flags & MF_SEPARATOR);
}

// The next item from `from` in `step` direction that is not a separator (wrapping); -1 if none.
int nextItem(const std::vector<zv::win::MenuItem>& items, int from, int step) {
    int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        i = ((i + step) % n + n) % n;
        if (selectable(items[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

int itemWithMnemonic(const std::vector<zv::win::MenuItem>& items, char letter) {
    for (size_t i = 0; i < items.size(); ++i)
        if (selectable(items[i]) && mnemonicOf(items[i].text) == letter) return static_cast<int>(i);
    return -1;
}

char letterOf(const KeyInput& key) {
    if (key.vk >= 'A' && key.vk <= 'Z') return static_cast<char>(std::tolower(static_cast<int>(key.vk)));
    if (key.vk >= '0' && key.vk <= '9') return static_cast<char>(key.vk);
    return 0;
}

bool isDropDownCombo(HWND window) {
    if (!window || !isClass(window, "ComboBox")) return false;
    DWORD kind = styleOf(window) & 3;
    return kind == CBS_DROPDOWNLIST || kind == CBS_DROPDOWN;
}

}  // namespace

InputRouter::InputRouter(std::function<void()> changed) : changed_(std::move(changed)) {
    thread_ = std::thread([this] { run(); });
}

InputRouter::~InputRouter() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueWake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void InputRouter::post(std::function<void()> work) {
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(work));
    }
    queueWake_.notify_all();
}

void InputRouter::run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(queueMutex_);
            queueWake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            work = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
        }
        work();
        {
            std::lock_guard lock(queueMutex_);
            busy_ = false;
        }
        queueWake_.notify_all();
    }
}

void InputRouter::drain() {
    std::unique_lock lock(queueMutex_);
    queueWake_.wait(lock, [&] { return stopping_ || (queue_.empty() && !busy_); });
}

void InputRouter::key(const KeyInput& key) {
    post([this, key] { handleKey(key); });
}

void InputRouter::mouse(const MouseInput& mouse) {
    post([this, mouse] { handleMouse(mouse); });
}

void InputRouter::refreshCursor() {
    post([] {
        POINT p{};
        if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);
    });
}

UiState InputRouter::state() const {
    std::lock_guard lock(stateMutex_);
    return state_;
}

void InputRouter::popupOpened(HMENU menu, POINT at, HWND owner) {
    update([&](UiState& s) {
        s.dropDown = {};
        s.menu = MenuState{};
        s.menu.active = true;
        s.menu.popup = true;
        s.menu.window = owner;
        s.menu.at = at;
        s.menu.levels.push_back(MenuLevel{menu, -1});
    });
}

void InputRouter::popupClosed(HMENU menu) {
    update([&](UiState& s) {
        if (s.menu.popup && !s.menu.levels.empty() && s.menu.levels.front().menu == menu)
            s.menu = MenuState{};
    });
}

// ---- keys ------------------------------------------------------------------------------------

// The dialog a keyboard user is in when nothing visible has the focus: the active window when it
// is a dialog, else its topmost visible dialog child.
HWND dialogOf(HWND active) {
    if (!active) return nullptr;
    if (isClass(active, "#32770")) return active;
    for (HWND child = GetWindow(active, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && isClass(child, "#32770")) return child;
    return nullptr;
}

void InputRouter::handleKey(const KeyInput& key) {
    if (menuKey(key) || dropDownKey(key)) return;
    HWND focus = GetFocus();
    HWND active = GetActiveWindow();
    // No visible control has the focus (it was on a window that was hidden, or it is on a main
    // window that shows a dialog): the keyboard would go nowhere a person can see. The first key
    // puts the focus on the dialog's first control, as a click into it would; a Tab does only
    // that.
    HWND dialog = dialogOf(active);
    bool lost = !focus || !IsWindowVisible(focus) || (focus == active && dialog && dialog != active);
    if (lost && key.vk != VK_F10 && !(key.modifiers & kControl)) {
        if (dialog && reachable(dialog)) {
            bool back = key.vk == VK_TAB && (key.modifiers & kShift);
            HWND first =
                zv::win::runOnWindowThread(dialog,
                                           [dialog, back]() -> LRESULT {
                                               HWND next = GetNextDlgTabItem(dialog, nullptr, back);
                                               if (next)
                                                   SendMessageA(dialog, WM_NEXTDLGCTL,
                                                                reinterpret_cast<WPARAM>(next), TRUE);
                                               return reinterpret_cast<LRESULT>(next);
                                           })
                    ? GetFocus()
                    : nullptr;
            if (first) {
                settle(dialog);
                if (key.vk == VK_TAB) return;
                focus = first;
            }
        }
    }
    HWND target = focus ? focus : active;
    if (!target) return;
    HMENU bar = active ? GetMenu(active) : nullptr;
    bool plain = key.modifiers == 0;
    if (bar && reachable(active)) {
        if (key.vk == VK_F10 && plain) {
            openMenuBar(active, 0, false);
            return;
        }
        if (key.modifiers == kAlt && letterOf(key)) {
            int index = itemWithMnemonic(itemsOf(bar), letterOf(key));
            if (index >= 0) {
                openMenuBar(active, index, true);
                return;
            }
        }
    }
    bool dropKey =
        (key.vk == VK_F4 && plain) || ((key.vk == VK_DOWN || key.vk == VK_UP) && key.modifiers == kAlt);
    if (dropKey && isDropDownCombo(focus) && reachable(focus)) {
        openDropDown(focus);
        return;
    }
    deliverKey(target, key);
}

void InputRouter::deliverKey(HWND target, const KeyInput& key) {
    if (key.vk) {
        zv::win::postKey(target, key.vk, key.modifiers);
    } else {
        bool alt = key.modifiers & kAlt;
        PostMessageA(target, alt ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(key.ch), alt ? (1 << 29) : 0);
    }
    settle(target);
}

bool InputRouter::menuKey(const KeyInput& key) {
    MenuState m = state().menu;
    if (!m.active) return false;
    bool plain = (key.modifiers & ~kShift) == 0;
    HMENU bar = m.popup ? nullptr : GetMenu(m.window);
    auto barItems = itemsOf(bar);
    if (key.vk == VK_F10 && plain) {
        closeMenus();
        return true;
    }
    if (m.levels.empty()) {
        // Only the bar is selected.
        int count = static_cast<int>(barItems.size());
        switch (key.vk) {
            case VK_LEFT:
            case VK_RIGHT:
                if (count)
                    update([&](UiState& s) {
                        s.menu.barIndex =
                            ((m.barIndex + (key.vk == VK_LEFT ? -1 : 1)) % count + count) % count;
                    });
                return true;
            case VK_DOWN:
            case VK_UP:
            case VK_RETURN:
            case VK_SPACE:
                openMenuBar(m.window, m.barIndex, true);
                return true;
            case VK_ESCAPE:
                closeMenus();
                return true;
            default:
                break;
        }
        if (char letter = letterOf(key)) {
            int index = itemWithMnemonic(barItems, letter);
            if (index >= 0) openMenuBar(m.window, index, true);
        }
        return true;
    }
    const MenuLevel& level = m.levels.back();
    auto items = itemsOf(level.menu);
    switch (key.vk) {
        case VK_UP:
        case VK_DOWN: {
            int next = nextItem(items, level.highlight < 0 && key.vk == VK_DOWN ? -1 : level.highlight,
                                key.vk == VK_UP ? -1 : 1);
            update([&](UiState& s) { s.menu.levels.back().highlight = next; });
            return true;
        }
        case VK_HOME:
        case VK_END: {
            int next = key.vk == VK_HOME ? nextItem(items, -1, 1)
                                         : nextItem(items, static_cast<int>(items.size()), -1);
            update([&](UiState& s) { s.menu.levels.back().highlight = next; });
            return true;
        }
        case VK_RIGHT:
            if (level.highlight >= 0 && (items[static_cast<size_t>(level.highlight)].flags & MF_POPUP)) {
                openSubmenu();
            } else if (!m.popup && !barItems.empty()) {
                openMenuBar(m.window, (m.barIndex + 1) % static_cast<int>(barItems.size()), true);
            }
            return true;
        case VK_LEFT:
            if (m.levels.size() > 1) {
                update([&](UiState& s) { s.menu.levels.pop_back(); });
            } else if (!m.popup && !barItems.empty()) {
                int count = static_cast<int>(barItems.size());
                openMenuBar(m.window, ((m.barIndex - 1) % count + count) % count, true);
            }
            return true;
        case VK_ESCAPE:
            if (m.levels.size() > 1 || !m.popup) {
                update([&](UiState& s) { s.menu.levels.pop_back(); });
            } else {
                closeMenus();
            }
            return true;
        case VK_RETURN:
        case VK_SPACE:
            if (level.highlight >= 0) {
                const auto& item = items[static_cast<size_t>(level.highlight)];
                if (item.flags & MF_POPUP)
                    openSubmenu();
                else
                    chooseMenuItem(static_cast<UINT>(item.id));
            }
            return true;
        default:
            break;
    }
    if (char letter = letterOf(key)) {
        int index = itemWithMnemonic(items, letter);
        if (index >= 0) {
            update([&](UiState& s) { s.menu.levels.back().highlight = index; });
            const auto& item = items[static_cast<size_t>(index)];
            if (item.flags & MF_POPUP)
                openSubmenu();
            else
                chooseMenuItem(static_cast<UINT>(item.id));
        }
    }
    return true;
}

bool InputRouter::dropDownKey(const KeyInput& key) {
    DropDownState d = state().dropDown;
    if (!d.combo) return false;
    if (!IsWindow(d.combo) || !IsWindowVisible(d.combo)) {
        update([](UiState& s) { s.dropDown = {}; });
        return false;
    }
    ListState list = listOf(d.combo);
    int count = static_cast<int>(list.items.size());
    auto move = [&](int to) {
        int highlight = count ? std::clamp(to, 0, count - 1) : -1;
        update([&](UiState& s) {
            s.dropDown.highlight = highlight;
            int rows = list.rows;
            if (highlight < s.dropDown.top) s.dropDown.top = highlight;
            if (highlight >= s.dropDown.top + rows) s.dropDown.top = highlight - rows + 1;
            s.dropDown.top = std::max(0, s.dropDown.top);
        });
    };
    bool plain = key.modifiers == 0;
    switch (key.vk) {
        case VK_UP:
            if (key.modifiers == kAlt) {
                closeDropDown(true);
                return true;
            }
            move(d.highlight - 1);
            return true;
        case VK_DOWN:
            if (key.modifiers == kAlt) {
                closeDropDown(true);
                return true;
            }
            move(d.highlight + 1);
            return true;
        case VK_PRIOR:
            move(d.highlight - list.rows);
            return true;
        case VK_NEXT:
            move(d.highlight + list.rows);
            return true;
        case VK_HOME:
            move(0);
            return true;
        case VK_END:
            move(count - 1);
            return true;
        case VK_RETURN:
        case VK_F4:
            closeDropDown(true);
            return true;
        case VK_ESCAPE:
            closeDropDown(false);
            return true;
        case VK_TAB:
            closeDropDown(true);
            return false;  // the Tab moves on as well
        default:
            break;
    }
    if (plain || key.modifiers == kShift) {
        char letter = letterOf(key);
        if (letter) {
            for (int k = 1; k <= count; ++k) {
                int i = (d.highlight + k) % count;
                const std::string& text = list.items[static_cast<size_t>(i)];
                if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == letter) {
                    move(i);
                    break;
                }
            }
        }
    }
    return true;
}

// ---- menus and drop-down lists ---------------------------------------------------------------

void InputRouter::openMenuBar(HWND window, int index, bool drop) {
    HMENU bar = GetMenu(window);
    auto items = itemsOf(bar);
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    MenuState before = state().menu;
    if (!before.active || before.window != window)
        PostMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    const auto& item = items[static_cast<size_t>(index)];
    HMENU submenu = (item.flags & MF_POPUP) ? item.popup : nullptr;
    if (drop && submenu) {
        PostMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu), MAKELPARAM(index, FALSE));
        settle(window);
    }
    update([&](UiState& s) {
        s.dropDown = {};
        s.menu = MenuState{};
        s.menu.active = true;
        s.menu.window = window;
        s.menu.barIndex = index;
        if (drop && submenu) s.menu.levels.push_back(MenuLevel{submenu, nextItem(itemsOf(submenu), -1, 1)});
    });
    // A command on the bar itself (no submenu) is chosen at once when it is opened.
    if (drop && !submenu && !(item.flags & (MF_GRAYED | MF_DISABLED)))
        chooseMenuItem(static_cast<UINT>(item.id));
}

void InputRouter::openSubmenu() {
    MenuState m = state().menu;
    if (m.levels.empty()) return;
    const MenuLevel& level = m.levels.back();
    auto items = itemsOf(level.menu);
    if (level.highlight < 0 || level.highlight >= static_cast<int>(items.size())) return;
    HMENU submenu = items[static_cast<size_t>(level.highlight)].popup;
    if (!submenu) return;
    PostMessageA(m.window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu),
                 MAKELPARAM(level.highlight, FALSE));
    settle(m.window);
    update([&](UiState& s) {
        s.menu.levels.push_back(MenuLevel{submenu, nextItem(itemsOf(submenu), -1, 1)});
    });
}

void InputRouter::chooseMenuItem(UINT command) {
    MenuState m = state().menu;
    HMENU top = m.popup ? (m.levels.empty() ? nullptr : m.levels.front().menu) : GetMenu(m.window);
    auto flags = top ? zv::win::findMenuCommand(top, command) : std::nullopt;
    if (!flags || (*flags & (MF_GRAYED | MF_DISABLED))) return;
    if (m.popup) {
        zv::win::choosePopupCommand(m.window, command);
        update([](UiState& s) { s.menu = MenuState{}; });
        settle(m.window);
        return;
    }
    update([](UiState& s) { s.menu = MenuState{}; });
    PostMessageA(m.window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    settle(m.window);
}

void InputRouter::closeMenus() {
    MenuState m = state().menu;
    update([](UiState& s) { s.menu = MenuState{}; });
    if (m.popup) zv::win::dismissPopup(m.window);
}

void InputRouter::openDropDown(HWND combo) {
    ListState list = listOf(combo);
    int highlight = list.selection >= 0 ? list.selection : (list.items.empty() ? -1 : 0);
    update([&](UiState& s) {
        s.menu = MenuState{};
        s.dropDown = DropDownState{combo, highlight, std::max(0, highlight - list.rows + 1)};
    });
    PostMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    settle(combo);
}

void InputRouter::closeDropDown(bool choose) {
    DropDownState d = state().dropDown;
    update([](UiState& s) { s.dropDown = {}; });
    if (!d.combo || !IsWindow(d.combo)) return;
    int index = d.highlight;
    zv::win::runOnWindowThread(d.combo, [combo = d.combo, index, choose]() -> LRESULT {
        if (choose && index >= 0 && SendMessageA(combo, CB_GETCURSEL, 0, 0) != index) {
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            zv::win::notifyParent(combo, CBN_SELCHANGE);
        }
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        return 0;
    });
    settle(d.combo);
}

// ---- the mouse -------------------------------------------------------------------------------

void InputRouter::handleMouse(const MouseInput& mouse) {
    UiState s = state();
    const Hit& hit = mouse.hit;
    bool wheel = mouse.button == MouseInput::Button::WheelUp || mouse.button == MouseInput::Button::WheelDown;
    int wheelDelta = mouse.button == MouseInput::Button::WheelUp ? -3 : 3;
    if (s.menu.active) {
        if (wheel) return;
        if (hit.kind == HitKind::MenuItem && hit.window == s.menu.window &&
            hit.level < static_cast<int>(s.menu.levels.size())) {
            if (hit.index < 0) return;
            update([&](UiState& u) {
                u.menu.levels.resize(static_cast<size_t>(hit.level) + 1);
                u.menu.levels.back().highlight = hit.index;
            });
            auto items = itemsOf(s.menu.levels[static_cast<size_t>(hit.level)].menu);
            if (hit.index >= static_cast<int>(items.size())) return;
            const auto& item = items[static_cast<size_t>(hit.index)];
            if (item.flags & MF_POPUP)
                openSubmenu();
            else
                chooseMenuItem(static_cast<UINT>(item.id));
            return;
        }
        if (hit.kind == HitKind::MenuTitle && !s.menu.popup && hit.window == s.menu.window) {
            if (hit.index == s.menu.barIndex && !s.menu.levels.empty())
                closeMenus();
            else
                openMenuBar(hit.window, hit.index, true);
            return;
        }
        closeMenus();
        return;
    }
    if (s.dropDown.combo) {
        if (wheel && hit.window == s.dropDown.combo) {
            ListState list = listOf(s.dropDown.combo);
            int count = static_cast<int>(list.items.size());
            update([&](UiState& u) {
                u.dropDown.top = std::clamp(u.dropDown.top + wheelDelta, 0, std::max(0, count - list.rows));
            });
            return;
        }
        if (hit.kind == HitKind::DropItem && hit.window == s.dropDown.combo) {
            if (hit.index < 0) return;
            update([&](UiState& u) { u.dropDown.highlight = hit.index; });
            closeDropDown(true);
            return;
        }
        closeDropDown(false);
        return;
    }
    if (wheel) {
        if (hit.window && (hit.kind == HitKind::ListItem || isClass(hit.window, "ListBox")))
            scrollList(hit.window, wheelDelta, false);
        return;
    }
    if (hit.kind == HitKind::TrayIcon) {
        clickTray(mouse);
        return;
    }
    if (!hit.window || !reachable(hit.window)) return;
    HWND top = GetAncestor(hit.window, GA_ROOT);
    if (top && top != GetActiveWindow()) SetForegroundWindow(top);
    bool left = mouse.button == MouseInput::Button::Left;
    switch (hit.kind) {
        case HitKind::CloseBox:
            if (left) PostMessageA(hit.window, WM_SYSCOMMAND, SC_CLOSE, 0);
            settle(hit.window);
            return;
        case HitKind::MenuTitle:
            if (left) openMenuBar(hit.window, hit.index, true);
            return;
        case HitKind::ScrollUp:
            scrollList(hit.window, -1, false);
            return;
        case HitKind::ScrollDown:
            scrollList(hit.window, 1, false);
            return;
        case HitKind::ScrollTrack:
            scrollList(hit.window, hit.index == 0 ? -1 : 1, true);
            return;
        case HitKind::ListItem:
            if (left) {
                HWND list = hit.window;
                int index = hit.index;
                bool twice = mouse.doubleClick;
                SetCursorPos(mouse.screen.x, mouse.screen.y);
                zv::win::runOnWindowThread(list, [list, index, twice]() -> LRESULT {
                    SetFocus(list);
                    bool notify = GetWindowLongA(list, GWL_STYLE) & LBS_NOTIFY;
                    if (SendMessageA(list, LB_GETCURSEL, 0, 0) != index) {
                        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
                        if (notify) zv::win::notifyParent(list, LBN_SELCHANGE);
                    }
                    if (twice && notify) zv::win::notifyParent(list, LBN_DBLCLK);
                    return 0;
                });
                settle(list);
                return;
            }
            break;
        case HitKind::Tab:
            if (left) {
                HWND tab = hit.window;
                int index = hit.index;
                SetCursorPos(mouse.screen.x, mouse.screen.y);
                zv::win::runOnWindowThread(tab, [tab, index]() -> LRESULT {
                    if (SendMessageA(tab, TCM_GETCURSEL, 0, 0) != index) zv::win::selectTabByUser(tab, index);
                    return 0;
                });
                settle(tab);
                return;
            }
            break;
        default:
            break;
    }
    clickWindow(mouse, hit.window);
}

void InputRouter::clickWindow(const MouseInput& mouse, HWND window) {
    bool left = mouse.button == MouseInput::Button::Left;
    std::string cls = classOf(window);
    // A static that does not ask for clicks lets them through to its parent.
    if (zv::win::sameName(cls, "Static") && !(styleOf(window) & SS_NOTIFY)) {
        HWND parent = GetParent(window);
        if (!parent) return;
        window = parent;
        cls = classOf(window);
    }
    if (zv::win::sameName(cls, PROGRESS_CLASSA)) return;
    if (zv::win::sameName(cls, "Button") && (styleOf(window) & BS_TYPEMASK) == BS_GROUPBOX) return;
    SetCursorPos(mouse.screen.x, mouse.screen.y);
    LPARAM at = clientPoint(window, mouse.screen);
    if (!left) {
        PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, at);
        PostMessageA(window, WM_RBUTTONUP, 0, at);
        settle(window);
        return;
    }
    if (zv::win::sameName(cls, "ComboBox")) {
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(window, WM_LBUTTONUP, 0, at);
        settle(window);
        if (isDropDownCombo(window)) openDropDown(window);
        return;
    }
    bool control = zv::win::sameName(cls, "Button") || zv::win::sameName(cls, "Edit") ||
                   zv::win::sameName(cls, "ListBox") || zv::win::sameName(cls, "Static") ||
                   zv::win::sameName(cls, WC_TABCONTROLA);
    bool doubleClick =
        mouse.doubleClick && !control && (GetClassLongPtrA(window, -26 /* GCL_STYLE */) & CS_DBLCLKS);
    PostMessageA(window, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
    settle(window);
}

void InputRouter::clickTray(const MouseInput& mouse) {
    HWND window = mouse.hit.window;
    if (!IsWindow(window)) return;
    UINT callback = 0, id = 0;
    for (const auto& icon : zv::notificationIcons())
        if (icon.window == window) {
            callback = icon.callbackMessage;
            id = icon.id;
        }
    if (!callback) return;
    SetCursorPos(mouse.screen.x, mouse.screen.y);
    WPARAM w = id;
    if (mouse.button == MouseInput::Button::Right) {
        PostMessageA(window, callback, w, WM_RBUTTONDOWN);
        PostMessageA(window, callback, w, WM_RBUTTONUP);
    } else if (mouse.doubleClick) {
        PostMessageA(window, callback, w, WM_LBUTTONDBLCLK);
        PostMessageA(window, callback, w, WM_LBUTTONUP);
    } else {
        PostMessageA(window, callback, w, WM_LBUTTONDOWN);
        PostMessageA(window, callback, w, WM_LBUTTONUP);
    }
    settle(window);
}

void InputRouter::scrollList(HWND list, int delta, bool pages) {
    ListState s = listOf(list);
    int count = static_cast<int>(s.items.size());
    int step = pages ? std::max(1, s.rows - 1) * delta : delta;
    int shown = std::clamp(s.top, 0, std::max(0, count - 1));
    int top = std::clamp(shown + step, 0, std::max(0, count - s.rows));
    PostMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    settle(list);
}

}  // namespace zv::tui

// TrackPopupMenu: the menu stays open (a modal loop on the calling thread) until an item is
// chosen or the menu is dismissed.
#include "popup_menus.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include "menus.h"
#include "zv/front_end.h"

namespace zv::win {
namespace {

struct Tracking {
    HMENU menu;
    HWND owner;
    DWORD thread;
    std::optional<UINT> choice;
    bool dismissed = false;
};

std::mutex& mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::vector<std::shared_ptr<Tracking>>& open() {
    static auto* o = new std::vector<std::shared_ptr<Tracking>>;
    return *o;
}

bool finished(const Tracking& t) {
    std::lock_guard lock(mutex());
    return t.choice.has_value() || t.dismissed;
}

}  // namespace

std::vector<OpenPopup> openPopups() {
    std::lock_guard lock(mutex());
    std::vector<OpenPopup> out;
    for (auto& t : open()) out.push_back({t->menu, t->owner});
    return out;
}

bool choosePopupCommand(HWND owner, UINT command) {
    std::shared_ptr<Tracking> target;
    std::vector<std::shared_ptr<Tracking>> candidates;
    {
        std::lock_guard lock(mutex());
        candidates = open();
    }
    // The window relations are looked at without the popup lock (the state lock comes first).
    std::erase_if(candidates, [owner](const std::shared_ptr<Tracking>& t) {
        return owner && t->owner != owner && !IsChild(owner, t->owner) && !IsChild(t->owner, owner);
    });
    {
        std::lock_guard lock(mutex());
        for (auto& t : candidates) {
            auto flags = findMenuCommand(t->menu, command);
            if (!flags || (*flags & (MF_GRAYED | MF_DISABLED))) continue;
            t->choice = command;
            target = t;
            break;
        }
    }
    if (!target) return false;
    PostThreadMessageA(target->thread, WM_NULL, 0, 0);
    return true;
}

bool dismissPopup(HWND owner) {
    std::vector<DWORD> threads;
    {
        std::lock_guard lock(mutex());
        for (auto& t : open()) {
            if (owner && t->owner != owner) continue;
            t->dismissed = true;
            threads.push_back(t->thread);
        }
    }
    for (DWORD thread : threads) PostThreadMessageA(thread, WM_NULL, 0, 0);
    return !threads.empty();
}

}  // namespace zv::win

using namespace zv::win;

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!IsMenu(menu) || !IsWindow(owner)) {
        SetLastError(IsMenu(menu) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!(flags & TPM_NONOTIFY)) SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    auto tracking = std::make_shared<Tracking>(Tracking{menu, owner, GetCurrentThreadId(), std::nullopt, false});
    {
        std::lock_guard lock(mutex());
        open().push_back(tracking);
    }
    zv::frontEnd().popupMenuOpened(menu, POINT{x, y}, owner);
    MSG msg;
    while (!finished(*tracking)) {
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            std::lock_guard lock(mutex());
            tracking->dismissed = true;
            break;
        }
        // The open menu has the keyboard: Escape closes it, other keys go nowhere.
        if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR || msg.message == WM_SYSKEYDOWN) {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                std::lock_guard lock(mutex());
                tracking->dismissed = true;
            }
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    std::optional<UINT> choice;
    {
        std::lock_guard lock(mutex());
        std::erase(open(), tracking);
        choice = tracking->choice;
    }
    zv::frontEnd().popupMenuClosed(menu);
    if (!choice) return 0;
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(*choice);
    PostMessageA(owner, WM_COMMAND, MAKEWPARAM(*choice, 0), 0);
    return TRUE;
}

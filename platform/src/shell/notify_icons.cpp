// Shell_NotifyIconA: the icons of the notification area, kept for the front end.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "win32.h"
#include "zv/front_end.h"
#include "zv/notification_area.h"

namespace zv {
namespace {

std::mutex& mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::vector<NotificationIcon>& icons() {
    static auto* i = new std::vector<NotificationIcon>;
    return *i;
}

std::vector<NotificationIcon>::iterator findIcon(HWND window, UINT id) {
    return std::find_if(icons().begin(), icons().end(),
                        [&](const NotificationIcon& i) { return i.window == window && i.id == id; });
}

void apply(NotificationIcon& icon, const NOTIFYICONDATAA& data) {
    if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
    if (data.uFlags & NIF_TIP) icon.tip.assign(data.szTip, strnlen(data.szTip, sizeof data.szTip - 1));
}

}  // namespace

std::vector<NotificationIcon> notificationIcons() {
    std::vector<NotificationIcon> all;
    {
        std::lock_guard lock(mutex());
        all = icons();
    }
    // IsWindow takes the window layer's lock: never under ours.
    std::vector<HWND> gone;
    for (const auto& i : all)
        if (!IsWindow(i.window)) gone.push_back(i.window);
    if (gone.empty()) return all;
    std::lock_guard lock(mutex());
    std::erase_if(icons(), [&](const NotificationIcon& i) {
        return std::find(gone.begin(), gone.end(), i.window) != gone.end();
    });
    return icons();
}

}  // namespace zv

BOOL WINAPI Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data) {
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool windowExists = IsWindow(data->hWnd);
    {
        std::lock_guard lock(zv::mutex());
        auto it = zv::findIcon(data->hWnd, data->uID);
        switch (message) {
            case NIM_ADD: {
                if (it != zv::icons().end() || !windowExists) return FALSE;
                zv::NotificationIcon icon;
                icon.window = data->hWnd;
                icon.id = data->uID;
                zv::apply(icon, *data);
                zv::icons().push_back(std::move(icon));
                break;
            }
            case NIM_MODIFY:
                if (it == zv::icons().end()) return FALSE;
                zv::apply(*it, *data);
                break;
            case NIM_DELETE:
                if (it == zv::icons().end()) return FALSE;
                zv::icons().erase(it);
                break;
            default:
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
        }
    }
    zv::frontEnd().notificationAreaChanged();
    return TRUE;
}

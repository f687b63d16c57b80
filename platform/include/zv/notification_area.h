// The notification area ("tray") of this process: the icons Shell_NotifyIconA put there. The
// front end shows them with their tool tips and hands the user's clicks back to each icon's
// window as its callback message.
#pragma once

#include <string>
#include <vector>

#include "win32.h"

namespace zv {

struct NotificationIcon {
    HWND window = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;  // 0: the window is not told of clicks
    HICON icon = nullptr;
    std::string tip;
};

// The icons in the order they were added. Icons whose window no longer exists are left out
// (and forgotten), as the system drops them once their program is gone.
std::vector<NotificationIcon> notificationIcons();

}  // namespace zv

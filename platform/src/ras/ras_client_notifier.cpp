#include "ras_client_notifier.h"

#include <thread>

#include "ras_client_session.h"
#include "win32_window.h"
#include "zv/window_poster.h"

namespace zv::ras {

UINT dialEventMessage() {
    UINT message = RegisterWindowMessageA(RASDIALEVENT);
    return message ? message : WM_RASDIALEVENT;
}

void startNotifier(std::unique_ptr<MessageChannel> session, NotifierKind kind, LPVOID notifier) {
    std::shared_ptr<MessageChannel> channel(std::move(session));
    UINT windowMessage = kind == NotifierKind::Window ? dialEventMessage() : 0;
    std::thread([channel, kind, notifier, windowMessage] {
        while (auto message = channel->receive()) {
            if (message->empty()) continue;
            if ((*message)[0] == "closed") break;
            if ((*message)[0] != "event") continue;
            auto state = static_cast<RASCONNSTATE>(numberField(*message, 2));
            auto error = static_cast<DWORD>(numberField(*message, 3));
            if (kind == NotifierKind::Function) {
                reinterpret_cast<RASDIALFUNC>(notifier)(WM_RASDIALEVENT, state, error);
            } else {
                postToWindow(static_cast<HWND>(notifier), windowMessage, static_cast<WPARAM>(state),
                             static_cast<LPARAM>(error));
            }
        }
    }).detach();
}

}  // namespace zv::ras

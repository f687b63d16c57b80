// The mouse pointer of the process: its shape and position. Moving it (SetCursorPos, or a click
// delivered by automation) asks the window under it for its shape with WM_SETCURSOR.
#include <mutex>

#include "window_state.h"
#include "zv/front_end.h"

namespace {

std::mutex& mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
HCURSOR current = nullptr;
POINT position{-1, -1};
int shown = 0;

}  // namespace

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    HCURSOR old;
    {
        std::lock_guard lock(mutex());
        old = current;
        current = cursor;
    }
    if (old != cursor) zv::frontEnd().cursorChanged(cursor);
    return old;
}

HCURSOR WINAPI GetCursor() {
    std::lock_guard lock(mutex());
    return current;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    std::lock_guard lock(mutex());
    if (position.x < 0) {
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        position = POINT{(work.left + work.right) / 2, (work.top + work.bottom) / 2};
    }
    *point = position;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
    {
        std::lock_guard lock(mutex());
        position = POINT{x, y};
    }
    HWND under = WindowFromPoint(POINT{x, y});
    if (under) SendMessageA(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return TRUE;
}

int WINAPI ShowCursor(BOOL show) {
    std::lock_guard lock(mutex());
    shown += show ? 1 : -1;
    return shown;
}

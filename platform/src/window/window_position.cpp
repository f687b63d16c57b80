// Placement and visibility: SetWindowPos, MoveWindow, ShowWindow and the rectangle queries.
#include <algorithm>

#include "focus.h"
#include "non_client.h"
#include "remote_window.h"
#include "window_lifetime.h"
#include "window_state.h"

using namespace zv::win;

namespace {

bool isTopLevel(HWND window) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    return w && !w->parent;
}

void sendSize(HWND window, WPARAM kind) {
    RECT client{};
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return;
        client = clientRectLocked(*w);
    }
    SendMessageA(window, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
}

}  // namespace

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    WINDOWPOS pos{window, insertAfter, x, y, width, height, flags};
    RECT before{};
    bool wasVisible = false;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        before = w->rect;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        if (flags & SWP_NOMOVE) {
            pos.x = before.left;
            pos.y = before.top;
        }
        if (flags & SWP_NOSIZE) {
            pos.cx = before.right - before.left;
            pos.cy = before.bottom - before.top;
        }
    }
    if (!(flags & SWP_NOSENDCHANGING)) SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    RECT after{};
    bool visibleNow = false;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return FALSE;
        if (!(pos.flags & SWP_NOMOVE)) OffsetRect(&w->rect, pos.x - w->rect.left, pos.y - w->rect.top);
        if (!(pos.flags & SWP_NOSIZE)) {
            w->rect.right = w->rect.left + std::max(0, pos.cx);
            w->rect.bottom = w->rect.top + std::max(0, pos.cy);
        }
        if (!(pos.flags & SWP_NOZORDER) && !w->parent) {
            auto& order = topLevelOrderLocked();
            if (pos.hwndInsertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
            if (pos.hwndInsertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
            std::erase(order, window);
            if (pos.hwndInsertAfter == HWND_BOTTOM)
                order.push_back(window);
            else
                order.insert(order.begin(), window);
        }
        if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        if (pos.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
        after = w->rect;
        visibleNow = (w->style & WS_VISIBLE) != 0;
    }
    WINDOWPOS changed = pos;
    if (after.left == before.left && after.top == before.top) changed.flags |= SWP_NOMOVE;
    if (after.right - after.left == before.right - before.left && after.bottom - after.top == before.bottom - before.top)
        changed.flags |= SWP_NOSIZE;
    changed.x = after.left;
    changed.y = after.top;
    changed.cx = after.right - after.left;
    changed.cy = after.bottom - after.top;
    // Activation comes before WM_WINDOWPOSCHANGED, as on Win32.
    if (wasVisible && !visibleNow) releaseFocusAndActivation(window);
    if (!(pos.flags & SWP_NOACTIVATE) && visibleNow && isTopLevel(window) && IsWindowEnabled(window))
        SetActiveWindow(window);
    SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    windowChanged(window);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL WINAPI BringWindowToTop(HWND window) {
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL WINAPI ShowWindow(HWND window, int command) {
    if (window && !isLocalHandle(window)) return remoteShow(window, command) ? TRUE : FALSE;
    bool wasVisible = false, wasMinimized = false, wasMaximized = false, child = false;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasVisible = (w->style & WS_VISIBLE) != 0;
        wasMinimized = w->minimized;
        wasMaximized = w->maximized;
        child = w->parent != nullptr;
    }
    if (command == SW_HIDE) {
        if (!wasVisible) return FALSE;
        SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    bool maximize = command == SW_SHOWMAXIMIZED;
    bool restore = command == SW_SHOWNORMAL || command == SW_RESTORE || command == SW_SHOWDEFAULT;
    bool activate = !child && (command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_RESTORE ||
                               command == SW_SHOWDEFAULT || command == SW_SHOWMAXIMIZED || command == SW_SHOWMINIMIZED);
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return FALSE;
        if (minimize) w->minimized = true;
        if (restore) w->minimized = w->maximized = false;
        if (maximize) {
            w->minimized = false;
            w->maximized = true;
        }
    }
    if (!wasVisible) SendMessageA(window, WM_SHOWWINDOW, TRUE, 0);
    UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | (activate ? 0 : SWP_NOACTIVATE) | (child ? SWP_NOZORDER : 0);
    int x = 0, y = 0, cx = 0, cy = 0;
    if (maximize && !wasMaximized) {
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        x = work.left;
        y = work.top;
        cx = work.right - work.left;
        cy = work.bottom - work.top;
        flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
    }
    SetWindowPos(window, HWND_TOP, x, y, cx, cy, flags);
    if (minimize && !wasMinimized) {
        sendSize(window, SIZE_MINIMIZED);
        if (command == SW_MINIMIZE && GetActiveWindow() == window) SetActiveWindow(nextWindowToActivate(window));
    } else if (restore && (wasMinimized || wasMaximized)) {
        sendSize(window, SIZE_RESTORED);
    } else if (maximize && !wasMaximized) {
        sendSize(window, SIZE_MAXIMIZED);
    }
    windowChanged(window);
    return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND window) {
    if (window && !isLocalHandle(window)) return remoteIsVisible(window) ? TRUE : FALSE;
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    return w && isVisibleLocked(*w) ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND window) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    return w && w->minimized ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND window) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    return w && w->maximized ? TRUE : FALSE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = screenRectLocked(*w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = clientRectLocked(*w);
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w || !point) return FALSE;
    POINT origin = clientOriginLocked(*w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w || !point) return FALSE;
    POINT origin = clientOriginLocked(*w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from) ClientToScreen(from, &a);
    if (to) ClientToScreen(to, &b);
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    RECT insets = nonClientInsetsFor(style, exStyle, (style & WS_CHILD) != 0, menu != FALSE);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

namespace {

HWND deepestAt(HWND window, POINT screen) {
    std::vector<HWND> children;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return nullptr;
        children = w->children;
    }
    for (HWND child : children) {
        StateLock lock(stateMutex());
        auto c = findWindowLocked(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT r = screenRectLocked(*c);
        if (PtInRect(&r, screen)) return deepestAt(child, screen);
    }
    return window;
}

}  // namespace

HWND WINAPI WindowFromPoint(POINT point) {
    std::vector<HWND> order;
    {
        StateLock lock(stateMutex());
        order = topLevelOrderLocked();
    }
    for (HWND top : order) {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(top);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        RECT r = screenRectLocked(*w);
        if (PtInRect(&r, point)) return deepestAt(top, point);
    }
    return nullptr;
}

HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point) {
    POINT screen = point;
    ClientToScreen(parent, &screen);
    std::vector<HWND> children;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(parent);
        if (!w) return nullptr;
        children = w->children;
    }
    for (HWND child : children) {
        StateLock lock(stateMutex());
        auto c = findWindowLocked(child);
        if (!c) continue;
        RECT r = screenRectLocked(*c);
        if (PtInRect(&r, screen)) return child;
    }
    return parent;
}

// Painting: the front end draws the windows from their state; these exist so that code written
// for Win32 runs unchanged.
BOOL WINAPI UpdateWindow(HWND window) { return IsWindow(window); }
BOOL WINAPI InvalidateRect(HWND window, const RECT*, BOOL) {
    if (window) windowChanged(window);
    return TRUE;
}
BOOL WINAPI ValidateRect(HWND, const RECT*) { return TRUE; }
BOOL WINAPI RedrawWindow(HWND window, const RECT*, void*, UINT) {
    if (window) windowChanged(window);
    return TRUE;
}
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (!paint) return nullptr;
    *paint = PAINTSTRUCT{};
    GetClientRect(window, &paint->rcPaint);
    paint->hdc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0xDC));
    return paint->hdc;
}
BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }
HDC WINAPI GetDC(HWND) { return reinterpret_cast<HDC>(static_cast<uintptr_t>(0xDC)); }
int WINAPI ReleaseDC(HWND, HDC) { return 1; }
BOOL WINAPI FlashWindow(HWND window, BOOL) { return GetActiveWindow() == window; }

#include "focus.h"

#include <algorithm>

#include "window_lifetime.h"
#include "window_state.h"
#include "zv/front_end.h"

namespace zv::win {
namespace {

HWND focusWindow = nullptr;
HWND activeWindow = nullptr;

bool focusableLocked(HWND window) {
    auto w = findWindowLocked(window);
    while (w) {
        if (w->style & WS_DISABLED) return false;
        if (!w->parent) return !w->minimized;
        w = findWindowLocked(w->parent);
    }
    return false;
}

}  // namespace

void forgetFocusLocked(const std::vector<HWND>& windows) {
    if (std::find(windows.begin(), windows.end(), focusWindow) != windows.end()) focusWindow = nullptr;
    if (std::find(windows.begin(), windows.end(), activeWindow) != windows.end()) activeWindow = nullptr;
}

HWND nextWindowToActivate(HWND leaving) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(leaving);
    if (w && w->owner) {
        auto owner = findWindowLocked(w->owner);
        if (owner && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED)) return owner->handle;
    }
    for (HWND h : topLevelOrderLocked()) {
        if (h == leaving) continue;
        auto other = findWindowLocked(h);
        if (other && (other->style & WS_VISIBLE) && !(other->style & WS_DISABLED) && !other->destroying) return h;
    }
    return nullptr;
}

void releaseFocusAndActivation(HWND window) {
    bool hadFocus = false, wasActive = false;
    {
        StateLock lock(stateMutex());
        hadFocus = focusWindow && (focusWindow == window || isDescendantLocked(window, focusWindow));
        wasActive = activeWindow == window;
    }
    if (wasActive) {
        HWND next = nextWindowToActivate(window);
        SetActiveWindow(next);
    }
    {
        StateLock lock(stateMutex());
        hadFocus = focusWindow && (focusWindow == window || isDescendantLocked(window, focusWindow));
    }
    if (hadFocus) SetFocus(nullptr);
}

}  // namespace zv::win

using namespace zv::win;

HWND WINAPI GetFocus() {
    StateLock lock(stateMutex());
    return focusWindow;
}

HWND WINAPI GetActiveWindow() {
    StateLock lock(stateMutex());
    return activeWindow;
}

HWND WINAPI GetForegroundWindow() { return GetActiveWindow(); }

HWND WINAPI SetFocus(HWND window) {
    HWND old = nullptr;
    if (window) {
        HWND top = nullptr;
        {
            StateLock lock(stateMutex());
            if (!findWindowLocked(window)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if (!focusableLocked(window)) return nullptr;
            top = topLevelOfLocked(window);
            old = focusWindow;
        }
        if (old == window) return old;
        if (top != GetActiveWindow()) {
            SetActiveWindow(top);
            StateLock lock(stateMutex());
            if (!findWindowLocked(window)) return nullptr;
        }
    }
    {
        StateLock lock(stateMutex());
        old = focusWindow;
        if (old == window) return old;
        focusWindow = window;
    }
    if (old && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window && GetFocus() == window) SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    if (old) windowChanged(old);
    if (window) windowChanged(window);
    return old;
}

HWND WINAPI SetActiveWindow(HWND window) {
    HWND old = nullptr;
    bool oldMinimized = false, newMinimized = false;
    {
        StateLock lock(stateMutex());
        if (window) {
            window = topLevelOfLocked(window);
            auto w = findWindowLocked(window);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if (w->style & WS_DISABLED) return nullptr;
            newMinimized = w->minimized;
            auto& order = topLevelOrderLocked();
            std::erase(order, window);
            order.insert(order.begin(), window);
        }
        old = activeWindow;
        if (old == window) return old;
        if (auto o = findWindowLocked(old)) oldMinimized = o->minimized;
        activeWindow = window;
    }
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, oldMinimized), reinterpret_cast<LPARAM>(window));
    }
    if (window && GetActiveWindow() == window) {
        SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, newMinimized), reinterpret_cast<LPARAM>(old));
    }
    // A window that took no focus in WM_ACTIVATE gets it itself.
    HWND focus = GetFocus();
    if (GetActiveWindow() == window) {
        bool inside = false;
        {
            StateLock lock(stateMutex());
            inside = window && focus && (focus == window || isDescendantLocked(window, focus));
        }
        if (!inside) SetFocus(window && !newMinimized ? window : nullptr);
    }
    zv::frontEnd().activeWindowChanged(window);
    if (old) windowChanged(old);
    if (window) windowChanged(window);
    return old;
}

BOOL WINAPI SetForegroundWindow(HWND window);  // defined with the other programs' windows

BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
    bool wasDisabled = false;
    bool changed = false;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasDisabled = (w->style & WS_DISABLED) != 0;
        changed = wasDisabled == (enable != FALSE);
        if (changed) {
            if (enable)
                w->style &= ~WS_DISABLED;
            else
                w->style |= WS_DISABLED;
        }
    }
    if (changed) {
        if (!enable) {
            HWND focus = GetFocus();
            bool inside = false;
            {
                StateLock lock(stateMutex());
                inside = focus && (focus == window || isDescendantLocked(window, focus));
            }
            if (inside) SetFocus(nullptr);
        }
        SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
        windowChanged(window);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) return FALSE;
    return (w->style & WS_DISABLED) ? FALSE : TRUE;
}

HWND WINAPI SetCapture(HWND window) {
    static HWND capture = nullptr;
    StateLock lock(stateMutex());
    std::swap(capture, window);
    return window;
}
BOOL WINAPI ReleaseCapture() {
    SetCapture(nullptr);
    return TRUE;
}
HWND WINAPI GetCapture() {
    HWND c = SetCapture(nullptr);
    SetCapture(c);
    return c;
}

// DefWindowProcA: what a window does with a message its procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "window_lifetime.h"
#include "window_state.h"

using namespace zv::win;

namespace {

LRESULT setText(HWND window, LPCSTR text) {
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return FALSE;
        w->text = text ? text : "";
    }
    windowChanged(window);
    return TRUE;
}

LRESULT getText(HWND window, WPARAM size, LPSTR buffer) {
    if (!buffer || size == 0) return 0;
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) {
        buffer[0] = 0;
        return 0;
    }
    size_t n = std::min(w->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

// Clamps a resizable top-level window to the tracking sizes its procedure gives.
void applyMinMax(HWND window, WINDOWPOS* pos) {
    if (!pos || (pos->flags & SWP_NOSIZE)) return;
    DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    if (!(style & WS_THICKFRAME) && (style & (WS_POPUP | WS_CHILD))) return;
    MINMAXINFO info{};
    info.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (!(style & WS_THICKFRAME)) return;
    pos->cx = std::clamp<int>(pos->cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    pos->cy = std::clamp<int>(pos->cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SETTEXT: return setText(window, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return getText(window, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_SETCURSOR: {
        HWND parent = nullptr;
        HCURSOR cursor = nullptr;
        {
            StateLock lock(stateMutex());
            auto w = findWindowLocked(window);
            if (!w) return FALSE;
            parent = (w->style & WS_CHILD) ? w->parent : nullptr;
            cursor = w->windowClass->cursor;
        }
        if (parent && SendMessageA(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (LOWORD(lParam) == HTCLIENT && cursor) {
            SetCursor(cursor);
            return TRUE;
        }
        return FALSE;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(window);
        return 0;
    case WM_WINDOWPOSCHANGING: applyMinMax(window, reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos) return 0;
        RECT client{};
        POINT origin{};
        {
            StateLock lock(stateMutex());
            auto w = findWindowLocked(window);
            if (!w) return 0;
            client = clientRectLocked(*w);
            origin = POINT{w->rect.left, w->rect.top};
        }
        if (!(pos->flags & SWP_NOMOVE)) SendMessageA(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
        if (!(pos->flags & SWP_NOSIZE))
            SendMessageA(window, WM_SIZE, IsIconic(window) ? SIZE_MINIMIZED : (IsZoomed(window) ? SIZE_MAXIMIZED : SIZE_RESTORED),
                         MAKELPARAM(client.right, client.bottom));
        return 0;
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(window, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(window, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(window, SW_RESTORE); return 0;
        default: return 0;
        }
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) PostMessageA(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_F1) {
            HELPINFO info{};
            info.cbSize = sizeof info;
            info.iContextType = 1;  // a window
            info.iCtrlId = GetDlgCtrlID(window);
            info.hItemHandle = window;
            GetCursorPos(&info.MousePos);
            SendMessageA(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        }
        return 0;
    case WM_HELP:
    case WM_CONTEXTMENU: {
        HWND parent = nullptr;
        {
            StateLock lock(stateMutex());
            auto w = findWindowLocked(window);
            if (w && (w->style & WS_CHILD)) parent = w->parent;
        }
        if (parent) SendMessageA(parent, message, message == WM_CONTEXTMENU ? wParam : 0, lParam);
        return 0;
    }
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &p);
        SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_SETICON: {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return 0;
        HICON& slot = wParam == ICON_SMALL ? w->smallIcon : w->bigIcon;
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return 0;
        return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? w->smallIcon : w->bigIcon);
    }
    case WM_NCHITTEST: return HTCLIENT;
    case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
    case WM_NCACTIVATE: return TRUE;
    case WM_ERASEBKGND: return 1;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX
                                                              ? COLOR_WINDOW
                                                              : COLOR_BTNFACE));
    default: return 0;
    }
}

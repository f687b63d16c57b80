// The "Button" class: push buttons, default push buttons, check boxes, radio buttons (plain and
// automatic), three-state boxes, push-like check boxes with a bitmap, and group boxes.
#include <algorithm>

#include "controls.h"
#include "window_lifetime.h"

namespace zv::win {
namespace {

std::shared_ptr<ButtonData> data(HWND window, DWORD* style = nullptr) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) return nullptr;
    if (style) *style = w->style;
    if (!w->control) w->control = std::make_shared<ButtonData>();
    return controlDataLocked<ButtonData>(*w);
}

void setCheck(HWND window, UINT check) {
    {
        StateLock lock(stateMutex());
        auto d = data(window);
        if (!d) return;
        d->check = check;
    }
    windowChanged(window);
}

// Unchecks the other automatic radio buttons of the group.
void uncheckGroupSiblings(HWND window) {
    std::vector<HWND> group;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w || !w->parent) return;
        auto parent = findWindowLocked(w->parent);
        if (!parent) return;
        const auto& siblings = parent->children;
        auto it = std::find(siblings.begin(), siblings.end(), window);
        if (it == siblings.end()) return;
        // The group starts at the nearest WS_GROUP at or before the button and ends before the next.
        auto start = it;
        while (start != siblings.begin()) {
            auto s = findWindowLocked(*start);
            if (s && (s->style & WS_GROUP)) break;
            --start;
        }
        for (auto g = start; g != siblings.end(); ++g) {
            auto s = findWindowLocked(*g);
            if (!s) continue;
            if (g != start && (s->style & WS_GROUP)) break;
            if (*g != window && sameName(s->windowClass->name, "Button") && buttonType(s->style) == BS_AUTORADIOBUTTON)
                group.push_back(*g);
        }
    }
    for (HWND h : group) setCheck(h, BST_UNCHECKED);
}

// What a click does: the check state changes for automatic kinds, then the parent hears of it.
void click(HWND window) {
    DWORD style = 0;
    auto d = data(window, &style);
    if (!d || (style & WS_DISABLED)) return;
    UINT check;
    {
        StateLock lock(stateMutex());
        check = d->check;
    }
    switch (buttonType(style)) {
    case BS_AUTOCHECKBOX: setCheck(window, check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: setCheck(window, (check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        setCheck(window, BST_CHECKED);
        uncheckGroupSiblings(window);
        break;
    default: break;
    }
    notifyParent(window, BN_CLICKED);
}

}  // namespace

LRESULT CALLBACK buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD style = 0;
    auto d = data(window, &style);
    if (!d) return 0;
    UINT type = buttonType(style);
    switch (message) {
    case WM_GETDLGCODE:
        switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case BM_GETCHECK: {
        StateLock lock(stateMutex());
        return isCheckable(style) ? d->check : 0;
    }
    case BM_SETCHECK:
        if (isCheckable(style)) setCheck(window, static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE: {
        StateLock lock(stateMutex());
        return (isCheckable(style) ? d->check : 0) | (d->pushed ? BST_PUSHED : 0) | (GetFocus() == window ? BST_FOCUS : 0);
    }
    case BM_SETSTATE: {
        StateLock lock(stateMutex());
        d->pushed = wParam != 0;
        return 0;
    }
    case BM_SETSTYLE: {
        {
            StateLock lock(stateMutex());
            auto w = findWindowLocked(window);
            if (w) w->style = (w->style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
        }
        windowChanged(window);
        return 0;
    }
    case BM_SETIMAGE: {
        HANDLE old;
        {
            StateLock lock(stateMutex());
            old = d->image;
            d->image = reinterpret_cast<HANDLE>(lParam);
            d->imageType = static_cast<UINT>(wParam);
        }
        windowChanged(window);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: {
        StateLock lock(stateMutex());
        return reinterpret_cast<LRESULT>(d->image);
    }
    case BM_CLICK:
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(window, WM_LBUTTONUP, 0, 0);
        return 0;
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX) return 0;
        SetFocus(window);
        {
            StateLock lock(stateMutex());
            d->pushed = true;
        }
        return 0;
    case WM_LBUTTONUP: {
        bool wasPushed;
        {
            StateLock lock(stateMutex());
            wasPushed = d->pushed;
            d->pushed = false;
        }
        if (wasPushed) click(window);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            StateLock lock(stateMutex());
            d->pushed = true;
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE) SendMessageA(window, WM_LBUTTONUP, 0, 0);
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        if (style & BS_NOTIFY) notifyParent(window, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        {
            StateLock lock(stateMutex());
            d->pushed = false;
        }
        if (style & BS_NOTIFY) notifyParent(window, BN_KILLFOCUS);
        return 0;
    case WM_NCHITTEST: return type == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace zv::win

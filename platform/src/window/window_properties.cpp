// Text, styles and other values of a window, and its relations to other windows.
#include <algorithm>
#include <cstring>

#include "remote_window.h"
#include "window_lifetime.h"
#include "window_state.h"

using namespace zv::win;

namespace {

bool readExtra(const Window& w, int offset, size_t size, LONG_PTR& value) {
    if (offset < 0 || static_cast<size_t>(offset) + size > w.extra.size()) return false;
    value = 0;
    if (size == sizeof(LONG)) {
        LONG v;
        std::memcpy(&v, w.extra.data() + offset, size);
        value = v;
    } else {
        std::memcpy(&value, w.extra.data() + offset, size);
    }
    return true;
}

bool writeExtra(Window& w, int offset, size_t size, LONG_PTR value) {
    if (offset < 0 || static_cast<size_t>(offset) + size > w.extra.size()) return false;
    if (size == sizeof(LONG)) {
        LONG v = static_cast<LONG>(value);
        std::memcpy(w.extra.data() + offset, &v, size);
    } else {
        std::memcpy(w.extra.data() + offset, &value, size);
    }
    return true;
}

LONG_PTR getLong(HWND window, int index, size_t size) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (index >= 0 && w->isDialog && index == DWLP_DLGPROC && size == sizeof(LONG_PTR))
        return reinterpret_cast<LONG_PTR>(w->dialogProc);
    switch (index) {
    case GWLP_WNDPROC: return size == sizeof(LONG_PTR) ? reinterpret_cast<LONG_PTR>(w->proc) : 0;
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: break;
    }
    LONG_PTR value = 0;
    if (!readExtra(*w, index, size, value)) SetLastError(ERROR_INVALID_INDEX);
    return value;
}

LONG_PTR setLong(HWND window, int index, LONG_PTR value, size_t size) {
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        STYLESTRUCT change{};
        {
            StateLock lock(stateMutex());
            auto w = findWindowLocked(window);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            change.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
        }
        change.styleNew = static_cast<DWORD>(value);
        SendMessageA(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
        {
            StateLock lock(stateMutex());
            auto w = findWindowLocked(window);
            if (!w) return 0;
            (index == GWL_STYLE ? w->style : w->exStyle) = change.styleNew;
        }
        SendMessageA(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
        windowChanged(window);
        return static_cast<LONG>(change.styleOld);
    }
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    if (index >= 0 && w->isDialog && index == DWLP_DLGPROC && size == sizeof(LONG_PTR)) {
        old = reinterpret_cast<LONG_PTR>(w->dialogProc);
        w->dialogProc = reinterpret_cast<DLGPROC>(value);
        return old;
    }
    switch (index) {
    case GWLP_WNDPROC:
        if (size != sizeof(LONG_PTR) || !value) break;
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_HWNDPARENT:
        if (w->parent) break;
        old = reinterpret_cast<LONG_PTR>(w->owner);
        w->owner = reinterpret_cast<HWND>(value);
        return old;
    case GWLP_ID:
        old = static_cast<LONG_PTR>(w->id);
        w->id = static_cast<UINT_PTR>(value);
        return old;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    default:
        if (readExtra(*w, index, size, old) && writeExtra(*w, index, size, value)) return old;
        break;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

}  // namespace

BOOL WINAPI IsWindow(HWND window) {
    if (window && !isLocalHandle(window)) return remoteIsWindow(window) ? TRUE : FALSE;
    return findWindow(window) ? TRUE : FALSE;
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
    if (window && !isLocalHandle(window)) {
        LRESULT result = 0;
        return remoteSend(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""), result, std::nullopt) &&
               result;
    }
    if (!findWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    if (window && !isLocalHandle(window)) {
        std::string text;
        if (!remoteGetText(window, text)) {
            buffer[0] = 0;
            return 0;
        }
        size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
        return static_cast<int>(n);
    }
    if (!findWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        buffer[0] = 0;
        return 0;
    }
    buffer[0] = 0;
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND window) {
    if (window && !isLocalHandle(window)) {
        std::string text;
        return remoteGetText(window, text) ? static_cast<int>(text.size()) : 0;
    }
    if (!findWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

LONG WINAPI GetWindowLongA(HWND window, int index) { return static_cast<LONG>(getLong(window, index, sizeof(LONG))); }
LONG WINAPI SetWindowLongA(HWND window, int index, LONG value) {
    return static_cast<LONG>(setLong(window, index, value, sizeof(LONG)));
}
LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) { return getLong(window, index, sizeof(LONG_PTR)); }
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    return setLong(window, index, value, sizeof(LONG_PTR));
}

HWND WINAPI GetParent(HWND window) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->style & WS_CHILD) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI SetParent(HWND child, HWND newParent) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(child);
    if (!w || !w->parent || !newParent || !findWindowLocked(newParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND old = w->parent;
    if (auto p = findWindowLocked(old)) std::erase(p->children, child);
    w->parent = newParent;
    findWindowLocked(newParent)->children.push_back(child);
    return old;
}

BOOL WINAPI IsChild(HWND parent, HWND window) {
    StateLock lock(stateMutex());
    return isDescendantLocked(parent, window) ? TRUE : FALSE;
}

HWND WINAPI GetWindow(HWND window, UINT relation) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (relation == GW_OWNER) return w->parent ? nullptr : w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    std::vector<HWND> siblings;
    if (w->parent) {
        auto p = findWindowLocked(w->parent);
        if (p) siblings = p->children;
    } else {
        siblings = topLevelOrderLocked();
    }
    auto it = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back();
    case GW_HWNDNEXT: return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() || it == siblings.end() ? nullptr : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND WINAPI GetAncestor(HWND window, UINT flags) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) return nullptr;
    if (flags == GA_PARENT) return w->parent;
    HWND root = topLevelOfLocked(window);
    if (flags == GA_ROOT) return root;
    auto r = findWindowLocked(root);
    while (r && r->owner) {
        auto o = findWindowLocked(r->owner);
        if (!o) break;
        r = o;
    }
    return r ? r->handle : root;
}

HWND WINAPI GetDesktopWindow() { return nullptr; }

HWND WINAPI GetTopWindow(HWND window) {
    if (!window) {
        StateLock lock(stateMutex());
        auto& order = topLevelOrderLocked();
        return order.empty() ? nullptr : order.front();
    }
    return GetWindow(window, GW_CHILD);
}

BOOL WINAPI EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
    std::vector<HWND> order;
    {
        StateLock lock(stateMutex());
        order = topLevelOrderLocked();
    }
    for (HWND h : order)
        if (IsWindow(h) && !callback(h, lParam)) return FALSE;
    return TRUE;
}

namespace {
bool enumChildren(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    std::vector<HWND> children;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(parent);
        if (!w) return true;
        children = w->children;
    }
    for (HWND c : children) {
        if (!IsWindow(c)) continue;
        if (!callback(c, lParam)) return false;
        if (!enumChildren(c, callback, lParam)) return false;
    }
    return true;
}
}  // namespace

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    return enumChildren(parent, callback, lParam) ? TRUE : FALSE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId) {
    if (window && !isLocalHandle(window)) {
        DWORD thread = remoteThreadId(window);
        if (processId) *processId = thread ? processOfHandle(window) : 0;
        return thread;
    }
    auto w = findWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId) *processId = GetCurrentProcessId();
    return w->threadId;
}

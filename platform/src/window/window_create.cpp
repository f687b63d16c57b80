// CreateWindowExA and DestroyWindow, with the messages Win32 sends on the way.
#include <algorithm>

#include "controls.h"
#include "focus.h"
#include "message_queue.h"
#include "non_client.h"
#include "window_lifetime.h"
#include "window_registry.h"
#include "window_state.h"
#include "zv/front_end.h"

namespace zv::win {
namespace {

// Default places of overlapped windows: a cascade from the top left of the work area.
POINT defaultPosition() {
    static int next = 0;
    int n = next++ % 8;
    return POINT{n * 2 * kCellWidth, n * kCellHeight};
}

void sendParentNotify(const Window& child, UINT event) {
    HWND parent;
    UINT_PTR id;
    {
        StateLock lock(stateMutex());
        if (!child.parent || (child.exStyle & WS_EX_NOPARENTNOTIFY)) return;
        parent = child.parent;
        id = child.id;
    }
    SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(child.handle));
}

void collectPreOrder(HWND window, std::vector<HWND>& out) {
    out.push_back(window);
    std::vector<HWND> children;
    {
        StateLock lock(stateMutex());
        if (auto w = findWindowLocked(window)) children = w->children;
    }
    for (HWND child : children) collectPreOrder(child, out);
}

void notifyDestroyed(HWND window, bool topLevel) {
    frontEnd().windowDestroyed(window);
    if (topLevel) publishTopLevelWindows();
}

}  // namespace

void windowChanged(HWND window) {
    bool topLevel = false;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return;
        topLevel = !w->parent;
    }
    frontEnd().windowChanged(window);
    if (topLevel) publishTopLevelWindows();
}

void removeWindowsOfThread(DWORD threadId) {
    std::vector<HWND> removed;
    bool topLevel = false;
    {
        StateLock lock(stateMutex());
        for (auto& w : allWindowsLocked()) {
            if (w->threadId != threadId) continue;
            removed.push_back(w->handle);
            topLevel = topLevel || !w->parent;
        }
        for (HWND h : removed) eraseWindowLocked(h);
        forgetFocusLocked(removed);
    }
    if (removed.empty()) return;
    for (HWND h : removed) frontEnd().windowDestroyed(h);
    if (topLevel) publishTopLevelWindows();
}

}  // namespace zv::win

using namespace zv::win;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    ensureSystemClasses();
    currentQueue();  // the window's messages go to this thread's queue, which lives as long as the thread
    bool child = (style & WS_CHILD) != 0;
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (parent && !isLocalHandle(parent)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto w = std::make_shared<Window>();
    {
        StateLock lock(stateMutex());
        std::string name = className ? (IS_INTRESOURCE(className) ? "" : className) : "";
        if (IS_INTRESOURCE(className)) {
            ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(className));
            for (auto& existing : allWindowsLocked())
                if (existing->windowClass->atom == atom) name = existing->windowClass->name;
        }
        auto c = findClassLocked(name);
        if (!c) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (parent && !findWindowLocked(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
        w->handle = allocateHandle();
        w->threadId = GetCurrentThreadId();
        w->windowClass = c;
        w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
        w->style = style & ~WS_VISIBLE;
        w->exStyle = exStyle;
        w->proc = c->proc;
        w->instance = instance;
        w->extra.assign(static_cast<size_t>(std::max(0, c->windowExtra)), 0);
        if (child) {
            w->parent = parent;
            w->id = reinterpret_cast<UINT_PTR>(menu);
        } else {
            w->owner = parent ? topLevelOfLocked(parent) : nullptr;
            w->menu = menu;
        }
        if (x == CW_USEDEFAULT) {
            POINT p = child ? POINT{0, 0} : defaultPosition();
            x = p.x;
            y = p.y;
        }
        if (width == CW_USEDEFAULT) {
            width = child ? 0 : 80 * kCellWidth;
            height = child ? 0 : 24 * kCellHeight;
        }
        w->rect = RECT{x, y, x + width, y + height};
        insertWindowLocked(w);
    }
    HWND hwnd = w->handle;
    if (!w->menu && !child) {
        HMENU classMenu = nullptr;
        if (w->windowClass->menuId)
            classMenu = LoadMenuA(w->windowClass->instance, MAKEINTRESOURCEA(w->windowClass->menuId));
        else if (!w->windowClass->menuName.empty())
            classMenu = LoadMenuA(w->windowClass->instance, w->windowClass->menuName.c_str());
        StateLock lock(stateMutex());
        w->menu = classMenu;
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!child && (style & WS_THICKFRAME)) {
        MINMAXINFO info{};
        SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    }
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;  // destroyed while being created
    RECT client;
    {
        StateLock lock(stateMutex());
        w->created = true;
        client = clientRectLocked(*w);
    }
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
    sendParentNotify(*w, WM_CREATE);
    zv::frontEnd().windowCreated(hwnd);
    if (!child) publishTopLevelWindows();
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

BOOL WINAPI DestroyWindow(HWND window) {
    WindowPtr w = findWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    bool topLevel, visible;
    {
        StateLock lock(stateMutex());
        if (w->destroying) return TRUE;
        w->destroying = true;
        topLevel = !w->parent;
        visible = (w->style & WS_VISIBLE) != 0;
    }
    // Owned windows go first.
    if (topLevel) {
        std::vector<HWND> owned;
        {
            StateLock lock(stateMutex());
            for (auto& other : allWindowsLocked())
                if (other->owner == window && !other->parent) owned.push_back(other->handle);
        }
        for (HWND o : owned) DestroyWindow(o);
    }
    if (visible) {
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    releaseFocusAndActivation(window);
    sendParentNotify(*w, WM_DESTROY);
    std::vector<HWND> tree;
    collectPreOrder(window, tree);
    for (HWND h : tree) SendMessageA(h, WM_DESTROY, 0, 0);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SendMessageA(*it, WM_NCDESTROY, 0, 0);
        HMENU menu = nullptr;
        DWORD thread = 0;
        {
            StateLock lock(stateMutex());
            auto dying = findWindowLocked(*it);
            if (!dying) continue;
            if (!dying->parent) menu = dying->menu;
            thread = dying->threadId;
            eraseWindowLocked(*it);
            forgetFocusLocked({*it});
        }
        forgetWindowInQueue(thread, *it);
        if (menu) DestroyMenu(menu);
        notifyDestroyed(*it, *it == window && topLevel);
    }
    return TRUE;
}

// FindWindowA and SetForegroundWindow, over this program's windows and the root's registry.
#include <algorithm>

#include "remote_window.h"
#include "window_lifetime.h"
#include "window_registry.h"
#include "window_state.h"
#include "zv/front_end.h"

using namespace zv::win;

namespace {

bool matches(const std::string& value, LPCSTR wanted) { return !wanted || sameName(value, wanted); }

}  // namespace

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    std::string wantedClass;
    if (className && IS_INTRESOURCE(className)) className = nullptr;  // atoms are this program's only
    {
        StateLock lock(stateMutex());
        for (HWND h : topLevelOrderLocked()) {
            auto w = findWindowLocked(h);
            if (w && !w->destroying && matches(w->windowClass->name, className) && matches(w->text, windowName))
                return h;
        }
    }
    for (const auto& w : otherProgramsWindows())
        if (matches(w.className, className) && matches(w.title, windowName)) return w.handle;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HWND WINAPI FindWindowExA(HWND parent, HWND after, LPCSTR className, LPCSTR windowName) {
    if (!parent) {
        if (!after) return FindWindowA(className, windowName);
    }
    std::vector<HWND> candidates;
    {
        StateLock lock(stateMutex());
        if (parent) {
            auto p = findWindowLocked(parent);
            if (!p) return nullptr;
            candidates = p->children;
        } else {
            candidates = topLevelOrderLocked();
        }
    }
    bool started = after == nullptr;
    for (HWND h : candidates) {
        if (!started) {
            started = h == after;
            continue;
        }
        StateLock lock(stateMutex());
        auto w = findWindowLocked(h);
        if (w && matches(w->windowClass->name, className) && matches(w->text, windowName)) return h;
    }
    return nullptr;
}

BOOL WINAPI SetForegroundWindow(HWND window) {
    if (window && !isLocalHandle(window)) return remoteSetForeground(window) ? TRUE : FALSE;
    if (!IsWindow(window)) return FALSE;
    HWND top = GetAncestor(window, GA_ROOT);
    SetActiveWindow(top);
    zv::frontEnd().activeWindowChanged(top);
    return GetActiveWindow() == top ? TRUE : FALSE;
}

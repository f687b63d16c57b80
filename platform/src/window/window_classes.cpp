// Window classes: RegisterClass(Ex)A, UnregisterClassA, GetClassInfoA, GetClassNameA.
#include <cstring>

#include "remote_window.h"
#include "window_state.h"

using namespace zv::win;

namespace {

std::string classNameOf(LPCSTR name) {
    if (!name) return "";
    if (IS_INTRESOURCE(name)) {
        // An atom: find the class that has it.
        StateLock lock(stateMutex());
        ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        for (auto& w : allWindowsLocked())
            if (w->windowClass->atom == atom) return w->windowClass->name;
        return "#" + std::to_string(atom);
    }
    return name;
}

ATOM registerFrom(const WNDCLASSEXA& wc) {
    if (!wc.lpszClassName || !*wc.lpszClassName || !wc.lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = wc.lpszClassName;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->classExtra = wc.cbClsExtra;
    c->windowExtra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->smallIcon = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName) {
        if (IS_INTRESOURCE(wc.lpszMenuName))
            c->menuId = reinterpret_cast<UINT_PTR>(wc.lpszMenuName);
        else
            c->menuName = wc.lpszMenuName;
    }
    StateLock lock(stateMutex());
    ATOM atom = registerClassLocked(c);
    if (!atom) SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return atom;
}

}  // namespace

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return registerFrom(ex);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return registerFrom(*wc);
}

BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE) {
    StateLock lock(stateMutex());
    if (!unregisterClassLocked(classNameOf(name))) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR name, LPWNDCLASSA out) {
    StateLock lock(stateMutex());
    auto c = findClassLocked(classNameOf(name));
    if (!c || !out) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *out = WNDCLASSA{};
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->classExtra;
    out->cbWndExtra = c->windowExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszClassName = name;
    return TRUE;
}

int WINAPI GetClassNameA(HWND window, LPSTR buffer, int size) {
    std::string name;
    if (window && !isLocalHandle(window)) {
        if (!remoteClassName(window, name)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    } else {
        auto w = findWindow(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        name = w->windowClass->name;
    }
    if (!buffer || size <= 0) return 0;
    size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND window, int index) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(w->windowClass->icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(w->windowClass->smallIcon);
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    HICON* slot = index == GCLP_HICON ? &w->windowClass->icon : index == GCLP_HICONSM ? &w->windowClass->smallIcon : nullptr;
    if (!slot) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    auto old = reinterpret_cast<ULONG_PTR>(*slot);
    *slot = reinterpret_cast<HICON>(value);
    return old;
}

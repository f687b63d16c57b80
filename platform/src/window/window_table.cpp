// The table of the process's windows and classes, and geometry helpers over it.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "non_client.h"
#include "window_state.h"

namespace zv::win {
namespace {

struct Tables {
    std::unordered_map<HWND, WindowPtr> windows;
    std::vector<HWND> topLevel;
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
};

Tables& tables() {
    static Tables* t = new Tables;  // outlives every thread's exit handling
    return *t;
}

}  // namespace

std::recursive_mutex& stateMutex() {
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A handle holds the process id in its upper 32 bits, so that handles are unique across the
// programs of a root and the owner of a handle is known without asking anyone.
HWND allocateHandle() {
    static std::atomic<uint32_t> serial{0x100};
    uint64_t value = (static_cast<uint64_t>(::getpid()) << 32) | serial.fetch_add(2);
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

DWORD processOfHandle(HWND window) {
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(window) >> 32);
}

bool isLocalHandle(HWND window) { return window && processOfHandle(window) == static_cast<DWORD>(::getpid()); }

WindowPtr findWindowLocked(HWND window) {
    if (!window) return nullptr;
    auto& w = tables().windows;
    auto it = w.find(window);
    return it == w.end() ? nullptr : it->second;
}

WindowPtr findWindow(HWND window) {
    StateLock lock(stateMutex());
    return findWindowLocked(window);
}

void insertWindowLocked(const WindowPtr& window) {
    tables().windows[window->handle] = window;
    if (window->parent) {
        if (auto parent = findWindowLocked(window->parent)) parent->children.push_back(window->handle);
    } else {
        auto& order = tables().topLevel;
        order.insert(order.begin(), window->handle);
    }
}

void eraseWindowLocked(HWND handle) {
    auto window = findWindowLocked(handle);
    if (!window) return;
    if (window->parent) {
        if (auto parent = findWindowLocked(window->parent)) std::erase(parent->children, handle);
    } else {
        std::erase(tables().topLevel, handle);
    }
    tables().windows.erase(handle);
}

std::vector<HWND>& topLevelOrderLocked() { return tables().topLevel; }

std::vector<WindowPtr> allWindowsLocked() {
    std::vector<WindowPtr> out;
    for (auto& [handle, window] : tables().windows) out.push_back(window);
    return out;
}

std::shared_ptr<WindowClass> findClassLocked(const std::string& name) {
    for (auto& c : tables().classes)
        if (sameName(c->name, name)) return c;
    return nullptr;
}

ATOM registerClassLocked(const std::shared_ptr<WindowClass>& windowClass) {
    if (findClassLocked(windowClass->name)) return 0;
    windowClass->atom = tables().nextAtom++;
    tables().classes.push_back(windowClass);
    return windowClass->atom;
}

bool unregisterClassLocked(const std::string& name) {
    auto& classes = tables().classes;
    auto it = std::find_if(classes.begin(), classes.end(), [&](auto& c) { return sameName(c->name, name); });
    if (it == classes.end() || (*it)->system) return false;
    for (auto& [handle, window] : tables().windows)
        if (window->windowClass == *it) return false;  // still in use
    classes.erase(it);
    return true;
}

POINT clientOriginLocked(const Window& window) {
    RECT screen = screenRectLocked(window);
    RECT frame = nonClientInsets(window);
    return POINT{screen.left + frame.left, screen.top + frame.top};
}

RECT screenRectLocked(const Window& window) {
    RECT r = window.rect;
    if (window.parent) {
        if (auto parent = findWindowLocked(window.parent)) {
            POINT origin = clientOriginLocked(*parent);
            OffsetRect(&r, origin.x, origin.y);
        }
    }
    return r;
}

RECT clientRectLocked(const Window& window) {
    RECT frame = nonClientInsets(window);
    LONG width = std::max<LONG>(0, window.rect.right - window.rect.left - frame.left - frame.right);
    LONG height = std::max<LONG>(0, window.rect.bottom - window.rect.top - frame.top - frame.bottom);
    return RECT{0, 0, width, height};
}

bool isVisibleLocked(const Window& window) {
    const Window* w = &window;
    while (w) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->parent) return true;
        auto parent = findWindowLocked(w->parent);
        w = parent.get();
    }
    return false;
}

bool isEnabledLocked(const Window& window) { return !(window.style & WS_DISABLED); }

bool isDescendantLocked(HWND ancestor, HWND window) {
    auto w = findWindowLocked(window);
    while (w && w->parent) {
        if (w->parent == ancestor) return true;
        w = findWindowLocked(w->parent);
    }
    return false;
}

HWND topLevelOfLocked(HWND window) {
    auto w = findWindowLocked(window);
    while (w && w->parent) {
        auto parent = findWindowLocked(w->parent);
        if (!parent) break;
        w = parent;
    }
    return w ? w->handle : nullptr;
}

}  // namespace zv::win

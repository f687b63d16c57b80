#include "zv/window_poster.h"

#include <mutex>

#include "win32_window.h"

namespace zv {
namespace {

std::mutex& posterMutex() {
    static std::mutex m;
    return m;
}
WindowPoster& installedPoster() {
    static WindowPoster poster;
    return poster;
}

}  // namespace

void setWindowPoster(WindowPoster poster) {
    std::lock_guard lock(posterMutex());
    installedPoster() = std::move(poster);
}

bool postToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowPoster poster;
    {
        std::lock_guard lock(posterMutex());
        poster = installedPoster();
    }
    if (poster) return poster(window, message, wParam, lParam);
    return PostMessageA(window, message, wParam, lParam) != FALSE;
}

}  // namespace zv

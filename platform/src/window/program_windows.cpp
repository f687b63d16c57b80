#include "zv/program_windows.h"

#include <unistd.h>

#include "window_registry.h"
#include "window_state.h"

namespace zv {

bool closeProgramWindows(pid_t pid) {
    std::vector<HWND> targets;
    if (pid == ::getpid()) {
        win::StateLock lock(win::stateMutex());
        for (HWND h : win::topLevelOrderLocked()) {
            auto w = win::findWindowLocked(h);
            if (w && !w->isMessageBox && !w->destroying) targets.push_back(h);
        }
    } else {
        for (const auto& w : win::otherProgramsWindows())
            if (w.pid == static_cast<DWORD>(pid) && !win::sameName(w.className, "#32770")) targets.push_back(w.handle);
    }
    bool posted = false;
    for (HWND h : targets) posted = PostMessageA(h, WM_CLOSE, 0, 0) || posted;
    return posted;
}

}  // namespace zv

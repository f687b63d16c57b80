// The root's window registry: every program's top-level windows (class, title, visibility) in
// run/windows/<pid>, beside the program's socket run/windows/<pid>.sock. run/ belongs to the
// root's owner (mode 0700) and the socket serves only peers of the same user.
#pragma once

#include <string>
#include <vector>

#include "win32.h"

namespace zv::win {

struct RegisteredWindow {
    HWND handle = nullptr;
    DWORD pid = 0;
    std::string className;
    std::string title;
    bool visible = false;
};

// Rewrites this process's entry from its current top-level windows (starts the socket server
// on first use). Call without the state lock.
void publishTopLevelWindows();
// Top-level windows of the other live programs of the root (entries of dead ones are skipped
// and removed).
std::vector<RegisteredWindow> otherProgramsWindows();
// The socket of a live program of the root, or "" when the program is gone.
std::string socketOfProcess(DWORD pid);

// The request handlers of the window layer and of automation (registered with the server).
void registerWindowRequests();
void registerAutomationRequests();

}  // namespace zv::win

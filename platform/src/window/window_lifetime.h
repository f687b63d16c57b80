// Creating and destroying windows, and telling the front end and the window registry about
// changes.
#pragma once

#include <string>

#include "win32.h"

namespace zv::win {

// Removes every window of a thread that ended, without sending messages.
void removeWindowsOfThread(DWORD threadId);

// The window's look or state changed: the front end redraws it, and a top-level window's entry
// in the root's window registry is brought up to date. Call without the state lock.
void windowChanged(HWND window);

}  // namespace zv::win

// Keyboard focus and activation. Both are kept per process: one active top-level window and one
// focus window, whichever thread owns them (their messages are sent to the owning thread).
#pragma once

#include <vector>

#include "win32.h"

namespace zv::win {

// Drops the focus and active window if they are among `windows` (no messages; under the lock).
void forgetFocusLocked(const std::vector<HWND>& windows);
// Before a window is hidden or destroyed: the focus leaves it (WM_KILLFOCUS) and, when it is
// the active window, another window of the process is activated.
void releaseFocusAndActivation(HWND window);
// The window to activate after `leaving` goes: its owner, else the top visible enabled window.
HWND nextWindowToActivate(HWND leaving);

}  // namespace zv::win

// The top-level windows of a program of the root, for closing it as a session end would.
#pragma once

#include <sys/types.h>

namespace zv {

// Posts WM_CLOSE to every top-level window of the program (a message box is left alone: its
// owner's close comes after it). False when the program has no window the root knows of.
bool closeProgramWindows(pid_t pid);

}  // namespace zv

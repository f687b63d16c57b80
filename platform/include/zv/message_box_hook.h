// Lets a test answer MessageBoxA instead of a person: while a handler is installed, MessageBoxA
// calls it and returns its answer (IDOK, IDYES, ...) without showing anything.
#pragma once

#include <functional>
#include <string>

#include "win32_types.h"

namespace zv {

using MessageBoxHandler =
    std::function<int(void* owner, const std::string& text, const std::string& caption, UINT type)>;

// An empty handler restores the real message box.
void setMessageBoxHandler(MessageBoxHandler handler);
// The installed handler, if any (used by MessageBoxA).
MessageBoxHandler messageBoxHandler();

}  // namespace zv

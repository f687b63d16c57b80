// Lets tests watch every message delivered to a window procedure of this process, in order:
// sent messages when the procedure is called, posted ones when DispatchMessageA delivers them.
// The tracer runs on the thread that owns the window, before the procedure.
#pragma once

#include <functional>

#include "win32.h"

namespace zv {

struct TracedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
};

using MessageTracer = std::function<void(const TracedMessage&)>;

// An empty tracer stops tracing.
void setMessageTracer(MessageTracer tracer);

}  // namespace zv

// MessageBoxA: a test's handler answers first; otherwise the box is a modal dialog.
#include <string>

#include "win32.h"
#include "zv/debug_trace.h"
#include "zv/message_box_hook.h"

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string body = text ? text : "";
    std::string title = caption ? caption : "Error";
    if (auto handler = zv::messageBoxHandler()) return handler(owner, body, title, type);
    zv::debugTrace("MessageBoxA: no front end can show \"" + title + "\": " + body);
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
}

// Windows of other programs of the root: messages and requests carried over the owner's
// socket (see window_registry.h). Every function fails (false) when the program is gone.
#pragma once

#include <optional>
#include <string>

#include "win32.h"

namespace zv::win {

bool remoteSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                std::optional<uint64_t> timeoutMs);
bool remotePost(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool remoteShow(HWND window, int command);
bool remoteSetForeground(HWND window);
bool remoteIsWindow(HWND window);
bool remoteGetText(HWND window, std::string& text);
bool remoteClassName(HWND window, std::string& name);
bool remoteIsVisible(HWND window);
DWORD remoteThreadId(HWND window);

}  // namespace zv::win

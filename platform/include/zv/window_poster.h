// How the layer's background services (socket notices, dial-up progress) post window messages.
// Programs get PostMessageA; tests may install a recorder to see exactly what was posted, in
// order, without a window.
#pragma once

#include <functional>

#include "win32_types.h"

struct HWND__;
typedef HWND__* HWND;

namespace zv {

using WindowPoster = std::function<bool(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

// Installs a poster (tests); an empty function restores PostMessageA.
void setWindowPoster(WindowPoster poster);
// Posts through the installed poster; false when the message could not be posted.
bool postToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zv

#include "non_client.h"

#include "window_state.h"

namespace zv::win {

RECT nonClientInsetsFor(DWORD style, DWORD exStyle, bool child, bool hasMenu) {
    RECT r{0, 0, 0, 0};
    int fx = 0, fy = 0;
    if (style & WS_THICKFRAME) {
        fx = GetSystemMetrics(SM_CXFRAME);
        fy = GetSystemMetrics(SM_CYFRAME);
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        fx = GetSystemMetrics(SM_CXFIXEDFRAME);
        fy = GetSystemMetrics(SM_CYFIXEDFRAME);
    } else if ((style & WS_BORDER) && !child) {
        fx = GetSystemMetrics(SM_CXBORDER);
        fy = GetSystemMetrics(SM_CYBORDER);
    }
    r.left = r.right = fx;
    r.top = r.bottom = fy;
    if ((style & WS_CAPTION) == WS_CAPTION) r.top += GetSystemMetrics(SM_CYCAPTION);
    if (hasMenu && !child) r.top += GetSystemMetrics(SM_CYMENU);
    return r;
}

RECT nonClientInsets(const Window& window) {
    return nonClientInsetsFor(window.style, window.exStyle, (window.style & WS_CHILD) != 0, window.menu != nullptr);
}

}  // namespace zv::win

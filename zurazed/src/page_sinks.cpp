#include "page_sinks.h"

namespace zz {

void ProgressBarSink::setPos(int position) { SendMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0); }

int ProgressBarSink::pos() const { return static_cast<int>(SendMessageA(bar_, PBM_GETPOS, 0, 0)); }

void StatusTextSink::showStatus(int, const std::string& text) {
    SendMessageA(text_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void nudgePointer() {
    POINT point{};
    if (GetCursorPos(&point)) SetCursorPos(point.x + 1, point.y);
}

}  // namespace zz

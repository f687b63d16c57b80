// The progress bar ("msctls_progress32"): range, position, step and colours.
#include <algorithm>

#include "controls.h"
#include "window_lifetime.h"

namespace zv::win {

LRESULT CALLBACK progressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    bool own = (message >= PBM_SETRANGE && message <= PBM_SETBARCOLOR) || message == PBM_SETBKCOLOR;
    if (!own) return DefWindowProcA(window, message, wParam, lParam);
    std::shared_ptr<ProgressData> d;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return 0;
        if (!w->control) w->control = std::make_shared<ProgressData>();
        d = controlDataLocked<ProgressData>(*w);
    }
    LRESULT result = 0;
    {
        StateLock lock(stateMutex());
        auto clampPosition = [&](int p) { return std::clamp(p, d->low, std::max(d->low, d->high)); };
        switch (message) {
        case PBM_SETRANGE:
        case PBM_SETRANGE32:
            result = MAKELRESULT(d->low, d->high);
            if (message == PBM_SETRANGE) {
                d->low = LOWORD(lParam);
                d->high = HIWORD(lParam);
            } else {
                d->low = static_cast<int>(wParam);
                d->high = static_cast<int>(lParam);
            }
            d->position = clampPosition(d->position);
            break;
        case PBM_GETRANGE:
            if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{d->low, d->high};
            return wParam ? d->low : d->high;
        case PBM_SETPOS:
            result = d->position;
            d->position = clampPosition(static_cast<int>(wParam));
            break;
        case PBM_DELTAPOS:
            result = d->position;
            d->position = clampPosition(d->position + static_cast<int>(wParam));
            break;
        case PBM_SETSTEP:
            result = d->step;
            d->step = static_cast<int>(wParam);
            break;
        case PBM_STEPIT:
            result = d->position;
            d->position += d->step;
            if (d->position > d->high) d->position = d->low + (d->position - d->high);  // wraps around
            d->position = clampPosition(d->position);
            break;
        case PBM_GETPOS: return d->position;
        case PBM_SETBARCOLOR:
            result = d->barColour;
            d->barColour = static_cast<COLORREF>(lParam);
            break;
        case PBM_SETBKCOLOR:
            result = d->backColour;
            d->backColour = static_cast<COLORREF>(lParam);
            break;
        default: return 0;
        }
    }
    windowChanged(window);
    return result;
}

}  // namespace zv::win

// The "Static" class: text, icons and bitmaps (STM_SETIMAGE), frames and sunken boxes.
#include "controls.h"
#include "window_lifetime.h"

namespace zv::win {
namespace {

std::shared_ptr<StaticData> data(HWND window, DWORD* style = nullptr, HINSTANCE* instance = nullptr) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) return nullptr;
    if (style) *style = w->style;
    if (instance) *instance = w->instance;
    if (!w->control) w->control = std::make_shared<StaticData>();
    return controlDataLocked<StaticData>(*w);
}

HANDLE setImage(HWND window, const std::shared_ptr<StaticData>& d, UINT type, HANDLE image) {
    HANDLE old;
    {
        StateLock lock(stateMutex());
        old = d->image;
        d->image = image;
        d->imageType = type;
    }
    windowChanged(window);
    return old;
}

}  // namespace

LRESULT CALLBACK staticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD style = 0;
    HINSTANCE instance = nullptr;
    auto d = data(window, &style, &instance);
    if (!d) return 0;
    DWORD kind = style & SS_TYPEMASK;
    switch (message) {
    case WM_CREATE: {
        // An icon or bitmap static names its picture in its text.
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if ((kind == SS_ICON || kind == SS_BITMAP) && cs && cs->lpszName && (IS_INTRESOURCE(cs->lpszName) || *cs->lpszName)) {
            UINT type = kind == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
            HANDLE image = LoadImageA(instance, cs->lpszName, type, 0, 0, kind == SS_ICON ? LR_SHARED : 0);
            if (image) setImage(window, d, type, image);
        }
        return 0;
    }
    case STM_SETIMAGE: return reinterpret_cast<LRESULT>(setImage(window, d, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam)));
    case STM_SETICON: return reinterpret_cast<LRESULT>(setImage(window, d, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETIMAGE:
    case STM_GETICON: {
        StateLock lock(stateMutex());
        return reinterpret_cast<LRESULT>(d->image);
    }
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONUP:
        if (style & SS_NOTIFY) notifyParent(window, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY) notifyParent(window, STN_DBLCLK);
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace zv::win

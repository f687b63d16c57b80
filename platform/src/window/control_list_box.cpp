// The "ListBox" class: a single-selection list with a top index (the event list of the monitor).
#include <algorithm>
#include <cstring>

#include "controls.h"
#include "list_items.h"
#include "window_lifetime.h"

namespace zv::win {
namespace {

// As on Windows, a new selection is scrolled into view (one entry per 16-pixel row).
void scrollIntoViewLocked(HWND window, ListData& d) {
    auto w = findWindowLocked(window);
    if (!w || d.selection < 0) return;
    int rows = std::max(1, static_cast<int>(w->rect.bottom - w->rect.top) / 16);
    if (d.selection < d.top) d.top = d.selection;
    if (d.selection >= d.top + rows) d.top = d.selection - rows + 1;
}

void userSelect(HWND window, const std::shared_ptr<ListData>& d, int index, DWORD style) {
    {
        StateLock lock(stateMutex());
        if (index < 0 || static_cast<size_t>(index) >= d->items.size() || index == d->selection) return;
        d->selection = index;
        scrollIntoViewLocked(window, *d);
    }
    windowChanged(window);
    if (style & LBS_NOTIFY) notifyParent(window, LBN_SELCHANGE);
}

}  // namespace

LRESULT CALLBACK listBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD style = 0;
    auto d = listDataOf(window, &style);
    if (!d) return 0;
    LRESULT result = 0;
    bool changed = false;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        StateLock lock(stateMutex());
        result = message == LB_ADDSTRING ? addItem(*d, text, (style & LBS_SORT) != 0)
                                         : insertItem(*d, static_cast<int>(static_cast<INT_PTR>(wParam)), text);
        changed = true;
        break;
    }
    case LB_DELETESTRING: {
        StateLock lock(stateMutex());
        if (!deleteItem(*d, static_cast<int>(wParam))) return LB_ERR;
        d->top = std::min(d->top, std::max(0, static_cast<int>(d->items.size()) - 1));
        result = static_cast<LRESULT>(d->items.size());
        changed = true;
        break;
    }
    case LB_RESETCONTENT: {
        StateLock lock(stateMutex());
        d->items.clear();
        d->data.clear();
        d->selection = -1;
        d->top = 0;
        changed = true;
        break;
    }
    case LB_GETCOUNT: {
        StateLock lock(stateMutex());
        return static_cast<LRESULT>(d->items.size());
    }
    case LB_GETCURSEL: {
        StateLock lock(stateMutex());
        return d->selection;
    }
    case LB_SETCURSEL: {
        StateLock lock(stateMutex());
        auto index = static_cast<INT_PTR>(wParam);
        if (index < 0 || static_cast<size_t>(index) >= d->items.size()) {
            d->selection = -1;
            result = LB_ERR;
        } else {
            d->selection = static_cast<int>(index);
            scrollIntoViewLocked(window, *d);
            result = index;
        }
        changed = true;
        break;
    }
    case LB_GETSEL: {
        StateLock lock(stateMutex());
        if (wParam >= d->items.size()) return LB_ERR;
        return d->selection == static_cast<int>(wParam) ? 1 : 0;
    }
    case LB_SETSEL: {
        StateLock lock(stateMutex());
        d->selection = wParam ? static_cast<int>(lParam) : -1;
        changed = true;
        break;
    }
    case LB_GETTEXT: {
        StateLock lock(stateMutex());
        if (wParam >= d->items.size()) return LB_ERR;
        const std::string& text = d->items[wParam];
        if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case LB_GETTEXTLEN: {
        StateLock lock(stateMutex());
        return wParam < d->items.size() ? static_cast<LRESULT>(d->items[wParam].size()) : LB_ERR;
    }
    case LB_SETTOPINDEX: {
        StateLock lock(stateMutex());
        if (wParam >= d->items.size() && !(wParam == 0 && d->items.empty())) return LB_ERR;
        d->top = static_cast<int>(wParam);
        changed = true;
        break;
    }
    case LB_GETTOPINDEX: {
        StateLock lock(stateMutex());
        return d->top;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
        StateLock lock(stateMutex());
        int found = findItem(*d, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam ? reinterpret_cast<LPCSTR>(lParam) : "",
                             message == LB_FINDSTRINGEXACT);
        if (message == LB_SELECTSTRING && found >= 0) {
            d->selection = found;
            changed = true;
        }
        result = found;
        break;
    }
    case LB_SETITEMDATA: {
        StateLock lock(stateMutex());
        if (wParam >= d->data.size()) return LB_ERR;
        d->data[wParam] = lParam;
        return TRUE;
    }
    case LB_GETITEMDATA: {
        StateLock lock(stateMutex());
        return wParam < d->data.size() ? d->data[wParam] : LB_ERR;
    }
    case LB_SETITEMHEIGHT: return LB_OKAY;
    case LB_GETITEMHEIGHT: return 16;
    case WM_KEYDOWN: {
        int selection, count;
        {
            StateLock lock(stateMutex());
            selection = d->selection;
            count = static_cast<int>(d->items.size());
        }
        if (wParam == VK_DOWN) userSelect(window, d, std::min(count - 1, selection + 1), style);
        if (wParam == VK_UP) userSelect(window, d, std::max(0, selection - 1), style);
        return 0;
    }
    case WM_LBUTTONDOWN: SetFocus(window); return 0;
    case WM_SETFOCUS:
        if (style & LBS_NOTIFY) notifyParent(window, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (style & LBS_NOTIFY) notifyParent(window, LBN_KILLFOCUS);
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
    if (changed) windowChanged(window);
    return result;
}

}  // namespace zv::win

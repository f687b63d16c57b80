// The tab control ("SysTabControl32"): a strip of tabs; the program shows the page that goes
// with the selected tab when it hears TCN_SELCHANGE.
#include <algorithm>
#include <cstring>

#include "controls.h"
#include "non_client.h"
#include "window_lifetime.h"

namespace zv::win {
namespace {

std::shared_ptr<TabData> data(HWND window) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) return nullptr;
    if (!w->control) w->control = std::make_shared<TabData>();
    return controlDataLocked<TabData>(*w);
}

LRESULT notify(HWND window, UINT code) {
    HWND parent = nullptr;
    UINT_PTR id = 0;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return 0;
        parent = w->parent;
        id = w->id;
    }
    NMHDR header{window, id, code};
    return parent ? SendMessageA(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header)) : 0;
}

// The display area inside the control: below the row of tabs, within the frame.
void adjust(RECT& r, bool larger) {
    int dx = kCellWidth, top = 2 * kCellHeight, bottom = kCellHeight;
    if (larger) {
        r.left -= dx;
        r.right += dx;
        r.top -= top;
        r.bottom += bottom;
    } else {
        r.left += dx;
        r.right -= dx;
        r.top += top;
        r.bottom -= bottom;
    }
}

}  // namespace

bool selectTabByUser(HWND window, int index) {
    auto d = data(window);
    if (!d) return false;
    {
        StateLock lock(stateMutex());
        if (index < 0 || static_cast<size_t>(index) >= d->items.size()) return false;
        if (index == d->selection) return true;
    }
    if (notify(window, TCN_SELCHANGING)) return false;  // the program refused to leave the page
    {
        StateLock lock(stateMutex());
        d->selection = d->focus = index;
    }
    windowChanged(window);
    notify(window, TCN_SELCHANGE);
    return true;
}

LRESULT CALLBACK tabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto d = data(window);
    if (!d) return 0;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case TCM_INSERTITEMA: {
        auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (!item) return -1;
        LRESULT at;
        {
            StateLock lock(stateMutex());
            TabData::Item entry;
            if ((item->mask & TCIF_TEXT) && item->pszText) entry.text = item->pszText;
            if (item->mask & TCIF_PARAM) entry.param = item->lParam;
            if (item->mask & TCIF_IMAGE) entry.image = item->iImage;
            size_t index = std::min(static_cast<size_t>(wParam), d->items.size());
            d->items.insert(d->items.begin() + static_cast<long>(index), entry);
            if (d->selection < 0) d->selection = 0;
            else if (static_cast<size_t>(d->selection) >= index) ++d->selection;
            at = static_cast<LRESULT>(index);
        }
        windowChanged(window);
        return at;
    }
    case TCM_SETITEMA:
    case TCM_GETITEMA: {
        auto* item = reinterpret_cast<TCITEMA*>(lParam);
        StateLock lock(stateMutex());
        if (!item || wParam >= d->items.size()) return FALSE;
        auto& entry = d->items[wParam];
        if (message == TCM_SETITEMA) {
            if ((item->mask & TCIF_TEXT) && item->pszText) entry.text = item->pszText;
            if (item->mask & TCIF_PARAM) entry.param = item->lParam;
            if (item->mask & TCIF_IMAGE) entry.image = item->iImage;
        } else {
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                size_t n = std::min(entry.text.size(), static_cast<size_t>(item->cchTextMax - 1));
                std::memcpy(item->pszText, entry.text.data(), n);
                item->pszText[n] = 0;
            }
            if (item->mask & TCIF_PARAM) item->lParam = entry.param;
            if (item->mask & TCIF_IMAGE) item->iImage = entry.image;
        }
        return TRUE;
    }
    case TCM_DELETEITEM: {
        {
            StateLock lock(stateMutex());
            if (wParam >= d->items.size()) return FALSE;
            d->items.erase(d->items.begin() + static_cast<long>(wParam));
            if (d->selection == static_cast<int>(wParam)) d->selection = -1;
            else if (d->selection > static_cast<int>(wParam)) --d->selection;
        }
        windowChanged(window);
        return TRUE;
    }
    case TCM_DELETEALLITEMS: {
        {
            StateLock lock(stateMutex());
            d->items.clear();
            d->selection = d->focus = -1;
        }
        windowChanged(window);
        return TRUE;
    }
    case TCM_GETITEMCOUNT: {
        StateLock lock(stateMutex());
        return static_cast<LRESULT>(d->items.size());
    }
    case TCM_GETCURSEL: {
        StateLock lock(stateMutex());
        return d->selection;
    }
    case TCM_GETCURFOCUS: {
        StateLock lock(stateMutex());
        return d->focus >= 0 ? d->focus : d->selection;
    }
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        LRESULT previous;
        {
            StateLock lock(stateMutex());
            if (wParam >= d->items.size()) return -1;
            previous = d->selection;
            d->selection = d->focus = static_cast<int>(wParam);
        }
        windowChanged(window);
        return message == TCM_SETCURSEL ? previous : 0;
    }
    case TCM_ADJUSTRECT:
        if (lParam) adjust(*reinterpret_cast<RECT*>(lParam), wParam != 0);
        return 0;
    case TCM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        StateLock lock(stateMutex());
        if (!r || wParam >= d->items.size()) return FALSE;
        int x = 0;
        for (size_t i = 0; i < wParam; ++i) x += static_cast<int>(d->items[i].text.size() + 2) * kCellWidth;
        *r = RECT{x, 0, x + static_cast<int>(d->items[wParam].text.size() + 2) * kCellWidth, kCellHeight};
        return TRUE;
    }
    case WM_KEYDOWN: {
        int selection, count;
        {
            StateLock lock(stateMutex());
            selection = d->selection;
            count = static_cast<int>(d->items.size());
        }
        if (wParam == VK_RIGHT && selection + 1 < count) selectTabByUser(window, selection + 1);
        if (wParam == VK_LEFT && selection > 0) selectTabByUser(window, selection - 1);
        return 0;
    }
    case WM_LBUTTONDOWN: SetFocus(window); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace zv::win

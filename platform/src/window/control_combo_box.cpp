// The "ComboBox" class as the programs use it: a drop-down list (CBS_DROPDOWNLIST) whose text is
// the selected item; simple and drop-down combo boxes keep a text of their own.
#include <algorithm>
#include <cstring>

#include "controls.h"
#include "list_items.h"
#include "window_lifetime.h"

namespace zv::win {
namespace {

// The text shows the selected item.
void syncText(HWND window) {
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return;
        auto d = controlDataLocked<ListData>(*w);
        w->text = d->selection >= 0 ? d->items[static_cast<size_t>(d->selection)] : "";
    }
    windowChanged(window);
}

LRESULT copyItem(const ListData& d, WPARAM index, LPARAM buffer) {
    if (index >= d.items.size()) return CB_ERR;
    const std::string& text = d.items[index];
    if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

// A selection made by the user (keys): the item is selected, then the parent hears of it.
void userSelect(HWND window, int index) {
    auto d = listDataOf(window);
    {
        StateLock lock(stateMutex());
        if (index < 0 || static_cast<size_t>(index) >= d->items.size() || index == d->selection) return;
        d->selection = index;
    }
    syncText(window);
    notifyParent(window, CBN_SELCHANGE);
}

}  // namespace

LRESULT CALLBACK comboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD style = 0;
    auto d = listDataOf(window, &style);
    if (!d) return 0;
    bool sorted = (style & CBS_SORT) != 0;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        LRESULT index;
        {
            StateLock lock(stateMutex());
            index = message == CB_ADDSTRING ? addItem(*d, text, sorted)
                                            : insertItem(*d, static_cast<int>(static_cast<INT_PTR>(wParam)), text);
        }
        windowChanged(window);
        return index;
    }
    case CB_DELETESTRING: {
        LRESULT count;
        {
            StateLock lock(stateMutex());
            if (!deleteItem(*d, static_cast<int>(wParam))) return CB_ERR;
            count = static_cast<LRESULT>(d->items.size());
        }
        syncText(window);
        return count;
    }
    case CB_RESETCONTENT: {
        {
            StateLock lock(stateMutex());
            d->items.clear();
            d->data.clear();
            d->selection = -1;
        }
        syncText(window);
        return CB_OKAY;
    }
    case CB_GETCOUNT: {
        StateLock lock(stateMutex());
        return static_cast<LRESULT>(d->items.size());
    }
    case CB_GETCURSEL: {
        StateLock lock(stateMutex());
        return d->selection;
    }
    case CB_SETCURSEL: {
        LRESULT result;
        {
            StateLock lock(stateMutex());
            auto index = static_cast<INT_PTR>(wParam);
            if (index < 0 || static_cast<size_t>(index) >= d->items.size()) {
                d->selection = -1;
                result = CB_ERR;
            } else {
                d->selection = static_cast<int>(index);
                result = index;
            }
        }
        syncText(window);
        return result;
    }
    case CB_GETLBTEXT: {
        StateLock lock(stateMutex());
        return copyItem(*d, wParam, lParam);
    }
    case CB_GETLBTEXTLEN: {
        StateLock lock(stateMutex());
        return wParam < d->items.size() ? static_cast<LRESULT>(d->items[wParam].size()) : CB_ERR;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
        StateLock lock(stateMutex());
        int found = findItem(*d, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam ? reinterpret_cast<LPCSTR>(lParam) : "",
                             message == CB_FINDSTRINGEXACT);
        return found;
    }
    case CB_SELECTSTRING: {
        int found;
        {
            StateLock lock(stateMutex());
            found = findItem(*d, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false);
            if (found >= 0) d->selection = found;
        }
        if (found >= 0) syncText(window);
        return found;
    }
    case CB_SETITEMDATA: {
        StateLock lock(stateMutex());
        if (wParam >= d->data.size()) return CB_ERR;
        d->data[wParam] = lParam;
        return TRUE;
    }
    case CB_GETITEMDATA: {
        StateLock lock(stateMutex());
        return wParam < d->data.size() ? d->data[wParam] : CB_ERR;
    }
    case CB_SHOWDROPDOWN: {
        {
            StateLock lock(stateMutex());
            d->dropped = wParam != 0;
        }
        notifyParent(window, wParam ? CBN_DROPDOWN : CBN_CLOSEUP);
        windowChanged(window);
        return TRUE;
    }
    case CB_GETDROPPEDSTATE: {
        StateLock lock(stateMutex());
        return d->dropped;
    }
    case CB_LIMITTEXT:
    case CB_SETEXTENDEDUI:
    case CB_SETITEMHEIGHT: return CB_OKAY;
    case WM_KEYDOWN: {
        int selection, count;
        {
            StateLock lock(stateMutex());
            selection = d->selection;
            count = static_cast<int>(d->items.size());
        }
        if (wParam == VK_DOWN || wParam == VK_RIGHT) userSelect(window, std::min(count - 1, selection + 1));
        if (wParam == VK_UP || wParam == VK_LEFT) userSelect(window, std::max(0, selection - 1));
        if (wParam == VK_HOME) userSelect(window, 0);
        if (wParam == VK_END) userSelect(window, count - 1);
        return 0;
    }
    case WM_CHAR: {
        int found;
        {
            StateLock lock(stateMutex());
            found = findItem(*d, d->selection, std::string(1, static_cast<char>(wParam)), false);
        }
        if (found >= 0) userSelect(window, found);
        return 0;
    }
    case WM_LBUTTONDOWN: SetFocus(window); return 0;
    case WM_SETFOCUS: notifyParent(window, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: notifyParent(window, CBN_KILLFOCUS); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace zv::win

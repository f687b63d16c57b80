// DefDlgProcA, the procedure of the dialog class: the dialog procedure first, then the dialog
// manager's own handling of focus, the default button and closing.
#include "controls.h"
#include "dialogs.h"
#include "window_lifetime.h"

namespace zv::win {
namespace {

DLGPROC dialogProcOf(HWND dialog) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(dialog);
    return w ? w->dialogProc : nullptr;
}

void saveFocus(HWND dialog) {
    HWND focus = GetFocus();
    StateLock lock(stateMutex());
    auto w = findWindowLocked(dialog);
    if (w && focus && isDescendantLocked(dialog, focus)) w->savedFocus = focus;
}

// Messages whose dialog-procedure result is the answer itself, not DWLP_MSGRESULT.
bool answersDirectly(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON: return true;
    default: return false;
    }
}

void setDefaultId(HWND dialog, UINT id) {
    UINT old;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(dialog);
        if (!w) return;
        old = w->defaultId;
        w->defaultId = id;
    }
    HWND oldButton = old != id ? GetDlgItem(dialog, static_cast<int>(old)) : nullptr;
    if (oldButton && (SendMessageA(oldButton, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        SendMessageA(oldButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    HWND newButton = GetDlgItem(dialog, static_cast<int>(id));
    if (newButton && (SendMessageA(newButton, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        SendMessageA(newButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

}  // namespace

HWND defaultFocusOf(HWND dialog) {
    HWND saved = nullptr;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(dialog);
        if (!w) return nullptr;
        saved = w->savedFocus;
        auto s = findWindowLocked(saved);
        if (!s || !isDescendantLocked(dialog, saved) || (s->style & WS_DISABLED)) saved = nullptr;
    }
    return saved ? saved : GetNextDlgTabItem(dialog, nullptr, FALSE);
}

void focusDialogControl(HWND control) {
    if (!control) return;
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

}  // namespace zv::win

using namespace zv::win;

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (DLGPROC proc = dialogProcOf(dialog)) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        INT_PTR result = proc(dialog, message, wParam, lParam);
        if (result || !IsWindow(dialog)) {
            if (answersDirectly(message)) return result;
            return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
        }
        if (answersDirectly(message) && message != WM_INITDIALOG) return 0;
    }
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_ERASEBKGND: return 1;
    case WM_SHOWWINDOW:
        if (!wParam) saveFocus(dialog);
        return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            saveFocus(dialog);
        else
            focusDialogControl(defaultFocusOf(dialog));
        return 0;
    case WM_SETFOCUS: focusDialogControl(defaultFocusOf(dialog)); return 0;
    case DM_SETDEFID: setDefaultId(dialog, static_cast<UINT>(wParam)); return TRUE;
    case DM_GETDEFID: {
        UINT id;
        {
            StateLock lock(stateMutex());
            auto w = findWindowLocked(dialog);
            if (!w) return 0;
            id = w->defaultId;
        }
        return GetDlgItem(dialog, static_cast<int>(id)) ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        focusDialogControl(target);
        return 0;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

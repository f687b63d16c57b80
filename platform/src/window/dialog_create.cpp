// CreateDialogParamA, DialogBoxParamA, EndDialog: dialogs built from the program's templates,
// and the modal loop.
#include "controls.h"
#include "dialogs.h"
#include "non_client.h"
#include "window_lifetime.h"

namespace zv::win {
namespace {

// Dialog units: a character cell is 4 units wide and 8 units high.
int unitsToX(int units) { return units * kCellWidth / 4; }
int unitsToY(int units) { return units * kCellHeight / 8; }

}  // namespace

bool isDialogWindow(HWND window) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    return w && w->isDialog;
}

HWND createDialog(const zv::rc::DialogTemplate& t, HINSTANCE instance, HWND parent, DLGPROC proc, LPARAM param,
                  bool modal) {
    ensureSystemClasses();
    DWORD style = t.style;
    if (modal) style = (style & ~WS_CHILD) | WS_POPUP;
    bool child = (style & WS_CHILD) != 0;
    HMENU menu = nullptr;
    if (!child) {
        if (t.menuName) menu = LoadMenuA(instance, t.menuName);
        else if (t.menuId) menu = LoadMenuA(instance, MAKEINTRESOURCEA(t.menuId));
    }
    RECT r{0, 0, unitsToX(t.cx), unitsToY(t.cy)};
    AdjustWindowRectEx(&r, style, menu != nullptr, t.exStyle);
    int width = r.right - r.left, height = r.bottom - r.top;
    POINT at{unitsToX(t.x), unitsToY(t.y)};
    if (!child) {
        if (parent && !(style & DS_ABSALIGN)) ClientToScreen(parent, &at);
        if (style & (DS_CENTER | DS_CENTERMOUSE)) {
            RECT area{};
            if (parent && IsWindowVisible(parent))
                GetWindowRect(GetAncestor(parent, GA_ROOT), &area);
            else
                SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
            at.x = area.left + (area.right - area.left - width) / 2;
            at.y = area.top + (area.bottom - area.top - height) / 2;
        }
    }
    const char* className = t.className ? t.className : "#32770";
    HWND dialog = CreateWindowExA(t.exStyle, className, t.caption ? t.caption : "", style & ~WS_VISIBLE, at.x, at.y, width,
                                  height, parent, child ? nullptr : menu, instance, nullptr);
    if (!dialog) return nullptr;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(dialog);
        w->isDialog = true;
        w->dialogProc = proc;
        w->modal = modal;
    }
    HFONT font = t.font ? static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)) : nullptr;
    if (font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (size_t i = 0; i < t.controlCount; ++i) {
        const auto& c = t.controls[i];
        LPCSTR text = c.text ? c.text : (c.textId ? MAKEINTRESOURCEA(c.textId) : "");
        HWND control = CreateWindowExA(c.exStyle, c.className, text, c.style | WS_CHILD, unitsToX(c.x), unitsToY(c.y),
                                       unitsToX(c.cx), unitsToY(c.cy), dialog,
                                       reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id)), instance, nullptr);
        if (!control) {
            if (style & DS_NOFAILCREATE) continue;
            DestroyWindow(dialog);
            return nullptr;
        }
        if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (sameName(c.className, "Button") && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            StateLock lock(stateMutex());
            findWindowLocked(dialog)->defaultId = static_cast<UINT>(c.id);
        }
    }
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dialog)) {
        HWND focus = GetNextDlgTabItem(dialog, nullptr, FALSE);
        {
            StateLock lock(stateMutex());
            if (auto w = findWindowLocked(dialog)) w->savedFocus = focus;
        }
        if (IsWindowVisible(dialog) && focus) focusDialogControl(focus);
    }
    if (!IsWindow(dialog)) return nullptr;
    if ((t.style & WS_VISIBLE) && !(GetWindowLongA(dialog, GWL_STYLE) & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

bool disableOwner(HWND owner) {
    if (!owner || !IsWindowEnabled(owner)) return false;
    EnableWindow(owner, FALSE);
    return true;
}

INT_PTR runModalLoop(HWND dialog, HWND owner, bool disabledOwner) {
    if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    INT_PTR result = 0;
    MSG msg;
    for (;;) {
        {
            StateLock lock(stateMutex());
            auto w = findWindowLocked(dialog);
            if (!w) break;
            if (w->dialogEnded) {
                result = w->dialogResult;
                break;
            }
        }
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
            break;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The owner comes back before the dialog goes, so that it is activated again.
    if (disabledOwner) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

}  // namespace zv::win

using namespace zv::win;

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    const auto* t = zv::rc::findDialog(name);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return createDialog(*t, instance, parent, proc, param, false);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    const auto* t = zv::rc::findDialog(name);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    // A child window cannot own a dialog: its top-level window does.
    if (owner) owner = GetAncestor(owner, GA_ROOT);
    // The owner is disabled before the dialog exists, so that WM_INITDIALOG already finds it so.
    bool disabled = disableOwner(owner);
    HWND dialog = createDialog(*t, instance, owner, proc, param, true);
    if (!dialog) {
        if (disabled) EnableWindow(owner, TRUE);
        return -1;
    }
    return runModalLoop(dialog, owner, disabled);
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    bool modal = false;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(dialog);
        if (!w || !w->isDialog) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        w->dialogEnded = true;
        w->dialogResult = result;
        modal = w->modal;
    }
    if (modal)
        PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    else
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

#include <mutex>

#include "controls.h"
#include "dialogs.h"

namespace zv::win {

void notifyParent(HWND control, WORD code) {
    HWND parent = nullptr;
    UINT_PTR id = 0;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(control);
        if (!w) return;
        parent = w->parent;
        id = w->id;
    }
    if (parent) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

void ensureSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct Entry {
            const char* name;
            WNDPROC proc;
            LPCSTR cursor;
            int extra;
        };
        const Entry entries[] = {
            {"#32770", DefDlgProcA, IDC_ARROW, DWLP_USER + static_cast<int>(sizeof(LONG_PTR))},
            {"Button", buttonProc, IDC_ARROW, 0},
            {"Static", staticProc, IDC_ARROW, 0},
            {"Edit", editProc, IDC_IBEAM, 0},
            {"ComboBox", comboBoxProc, IDC_ARROW, 0},
            {"ListBox", listBoxProc, IDC_ARROW, 0},
            {PROGRESS_CLASSA, progressProc, IDC_ARROW, 0},
            {WC_TABCONTROLA, tabControlProc, IDC_ARROW, 0},
        };
        for (const auto& e : entries) {
            auto c = std::make_shared<WindowClass>();
            c->name = e.name;
            c->proc = e.proc;
            c->windowExtra = e.extra;
            c->cursor = LoadCursorA(nullptr, e.cursor);
            c->style = CS_DBLCLKS | CS_GLOBALCLASS;
            c->system = true;
            StateLock lock(stateMutex());
            registerClassLocked(c);
        }
    });
}

UINT buttonType(DWORD style) { return style & BS_TYPEMASK; }

bool isCheckable(DWORD style) {
    switch (buttonType(style)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE: return true;
    default: return false;
    }
}

}  // namespace zv::win

void WINAPI InitCommonControls() { zv::win::ensureSystemClasses(); }
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    zv::win::ensureSystemClasses();
    return TRUE;
}

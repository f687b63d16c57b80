// MessageBoxA: a test's handler answers first; otherwise a modal "#32770" dialog with the text,
// an icon and the buttons of the type runs until one of its buttons is pressed (through the
// front end, or through automation on the headless front end).
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "controls.h"
#include "dialogs.h"
#include "message_box_layout.h"
#include "zv/debug_trace.h"
#include "zv/front_end.h"
#include "zv/message_box_hook.h"

namespace zv::win {
namespace {

bool hasButton(HWND box, int id) { return GetDlgItem(box, id) != nullptr; }

INT_PTR CALLBACK boxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    int id = LOWORD(wParam);
    if (id == IDCANCEL && !hasButton(box, IDCANCEL)) {
        // Escape ends a box only when it has Cancel, or OK alone.
        if (hasButton(box, IDOK) && !hasButton(box, IDNO) && !hasButton(box, IDRETRY)) EndDialog(box, IDOK);
        return TRUE;
    }
    if (hasButton(box, id)) EndDialog(box, id);
    return TRUE;
}

}  // namespace
}  // namespace zv::win

using namespace zv::win;

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string body = text ? text : "";
    std::string title = caption ? caption : "Error";
    if (auto handler = zv::messageBoxHandler()) return handler(owner, body, title, type);

    MessageBoxLayout layout = layOutMessageBox(body, title, type);
    zv::rc::DialogTemplate t{};
    t.cx = layout.width;
    t.cy = layout.height;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE |
              ((type & MB_TOPMOST) ? 0 : 0);
    t.exStyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    t.caption = layout.caption.c_str();
    t.controls = layout.controls.data();
    t.controlCount = layout.controls.size();
    if (owner) owner = GetAncestor(owner, GA_ROOT);
    bool disabled = disableOwner(owner);
    HWND box = createDialog(t, nullptr, owner, boxProc, 0, true);
    if (!box) {
        if (disabled) EnableWindow(owner, TRUE);
        zv::debugTrace("MessageBoxA: the box \"" + title + "\" could not be made");
        return 0;
    }
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(box);
        w->isMessageBox = true;
        w->messageBoxType = type;
        w->defaultId = static_cast<UINT>(layout.defaultId);
    }
    SendMessageA(box, DM_SETDEFID, static_cast<WPARAM>(layout.defaultId), 0);
    focusDialogControl(GetDlgItem(box, layout.defaultId));
    zv::frontEnd().messageBoxOpened(box);
    if (!zv::frontEnd().interactive()) {
        // Nobody can see the box: say where it waits, so that a person running the program
        // headless knows what it is waiting for.
        std::fprintf(stderr, "[message box \"%s\"] %s\n(waiting for an answer: zvui msgbox --answer ...)\n",
                     title.c_str(), body.c_str());
        zv::debugTrace("MessageBoxA \"" + title + "\": " + body);
    }
    INT_PTR result = runModalLoop(box, owner, disabled);
    return static_cast<int>(result);
}

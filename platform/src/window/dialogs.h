// Dialogs: creation from templates, the modal loop, and the focus helpers the dialog manager
// shares with the keyboard handling.
#pragma once

#include "win32.h"
#include "zv/resources.h"

namespace zv::win {

// Makes the dialog and its controls, sends WM_INITDIALOG and shows it when the template says
// so. `forceOwned` turns a child template into an owned popup (modal dialogs).
HWND createDialog(const zv::rc::DialogTemplate& tmpl, HINSTANCE instance, HWND parent, DLGPROC proc, LPARAM param,
                  bool modal);
// Disables the owner of a modal dialog (true when this call disabled it).
bool disableOwner(HWND owner);
// Runs a modal dialog until EndDialog, enables the owner again when `disabledOwner`, destroys
// the dialog and returns its result.
INT_PTR runModalLoop(HWND dialog, HWND owner, bool disabledOwner);
// Focus to a control of a dialog, selecting an edit field's text as the dialog manager does.
void focusDialogControl(HWND control);
// The control that gets the focus when the dialog gets it: the saved one, else the first tab stop.
HWND defaultFocusOf(HWND dialog);
bool isDialogWindow(HWND window);

}  // namespace zv::win

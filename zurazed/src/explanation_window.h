// The explanation window (dialog 429): the wizard's only help, a small modeless window with the
// long explanation of the last failed test step. Only its Close button ends it.
#pragma once

#include "win32.h"

namespace zz {

// Opens the window, or refreshes its text and shows it again when it exists.
void showExplanation();

INT_PTR CALLBACK explanationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zz

#include "explanation_window.h"

#include "wizard_state.h"
#include "zurazed_ids.h"

namespace zz {

void showExplanation() {
    WizardState& state = wizard();
    if (state.explanationWindow && IsWindow(state.explanationWindow)) {
        PostMessageA(state.explanationWindow, kMsgDeferredInit, 0, 0);
        ShowWindow(state.explanationWindow, SW_SHOWNORMAL);
        return;
    }
    state.explanationWindow = CreateDialogParamA(state.hInstance, MAKEINTRESOURCEA(kDlgExplanation), state.hMainWnd,
                                                 explanationDialogProc, 0);
    if (state.explanationWindow) ShowWindow(state.explanationWindow, SW_SHOWNORMAL);
}

INT_PTR CALLBACK explanationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        PostMessageA(dialog, kMsgDeferredInit, 0, 0);
        return TRUE;
    case kMsgDeferredInit:
        SetDlgItemTextA(dialog, kIdExplanationText, wizard().explanationText);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != kIdExplanationClose) return FALSE;
        wizard().explanationWindow = nullptr;
        DestroyWindow(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace zz

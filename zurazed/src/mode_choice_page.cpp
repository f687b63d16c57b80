#include "mode_choice_page.h"

#include "wizard_state.h"
#include "zurazed_ids.h"

namespace zz {

namespace {

// The options in their order; the position is the setup mode.
constexpr int kModeButtons[] = {kIdModeBoth, kIdModeCscOnly, kIdModeCdpdOnly};

}  // namespace

void ModeChoicePage::onCreate() {
    showLogo();
    EnableWindow(item(kIdNext), FALSE);
}

INT_PTR ModeChoicePage::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        for (int id : kModeButtons) {
            if (LOWORD(wParam) == id) EnableWindow(item(kIdNext), TRUE);
        }
    }
    return WizardPage::handleMessage(window, message, wParam, lParam);
}

void ModeChoicePage::onShow() {
    int mode = wizard().setupMode;
    if (mode == kSetupCscOnly || mode == kSetupCdpdOnly) return;   // only passed through
    WizardPage::onShow();
}

bool ModeChoicePage::onNext() {
    WizardState& state = wizard();
    if (state.cdpdOnlyModel) {
        postCommand(next, kIdNext);
        return true;
    }
    if (state.cscOnlyModel) return true;
    for (int position = 0; position < 3; ++position) {
        if (IsDlgButtonChecked(dialog, kModeButtons[position]) == BST_CHECKED) {
            state.setupMode = position;
            break;
        }
    }
    if (state.setupMode == kSetupCdpdOnly) postCommand(next, kIdNext);
    return true;
}

}  // namespace zz

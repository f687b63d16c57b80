// ModeChoicePage (dialog 416): for a model with both services the user chooses what to set up:
// both, circuit-switched only or CDPD only. Models with one service pass through it.
#pragma once

#include "wizard_page.h"

namespace zz {

class ModeChoicePage : public WizardPage {
public:
    void onCreate() override;
    void onShow() override;
    bool onNext() override;
    INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace zz

#include "cdpd_test_page.h"

#include "explanation_window.h"
#include "finish_action.h"
#include "wizard_state.h"
#include "zurazed_ids.h"

namespace zz {

namespace {

constexpr int kSteps[] = {kIdCdpdStepDial, kIdCdpdStepChannel, kIdCdpdStepRegister, kIdCdpdStepPing};
constexpr char kNoSignal[] = "--- dBm";
constexpr char kNoChannel[] = "---";

}  // namespace

void CdpdTestPage::onCreate() {
    showLogo();
    icons_.load(instance);
    for (int id : kSteps) icons_.set(item(id), StepState::Pending);
    resultText_ = item(kIdCdpdResultText);
}

void CdpdTestPage::onDestroy() { icons_.release(); }

void CdpdTestPage::onShow() {
    ShowWindow(resultText_, SW_HIDE);
    ShowWindow(item(kIdCdpdHelp), SW_HIDE);
    ShowWindow(item(kIdCdpdSignalLabel), SW_SHOW);
    ShowWindow(item(kIdCdpdChannelLabel), SW_SHOW);
    SetDlgItemTextA(dialog, kIdCdpdSignalValue, kNoSignal);
    SetDlgItemTextA(dialog, kIdCdpdChannelValue, kNoChannel);
    WizardPage::onShow();
}

bool CdpdTestPage::onNext() {
    finishWizard(*this);
    return true;
}

INT_PTR CdpdTestPage::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kIdCdpdHelp) showExplanation();
    return WizardPage::handleMessage(window, message, wParam, lParam);
}

}  // namespace zz

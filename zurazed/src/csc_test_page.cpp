#include "csc_test_page.h"

#include <string>

#include "explanation_window.h"
#include "finish_action.h"
#include "modemlink/csc_commands.h"
#include "modemlink/register_commands.h"
#include "page_sinks.h"
#include "wizard_globals.h"
#include "wizard_state.h"
#include "wizard_text.h"
#include "worker_threads.h"
#include "zurazed_ids.h"

namespace zz {

namespace {

constexpr int kSteps[] = {kIdCscStepMode, kIdCscStepService, kIdCscStepDial};
constexpr int kServiceAttempts = 20;
constexpr DWORD kServicePollMs = 250;
constexpr DWORD kModeSettleMs = 500;
constexpr int kServiceAcquired = 3;   // radio state of the signal report
constexpr char kNoSignal[] = "--- dBm";
constexpr char kNoChannel[] = "---";

}  // namespace

void CscTestPage::onCreate() {
    showLogo();
    icons_.load(instance);
    for (int id : kSteps) icons_.set(item(id), StepState::Pending);
    resultText_ = item(kIdCscResultText);
}

void CscTestPage::onDestroy() {
    // A running test still shows its steps; the bitmaps go with the process then.
    if (!workerRunning()) icons_.release();
}

void CscTestPage::onShow() {
    WizardState& state = wizard();
    for (int id : kSteps) icons_.set(item(id), StepState::Pending);
    bool finish = state.cscOnlyModel || state.setupMode != kSetupBoth;
    SetDlgItemTextA(dialog, kIdNext, finish ? "&Finish" : "&Next >");
    modeOk_ = serviceOk_ = dialOk_ = false;
    ShowWindow(resultText_, SW_HIDE);
    ShowWindow(item(kIdCscHelp), SW_HIDE);
    ShowWindow(item(kIdCscSignalLabel), SW_SHOW);
    ShowWindow(item(kIdCscChannelLabel), SW_SHOW);
    SetDlgItemTextA(dialog, kIdCscTestNumber, state.cscPhoneNumber);
    SetDlgItemTextA(dialog, kIdCscSignalValue, kNoSignal);
    SetDlgItemTextA(dialog, kIdCscChannelValue, kNoChannel);
    if (state.cscRunTest) startWorker(&CscTestPage::runCscTest, this);
    WizardPage::onShow();
}

INT_PTR CscTestPage::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kIdCscHelp) showExplanation();
    return WizardPage::handleMessage(window, message, wParam, lParam);
}

bool CscTestPage::onNext() {
    if (wizard().setupMode == kSetupCscOnly) finishWizard(*this);
    return true;
}

bool CscTestPage::onBack() {
    if (wizard().setupMode == kSetupCdpdOnly) postCommand(previous, kIdBack);
    return true;
}

DWORD WINAPI CscTestPage::runCscTest(LPVOID page) {
    static_cast<CscTestPage*>(page)->runTest();
    return 0;
}

void CscTestPage::setStep(int controlId, StepState state) {
    icons_.set(item(controlId), state);
    if (state == StepState::InProgress) stepInProgress_ = controlId;
}

void CscTestPage::runTest() {
    WizardState& state = wizard();
    state.cscRunTest = false;
    state.busy = true;
    nudgePointer();

    cscTestSteps();
    cscTestEnd();

    UINT result = 0;
    UINT explanation = kStrExplainCscDial;
    StepState outcome = StepState::Failed;
    if (!modeOk_) {
        result = kStrCscModeFailed;
        explanation = kStrExplainCscMode;
    } else if (!serviceOk_) {
        result = kStrCscNoService;
        explanation = kStrExplainCscService;
    } else if (dialOk_) {
        outcome = StepState::Passed;
        result = state.setupMode != kSetupCscOnly ? kStrCscPassedNext : kStrCscPassedFinish;
    } else {
        result = kStrCscDialFailed;
    }
    setStep(stepInProgress_, outcome);
    copyText(state.resultText, loadText(result));
    copyText(state.explanationText, loadText(explanation));

    // Help in every outcome: only the user knows whether the phone rang.
    showControl(kIdCscHelp, true);
    setControlText(kIdCscResultText, state.resultText);
    showControl(kIdCscResultText, true);
    state.busy = false;
    nudgePointer();
}

void CscTestPage::cscTestSteps() {
    const WizardState& state = wizard();
    MdmAtCmd& channel = cscChannel();
    enableControl(kIdBack, false);
    enableControl(kIdNext, false);
    setStep(kIdCscStepMode, StepState::InProgress);

    cscOpen(channel, state.comPort, false);
    if (!setCscMode(channel)) {
        modeOk_ = false;
        return;
    }
    modeOk_ = true;
    setStep(kIdCscStepMode, StepState::Passed);
    setStep(kIdCscStepService, StepState::InProgress);

    int signal = 0, radioState = 0, service = 0, channelNumber = 0;
    for (int attempt = 0; attempt < kServiceAttempts; ++attempt) {
        Sleep(kServicePollMs);
        if (!readRssi(channel, signal, radioState, service, channelNumber)) {
            serviceOk_ = false;
            return;
        }
        if (signal < 0) setControlText(kIdCscSignalValue, (std::to_string(signal) + " dBm").c_str());
        setControlText(kIdCscChannelValue, std::to_string(channelNumber).c_str());
        if (radioState == kServiceAcquired) {
            serviceOk_ = true;
            setStep(kIdCscStepService, StepState::Passed);
            setStep(kIdCscStepDial, StepState::InProgress);
            dialOk_ = dialNumber(channel, state.cscPhoneNumber);
            return;
        }
    }
    serviceOk_ = false;
}

void CscTestPage::cscTestEnd() {
    MdmAtCmd& channel = cscChannel();
    setCdpdMode(channel);
    Sleep(kModeSettleMs);
    cscClose(channel);
    enableControl(kIdBack, true);
    enableControl(kIdNext, true);
}

}  // namespace zz

// CscTestPage (dialog 419): proves the circuit-switched setup in three steps on a worker thread:
// put the modem into CSC mode, wait for cellular service, dial the user's own number (the user
// hears the phone ring). The modem is left in CDPD mode after every test.
#pragma once

#include <atomic>

#include "step_icons.h"
#include "wizard_page.h"

namespace zz {

class CscTestPage : public WizardPage {
public:
    void onCreate() override;
    void onDestroy() override;
    void onShow() override;
    bool onNext() override;
    bool onBack() override;
    INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    static DWORD WINAPI runCscTest(LPVOID page);

private:
    // On the worker thread.
    void runTest();
    void cscTestSteps();
    void cscTestEnd();
    void setStep(int controlId, StepState state);

    StepIcons icons_;
    HWND resultText_ = nullptr;
    std::atomic<bool> modeOk_{false};
    std::atomic<bool> serviceOk_{false};
    std::atomic<bool> dialOk_{false};
    std::atomic<int> stepInProgress_{0};   // control id of the step icon in progress
};

}  // namespace zz

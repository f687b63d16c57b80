// CdpdTestPage (dialog 415): the CDPD test as a checklist of four steps (dial the dial-up entry,
// lock onto a CDPD channel, register with the network, ping the DNS server), with the signal
// strength and channel the modem reports, the outcome and, after a failure, Help.
//
// The page is reached through Run Test on the CDPD setup page. The test sequence itself runs on
// the dial-up link and its status messages; until the link layer is in the suite the page shows
// its steps as pending and the test does not run.
#pragma once

#include "step_icons.h"
#include "wizard_page.h"

namespace zz {

class CdpdTestPage : public WizardPage {
public:
    void onCreate() override;
    void onDestroy() override;
    void onShow() override;
    bool onNext() override;
    INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    StepIcons icons_;
    HWND resultText_ = nullptr;
};

}  // namespace zz

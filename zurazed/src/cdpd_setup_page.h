// CdpdSetupPage (dialog 424): the CDPD account the carrier gave the user: the modem's IP address
// (the NEI of the active account), the DNS server and the side preference; the EID for the call
// to the carrier; a list of carriers. Leaving it forward writes changed values into the modem and
// the DNS address into the dial-up entry, then runs the CDPD test (Run Test) or ends the wizard.
#pragma once

#include <string>

#include "win32.h"
#include "wizard_page.h"

namespace zz {

class CdpdSetupPage : public WizardPage {
public:
    void onCreate() override;
    void onShow() override;
    bool onNext() override;
    bool onBack() override;
    INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void fillCarrierList();
    void carrierChosen();
    // Reads and checks the NEI and DNS fields (the NEI first); false after the message of the
    // first invalid one.
    bool readAddressFields(BYTE nei[4], std::string& dns);
    // Puts the NEI and the side preference into currentAccount.
    void storeAccountFields(const BYTE nei[4]);
    std::string fieldText(int id) const;
};

}  // namespace zz

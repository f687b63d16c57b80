// CscSetupPage (dialog 425): the modem's ESN, and the NAM (the modem's own 10-digit number), the
// system ID and the side preference that the user enters, with a list of cellular carriers to
// help. Leaving it forward writes changed values into the modem; Run Test leads to the
// circuit-switched test, which dials the number typed below.
#pragma once

#include <string>

#include "wizard_page.h"

namespace zz {

class CscSetupPage : public WizardPage {
public:
    void onCreate() override;
    void onShow() override;
    bool onNext() override;
    bool onBack() override;
    INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void fillCarrierList();
    void matchSideListToModel();
    void carrierChosen();
    // Checks the fields and writes a changed NAM into the modem; false (after the message) when
    // a field is invalid.
    bool saveNam();
    // Reads and checks the NAM and the system ID (up to `highestSystemId`); shows the message of
    // the first invalid field.
    bool readNamFields(int highestSystemId, std::string& number, int& systemId);
    void showError(UINT textId);
    std::string fieldText(int id, int maxChars) const;
};

}  // namespace zz

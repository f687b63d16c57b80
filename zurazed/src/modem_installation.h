// What the detection worker does once the modem is found: the Windows modem profile, the CDPD
// link protocol (SLIP or PPP) and the dial-up entry through the installation library, and which
// services the wizard sets up for the model. Everything here runs on the detection worker.
#pragma once

#include "modemlink/modem_type.h"
#include "modemlink/progress_sink.h"
#include "win32.h"

namespace zz {

class WizardPage;

// The model's class: what the wizard sets up for it.
struct ModelClass {
    int setupMode;
    bool cdpdOnly;   // no circuit-switched mode (KT40, RV70)
    bool cscOnly;    // no CDPD mode (KT45)
};
ModelClass classOfModel(MODEM_TYPE type);
// The name of the model's dial-up entry: "RovederirCDPD" for the Rovederir 50, else "ZededarCDPD".
const char* connectoidNameOf(MODEM_TYPE type);

// Has the installation library check or create the modem profile on the detected port. False
// only when no valid profile exists (ERR_NO_MODEM_PROFILE); on Windows 95, 98 and Me a newly
// created profile restarts Windows from inside the library.
bool installModemProfile(HINSTANCE instance, StatusSink& status);
// Asks SLIP or PPP (when PPP is possible) and, for PPP on Windows 95 and 98, whether to log on
// to the network; stores the choice and creates or repairs the dial-up entry. The two questions
// are modal dialogs owned by `owner`.
void chooseProtocol(HINSTANCE instance, HWND owner, StatusSink& status);
// Sets setupMode, cdpdOnlyModel and cscOnlyModel from the model.
void classifyModel();
// Names the dial-up entry (before the CDPD account is read) and fetches its DNS address (after).
void nameConnection();
void fetchDnsAddress();

}  // namespace zz

#include "modem_installation.h"

#include "wizard_globals.h"
#include "wizard_state.h"
#include "wizard_text.h"
#include "zurazed_ids.h"

namespace zz {

namespace {

constexpr char kRovederirEntry[] = "RovederirCDPD";
constexpr char kZededarEntry[] = "ZededarCDPD";
constexpr DWORD kRestartCommandSize = 512;

INT_PTR CALLBACK protocolDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case kIdProtocolPpp:
        wizard().usePpp = true;
        EndDialog(dialog, kIdProtocolPpp);
        return TRUE;
    case kIdProtocolContinue:
        wizard().usePpp = false;
        EndDialog(dialog, kIdProtocolContinue);
        return TRUE;
    default:
        // Escape (IDCANCEL) does not end the question: one of its two buttons must be chosen.
        return TRUE;
    }
}

INT_PTR CALLBACK logonDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case kIdLogonYes:
        wizard().pppLogon = true;
        EndDialog(dialog, kIdLogonYes);
        return TRUE;
    case kIdLogonNo:
    case IDCANCEL:
        // Escape and the close box answer like the default button, "&No".
        wizard().pppLogon = false;
        EndDialog(dialog, kIdLogonNo);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

ModelClass classOfModel(MODEM_TYPE type) {
    switch (type) {
    case MODEM_KT45:
        return {kSetupCscOnly, false, true};
    case MODEM_KT40:
    case MODEM_RV70:
        return {kSetupCdpdOnly, true, false};
    default:
        return {kSetupBoth, false, false};
    }
}

const char* connectoidNameOf(MODEM_TYPE type) { return type == MODEM_ZC50 ? kRovederirEntry : kZededarEntry; }

bool installModemProfile(HINSTANCE instance, StatusSink& status) {
    WizardState& state = wizard();
    status.showStatus(kStrCheckingProfile, loadText(kStrCheckingProfile));
    // The installation library may extend the path in place into the restart command.
    char command[kRestartCommandSize] = {};
    GetModuleFileNameA(instance, command, kRestartCommandSize);
    std::string message = loadText(kStrRestartMessage);
    ERRORCODES result = installer().InstallModem(state.comPort, state.modemType, state.usePpp, command,
                                                 state.baudRate, message.c_str());
    return result != ERR_NO_MODEM_PROFILE;
}

void chooseProtocol(HINSTANCE instance, HWND owner, StatusSink& status) {
    WizardState& state = wizard();
    if (state.usePpp) {
        DialogBoxParamA(instance, MAKEINTRESOURCEA(kDlgProtocolChoice), owner, protocolDialogProc, 0);
    }
    if (state.usePpp && (state.osType == OS_WIN95 || state.osType == OS_WIN98)) {
        DialogBoxParamA(instance, MAKEINTRESOURCEA(kDlgLogonQuestion), owner, logonDialogProc, 0);
    }
    installer().SaveProtocol(state.usePpp);
    status.showStatus(kStrUpdatingRegistry, loadText(kStrUpdatingRegistry));
    installer().UpdateModemRegistry(state.comPort, state.modemType, state.usePpp, state.baudRate);
}

void classifyModel() {
    WizardState& state = wizard();
    ModelClass modelClass = classOfModel(state.modemType);
    state.setupMode = modelClass.setupMode;
    state.cdpdOnlyModel = modelClass.cdpdOnly;
    state.cscOnlyModel = modelClass.cscOnly;
}

void nameConnection() { copyText(wizard().connectoidName, connectoidNameOf(wizard().modemType)); }

void fetchDnsAddress() {
    WizardState& state = wizard();
    installer().GetDnsIpAddr(state.dnsAddress, state.modemType, state.usePpp, state.pppLogon);
}

}  // namespace zz

#include "csc_setup_page.h"

#include <string>

#include "field_rules.h"
#include "modemlink/csc_commands.h"
#include "modemlink/reply_parsers.h"
#include "modemlink/register_commands.h"
#include "finish_action.h"
#include "side_lists.h"
#include "wizard_globals.h"
#include "wizard_state.h"
#include "wizard_text.h"
#include "zurazed_ids.h"

namespace zz {

namespace {

constexpr DWORD kNamSettleMs = 500;
constexpr int kFixedCarrierEntries = 2;
constexpr char kEmptyNam[] = "0000000000";

// The controls hidden while the NAM is being written.
constexpr int kTestControls[] = {kIdCscModemTestLabel, kIdCscRunTest, kIdCscPhoneLabel, kIdCscPhone};
constexpr int kNavigation[] = {kIdBack, kIdNext, kIdCancel};

}  // namespace

void CscSetupPage::onCreate() {
    showLogo();
    HWND sides = item(kIdCscSide);
    for (int position = 0; position < kNamSideCount - 1; ++position)
        SendMessageA(sides, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(kNamSideTexts[position]).c_str()));
    matchSideListToModel();
    SendMessageA(sides, CB_SETCURSEL, 0, 0);
    PostMessageA(dialog, kMsgDeferredInit, 0, 0);
}

// "Home Only" is listed for the Rovederir 50 only. The model is known only once the modem has been
// detected, after the pages were made, so the list follows the model each time the page shows.
void CscSetupPage::matchSideListToModel() {
    HWND sides = item(kIdCscSide);
    int count = static_cast<int>(SendMessageA(sides, CB_GETCOUNT, 0, 0));
    bool wanted = wizard().modemType == MODEM_ZC50;
    if (wanted && count < kNamSideCount) {
        SendMessageA(sides, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(kNamSideTexts[kNamSideCount - 1]).c_str()));
    } else if (!wanted && count == kNamSideCount) {
        if (SendMessageA(sides, CB_GETCURSEL, 0, 0) == kNamSideCount - 1) SendMessageA(sides, CB_SETCURSEL, 0, 0);
        SendMessageA(sides, CB_DELETESTRING, kNamSideCount - 1, 0);
    }
}

void CscSetupPage::fillCarrierList() {
    const WizardState& state = wizard();
    HWND list = item(kIdCscCarrierList);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(kStrCscCarrierPrompt).c_str()));
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(kStrCarrierNotListed).c_str()));
    for (int i = 0; i < state.cscCarrierCount; ++i) {
        std::string entry = fillText("%s - %s", {state.cscCarriers[i].name, state.cscCarriers[i].phone});
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SendMessageA(list, CB_SETCURSEL, 0, 0);
}

void CscSetupPage::carrierChosen() {
    const WizardState& state = wizard();
    int position = static_cast<int>(SendDlgItemMessageA(dialog, kIdCscCarrierList, CB_GETCURSEL, 0, 0));
    int carrier = position - kFixedCarrierEntries;
    if (carrier < 0 || carrier >= state.cscCarrierCount) return;
    SetDlgItemTextA(dialog, kIdCscSystemId, std::to_string(state.cscCarriers[carrier].systemId).c_str());
    selectListPosition(item(kIdCscSide), state.cscCarriers[carrier].side - 1);
}

INT_PTR CscSetupPage::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMsgDeferredInit) {
        fillCarrierList();
    } else if (message == WM_COMMAND && LOWORD(wParam) == kIdCscRunTest) {
        wizard().cscRunTest = true;
        postCommand(this, kIdNext);
        return TRUE;
    } else if (message == WM_COMMAND && LOWORD(wParam) == kIdCscCarrierList && HIWORD(wParam) == CBN_SELCHANGE) {
        carrierChosen();
        return TRUE;
    }
    return WizardPage::handleMessage(window, message, wParam, lParam);
}

void CscSetupPage::onShow() {
    WizardState& state = wizard();
    const NamRecord& nam = currentNam();
    for (int id : kNavigation) EnableWindow(item(id), TRUE);
    for (int id : kTestControls) ShowWindow(item(id), SW_SHOW);
    for (int id : {kIdCscNam, kIdCscSystemId, kIdCscSide}) EnableWindow(item(id), TRUE);
    matchSideListToModel();

    SetDlgItemTextA(dialog, kIdCscEsn, nam.esn);
    std::string number = normalisePhoneNumber(nam.phone(1));
    SetDlgItemTextA(dialog, kIdCscNam, number == kEmptyNam ? "" : number.c_str());
    SetDlgItemTextA(dialog, kIdCscSystemId, std::to_string(nam.systemId(1)).c_str());
    selectListPosition(item(kIdCscSide), positionOfNamSide(nam.side(1)));

    state.cscRunTest = false;
    bool cdpdFollows = !state.cscOnlyModel && state.setupMode == kSetupBoth;
    SetDlgItemTextA(dialog, kIdCscTestText, loadText(cdpdFollows ? kStrCscTestTextNext : kStrCscTestTextFinish).c_str());
    SetDlgItemTextA(dialog, kIdNext, cdpdFollows ? "&Next >" : "&Finish");
    WizardPage::onShow();
}

std::string CscSetupPage::fieldText(int id, int maxChars) const {
    std::string text(static_cast<size_t>(maxChars) + 1, '\0');
    GetDlgItemTextA(dialog, id, text.data(), maxChars + 1);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

void CscSetupPage::showError(UINT textId) {
    MessageBoxA(dialog, loadText(textId).c_str(), wizard().caption, MB_OK);
}

bool CscSetupPage::readNamFields(int highestSystemId, std::string& number, int& systemId) {
    number = fieldText(kIdCscNam, kShortFieldChars);
    if (!isTenDigitNumber(number)) {
        showError(kStrInvalidNam);
        return false;
    }
    if (!parseSystemId(fieldText(kIdCscSystemId, kShortFieldChars), highestSystemId, systemId)) {
        showError(kStrInvalidSystemId);
        return false;
    }
    return true;
}

bool CscSetupPage::saveNam() {
    WizardState& state = wizard();
    std::string number;
    int systemId = 0;
    if (!readNamFields(kSystemIdMaxForward, number, systemId)) return false;

    NamRecord& nam = currentNam();
    int position = static_cast<int>(SendDlgItemMessageA(dialog, kIdCscSide, CB_GETCURSEL, 0, 0));
    nam.setPhone(1, number.c_str());
    nam.setSystemId(1, systemId);
    if (namSideOfPosition(position) >= 0) nam.setSide(1, namSideOfPosition(position));

    if (!(nam == savedNam())) {
        for (int id : kTestControls) ShowWindow(item(id), SW_HIDE);
        SetDlgItemTextA(dialog, kIdCscTestText, loadText(kStrSaving).c_str());
        for (int id : kNavigation) EnableWindow(item(id), FALSE);
        HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        MdmAtCmd& channel = cscChannel();
        cscOpen(channel, state.comPort, false);
        writeNam(channel, nam);
        setCdpdMode(channel);
        Sleep(kNamSettleMs);
        cscClose(channel);
        savedNam() = nam;
        SetCursor(previous);
    }
    return true;
}

bool CscSetupPage::onNext() {
    WizardState& state = wizard();
    state.wentBack = false;
    if (state.setupMode == kSetupCdpdOnly || state.cdpdOnlyModel) {
        postCommand(next, kIdNext);
        return true;
    }
    if (state.cscRunTest) {
        std::string phone = fieldText(kIdCscPhone, kPhoneFieldChars);
        if (!isTenDigitNumber(phone)) {
            MessageBoxA(nullptr, loadText(kStrEnterPhoneNumber).c_str(), state.caption, MB_OK);
            state.cscRunTest = false;
            return false;
        }
        copyText(state.cscPhoneNumber, phone);
        if (saveNam()) return true;
        state.cscRunTest = false;
        return false;
    }
    if (!saveNam()) return false;
    if (state.setupMode == kSetupCscOnly) {
        finishWizard(*this);
        return true;
    }
    postCommand(next, kIdNext);
    return true;
}

bool CscSetupPage::onBack() {
    WizardState& state = wizard();
    if (state.cdpdOnlyModel && state.wentBack) {
        state.wentBack = false;
        postCommand(previous, kIdBack);
        return true;
    }
    std::string number;
    int systemId = 0;
    if (!readNamFields(kSystemIdMaxBack, number, systemId)) return false;
    NamRecord& nam = currentNam();
    int position = static_cast<int>(SendDlgItemMessageA(dialog, kIdCscSide, CB_GETCURSEL, 0, 0));
    nam.setPhone(1, normalisePhoneNumber(number).c_str());
    nam.setSystemId(1, systemId);
    if (namSideOfPosition(position) >= 0) nam.setSide(1, namSideOfPosition(position));
    if (state.cdpdOnlyModel || state.cscOnlyModel) postCommand(previous, kIdBack);
    return true;
}

}  // namespace zz

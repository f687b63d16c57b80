#include "cdpd_setup_page.h"

#include <cstdio>
#include <string>

#include "field_rules.h"
#include "finish_action.h"
#include "modemlink/cdpd_commands.h"
#include "modemlink/dotted_address.h"
#include "side_lists.h"
#include "wizard_globals.h"
#include "wizard_state.h"
#include "wizard_text.h"
#include "zurazed_ids.h"

namespace zz {

namespace {

constexpr int kFixedCarrierEntries = 2;
constexpr char kNoAddress[] = "0.0.0.0";
constexpr int kNavigation[] = {kIdBack, kIdNext, kIdCancel};
constexpr int kAccountFields[] = {kIdCdpdNei, kIdCdpdDns, kIdCdpdSide};

std::string dottedText(const BYTE address[4]) {
    char text[20];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
    return text;
}

}  // namespace

void CdpdSetupPage::onCreate() {
    showLogo();
    HWND sides = item(kIdCdpdSide);
    for (UINT id : kCdpdSideTexts) SendMessageA(sides, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(id).c_str()));
    SendMessageA(sides, CB_SETCURSEL, 0, 0);
    PostMessageA(dialog, kMsgDeferredInit, 0, 0);
}

void CdpdSetupPage::fillCarrierList() {
    const WizardState& state = wizard();
    HWND list = item(kIdCdpdCarrierList);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(kStrCdpdCarrierPrompt).c_str()));
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(kStrCarrierNotListed).c_str()));
    for (int i = 0; i < state.cdpdCarrierCount; ++i) {
        std::string entry = fillText("%s - %s", {state.cdpdCarriers[i].name, state.cdpdCarriers[i].phone});
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SendMessageA(list, CB_SETCURSEL, 0, 0);
}

void CdpdSetupPage::carrierChosen() {
    const WizardState& state = wizard();
    int position = static_cast<int>(SendDlgItemMessageA(dialog, kIdCdpdCarrierList, CB_GETCURSEL, 0, 0));
    int carrier = position - kFixedCarrierEntries;
    if (carrier < 0 || carrier >= state.cdpdCarrierCount) return;
    SetDlgItemTextA(dialog, kIdCdpdDns, state.cdpdCarriers[carrier].dns);
    selectListPosition(item(kIdCdpdSide), state.cdpdCarriers[carrier].side - 1);
}

INT_PTR CdpdSetupPage::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMsgDeferredInit) {
        fillCarrierList();
    } else if (message == WM_COMMAND && LOWORD(wParam) == kIdCdpdRunTest) {
        wizard().cdpdRunTest = true;
        postCommand(this, kIdNext);
        return TRUE;
    } else if (message == WM_COMMAND && LOWORD(wParam) == kIdCdpdCarrierList && HIWORD(wParam) == CBN_SELCHANGE) {
        carrierChosen();
        return TRUE;
    }
    return WizardPage::handleMessage(window, message, wParam, lParam);
}

void CdpdSetupPage::onShow() {
    WizardState& state = wizard();
    const CdpdAccount& account = currentAccount();
    for (int id : kNavigation) EnableWindow(item(id), TRUE);
    ShowWindow(item(kIdCdpdRunTest), SW_SHOW);
    ShowWindow(item(kIdCdpdModemTestLabel), SW_SHOW);
    SetDlgItemTextA(dialog, kIdCdpdTestText, loadText(kStrCdpdTestText).c_str());
    for (int id : kAccountFields) EnableWindow(item(id), TRUE);

    SetDlgItemTextA(dialog, kIdCdpdEid, account.eid);
    BYTE nei[4] = {};
    account.getNei(account.activeAccount, nei);
    bool noAddress = nei[0] == 0 && nei[1] == 0 && nei[2] == 0 && nei[3] == 0;
    SetDlgItemTextA(dialog, kIdCdpdNei, noAddress ? "" : dottedText(nei).c_str());
    // "0.0.0.0" is the stored form of "no DNS server": shown empty, as the NEI is, because the
    // field's own rule refuses it and the page could otherwise not be left.
    SetDlgItemTextA(dialog, kIdCdpdDns, std::string(state.dnsAddress) == kNoAddress ? "" : state.dnsAddress);
    selectListPosition(item(kIdCdpdSide), positionOfCdpdSide(account.sidePreference));
    state.cdpdRunTest = false;
    WizardPage::onShow();
}

std::string CdpdSetupPage::fieldText(int id) const {
    char text[kShortFieldChars + 1] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

bool CdpdSetupPage::readAddressFields(BYTE nei[4], std::string& dns) {
    const WizardState& state = wizard();
    std::string neiText = fieldText(kIdCdpdNei);
    if (!parseDottedAddress(neiText.c_str(), nei)) {
        MessageBoxA(dialog, loadText(kStrInvalidNei).c_str(), state.caption, MB_OK);
        return false;
    }
    dns = fieldText(kIdCdpdDns);
    BYTE dnsBytes[4] = {};
    if (!parseDottedAddress(dns.c_str(), dnsBytes)) {
        MessageBoxA(dialog, loadText(kStrInvalidDns).c_str(), state.caption, MB_OK);
        return false;
    }
    return true;
}

void CdpdSetupPage::storeAccountFields(const BYTE nei[4]) {
    CdpdAccount& account = currentAccount();
    account.setNei(account.activeAccount, nei);
    int position = static_cast<int>(SendDlgItemMessageA(dialog, kIdCdpdSide, CB_GETCURSEL, 0, 0));
    if (position >= 0) account.sidePreference = static_cast<uint16_t>(cdpdSideOfPosition(position));
}

bool CdpdSetupPage::onNext() {
    WizardState& state = wizard();
    HCURSOR normal = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    BYTE nei[4] = {};
    std::string dns;
    if (!readAddressFields(nei, dns)) {
        state.cdpdRunTest = false;
        SetCursor(normal);
        return false;
    }
    storeAccountFields(nei);

    // An empty field stands for "0.0.0.0" (see onShow), so it changes nothing when that is stored.
    std::string dnsToStore = dns.empty() ? std::string(kNoAddress) : dns;
    if (!(currentAccount() == savedAccount()) || (dns != state.dnsAddress && dnsToStore != state.dnsAddress)) {
        ShowWindow(item(kIdCdpdRunTest), SW_HIDE);
        ShowWindow(item(kIdCdpdModemTestLabel), SW_HIDE);
        SetDlgItemTextA(dialog, kIdCdpdTestText, loadText(kStrSaving).c_str());
        copyText(state.dnsAddress, dnsToStore);
        for (int id : kNavigation) EnableWindow(item(id), FALSE);
        writeNei(cdpdChannel(), currentAccount(), state.comPort, false, state.usePpp);
        installer().SetDnsIpAddr(state.dnsAddress, state.modemType, state.usePpp);
        savedAccount() = currentAccount();
    }
    SetCursor(normal);
    state.wentBack = false;
    if (state.cdpdRunTest) return true;
    finishWizard(*this);
    return true;
}

bool CdpdSetupPage::onBack() {
    WizardState& state = wizard();
    BYTE nei[4] = {};
    std::string dns;
    if (!readAddressFields(nei, dns)) return false;
    storeAccountFields(nei);
    copyText(state.dnsAddress, dns);
    state.wentBack = true;
    postCommand(previous, kIdBack);
    return true;
}

}  // namespace zz

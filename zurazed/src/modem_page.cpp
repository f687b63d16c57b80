#include "modem_page.h"

#include <cstring>
#include <string>

#include "wizard_globals.h"
#include "wizard_state.h"
#include "wizard_text.h"
#include "worker_threads.h"
#include "zurazed_ids.h"

namespace zz {

void ModemPage::onCreate() {
    showLogo();
    progressBar_ = item(kIdProgress);
    statusText_ = item(kIdStatusText);
    messageText_ = item(kIdMessageText);
    PostMessageA(dialog, kMsgDeferredInit, 0, 0);
}

void ModemPage::onDestroy() {
    // A running worker still uses the channel; it closes the port itself when its sequence ends.
    if (!workerRunning()) cdpdChannel().channel.close();
}

void ModemPage::onShow() {
    WizardState& state = wizard();
    state.wentBack = false;
    ShowWindow(messageText_, SW_HIDE);
    ShowWindow(statusText_, SW_HIDE);
    ShowWindow(progressBar_, SW_HIDE);
    SetDlgItemTextA(dialog, kIdInstruction,
                    loadText(state.osType == OS_WINNT4 ? kStrInstructionNt4 : kStrInstruction).c_str());
    state.comPort[0] = '\0';
    state.modelName[0] = '\0';
    WizardPage::onShow();
}

bool ModemPage::onNext() {
    WizardState& state = wizard();
    if (state.detectionDone) {
        state.detectionDone = false;
        if (!state.cdpdOnlyModel && !state.cscOnlyModel) return true;
        postCommand(next, kIdNext);
        return true;
    }
    startDetection();
    return false;
}

void ModemPage::startDetection() { startWorker(&ModemPage::detectionWorker, this); }

INT_PTR ModemPage::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kIdHelpCommand) return TRUE;
    if (message == kMsgDeferredInit) {
        initialise();
        return TRUE;
    }
    return WizardPage::handleMessage(window, message, wParam, lParam);
}

void ModemPage::initialise() {
    WizardState& state = wizard();
    DWORD portSize = kComPortSize;
    MODEM_TYPE savedType = state.modemType;
    DWORD savedPpp = 0;
    DWORD pppSize = sizeof savedPpp;
    DWORD savedBaud = state.baudRate;
    DWORD baudSize = sizeof savedBaud;
    bool read = installer().GetSavedValues(state.comPort, &portSize, &savedType, &savedPpp, &pppSize, &savedBaud,
                                           &baudSize);
    // A saved port too long for the field is no port (it would name another one if cut).
    if (!std::memchr(state.comPort, '\0', sizeof state.comPort)) state.comPort[0] = '\0';
    // The administrator check at start-up creates the settings key, so the key alone does not
    // mean an earlier run: only a recorded port does (the installation writes it with the model).
    if (read && state.comPort[0] != '\0') {
        state.savedValuesFound = true;
        state.modemType = savedType;
    }
    state.baudRate = savedBaud;
    if (savedPpp == 1) state.usePpp = true;
    state.restartPending = installer().IsRestart();

    fillModelList();
    fillPortList();
    std::string version = loadText(kStrVersionLabel) + loadText(kStrVersion);
    SetDlgItemTextA(dialog, kIdVersion, version.c_str());
}

void ModemPage::fillModelList() {
    HWND list = item(kIdModelList);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (UINT id = kStrFirstModel; id <= kStrLastModel; ++id)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(id).c_str()));
    int type = wizard().modemType;
    if (type >= MODEM_ZC50) SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(type - MODEM_ZC50), 0);
}

void ModemPage::fillPortList() {
    WizardState& state = wizard();
    HWND list = item(kIdPortList);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(kStrAutoDetect).c_str()));
    for (UINT id = kStrCom1; id <= kStrCom8; ++id)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(id).c_str()));
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    if (!state.savedValuesFound) return;
    // The saved port is matched exactly (the list's own search ignores case).
    int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int position = 0; position < count; ++position) {
        char text[kComPortSize] = {};
        if (SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(position), 0) >= kComPortSize) continue;
        SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text));
        if (std::strcmp(text, state.comPort) == 0) {
            SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
            break;
        }
    }
}

std::string ModemPage::selectedText(int listId, int* position) const {
    HWND list = item(listId);
    int selected = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
    if (position) *position = selected;
    if (selected < 0) return std::string();
    LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length < 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace zz

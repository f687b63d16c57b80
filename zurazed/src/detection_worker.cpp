// The modem page's worker: finds the modem, installs its profile, settles the protocol and the
// setup mode, reads the CDPD account and the NAM, then presses Next on the page.
#include <string>

#include "modem_installation.h"
#include "modem_page.h"
#include "modemlink/csc_commands.h"
#include "modemlink/modem_detection.h"
#include "modemlink/register_commands.h"
#include "page_sinks.h"
#include "wizard_globals.h"
#include "wizard_state.h"
#include "wizard_text.h"
#include "zurazed_ids.h"

namespace zz {

namespace {

constexpr DWORD kNamSettleMs = 500;
constexpr int kProgressFound = 35;
constexpr int kProgressInstalled = 40;
constexpr int kProgressDone = 100;

bool isDetectionBaudRate(DWORD rate) { return rate == 9600 || rate == 19200 || rate == 38400; }

}  // namespace

DWORD WINAPI ModemPage::detectionWorker(LPVOID page) {
    static_cast<ModemPage*>(page)->runDetection();
    return 0;
}

void ModemPage::failDetection() {
    WizardState& state = wizard();
    showControl(kIdProgress, false);
    enableControl(kIdNext, true);
    state.detectionDone = false;
    state.busy = false;
}

void ModemPage::runDetection() {
    WizardState& state = wizard();
    ProgressBarSink progress(progressBar_);

    enableControl(kIdNext, false);
    state.busy = true;
    nudgePointer();
    showControl(kIdMessageText, false);

    copyText(state.modelName, selectedText(kIdModelList, nullptr));
    state.modemType = modemTypeFromListName(state.modelName);

    int portPosition = 0;
    std::string port = selectedText(kIdPortList, &portPosition);
    if (portPosition != 0) {
        copyText(state.comPort, port);
        state.autoDetect = false;
        setControlText(kIdInstruction, loadText(kStrLocateOnePort).c_str());
    } else {
        state.autoDetect = true;
        setControlText(kIdInstruction, loadText(kStrLocateAutomatic).c_str());
    }
    setControlText(kIdStatusCaption, loadText(kStrStatusCaption).c_str());

    if (!locateModem()) {
        failDetection();
        return;
    }
    StatusTextSink status(statusText_);
    if (state.modemType != MODEM_KT45) chooseProtocol(instance, dialog, status);
    if (state.closing) return;
    classifyModel();
    status.showStatus(kStrGathering, loadText(kStrGathering));

    if (state.modemType != MODEM_KT45) {
        int result = readNei(cdpdChannel(), currentAccount(), &progress, state.comPort, false, state.usePpp);
        nameConnection();
        if (result != 1) {
            // The reason is shown: the message box was hidden when the search began.
            setControlText(kIdMessageText, loadText(static_cast<UINT>(result)).c_str());
            showControl(kIdMessageText, true);
            failDetection();
            return;
        }
        fetchDnsAddress();
    }
    if (state.closing) return;

    if (!state.cdpdOnlyModel) {
        MdmAtCmd& channel = cscChannel();
        cscOpen(channel, state.comPort, false);
        readNam(channel, currentNam(), &progress);
        setCdpdMode(channel);
        progress.setPos(kProgressDone);
        Sleep(kNamSettleMs);
        cscClose(channel);
    }

    savedAccount() = currentAccount();
    savedNam() = currentNam();

    enableControl(kIdNext, true);
    showControl(kIdProgress, false);
    state.busy = false;
    nudgePointer();
    state.detectionDone = true;
    PostMessageA(dialog, WM_COMMAND, kIdNext, 0);
}

bool ModemPage::locateModem() {
    WizardState& state = wizard();
    ProgressBarSink progress(progressBar_);
    StatusTextSink status(statusText_);
    showControl(kIdProgress, true);
    showControl(kIdStatusText, true);
    progress.setPos(0);

    if (state.restartPending && state.comPort[0] != '\0') {
        // This run follows the restart an earlier run asked for: nothing is searched or installed.
        // (Without a port, from "Auto detect" on a later visit of the page, the modem is searched.)
        if (isDetectionBaudRate(state.baudRate)) setCdpdBaudRate(cdpdChannel(), state.baudRate);
        return true;
    }

    DWORD baud = state.baudRate;
    BYTE pppCapable = state.usePpp ? 1 : 0;
    int result = state.autoDetect
                     ? autoDetectModem(cdpdChannel(), &progress, &status, state.comPort, kComPortSize,
                                       state.modemType, baud, pppCapable)
                     : checkModemOnPort(cdpdChannel(), &progress, &status, state.comPort, state.modemType, baud,
                                        pppCapable, false);
    state.baudRate = baud;
    state.usePpp = pppCapable != 0;

    std::string message;
    if (result == 1) {
        progress.setPos(kProgressFound);
        if (installModemProfile(instance, status)) {
            progress.setPos(kProgressInstalled);
            return true;
        }
        if (state.closing) return false;
        message = fillText(loadText(kStrNoModemProfile), {state.comPort});
    } else {
        if (state.closing) return false;
        message = loadText(static_cast<UINT>(result));
        if (result == kStrNoAnswer || result == kStrWrongModel)
            message = fillText(message, {state.comPort, state.comPort});
    }
    setControlText(kIdMessageText, message.c_str());
    showControl(kIdMessageText, true);
    setControlText(kIdStatusCaption, "");
    setControlText(kIdStatusText, "");
    return false;
}

}  // namespace zz

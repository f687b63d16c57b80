// WizardState: the one record of global variables that the wizard's pages and its worker threads
// share for the whole run. The workers write it without locks while the interface shows a page
// that cannot be left; every field a worker touches while the interface may look at it is atomic.
#pragma once

#include <atomic>

#include "carrier_lists.h"
#include "modemlink/modem_type.h"
#include "win32.h"
#include "zuravud/zuravud_types.h"

namespace zz {

// What the wizard configures (setupMode).
inline constexpr int kSetupBoth = 0;
inline constexpr int kSetupCscOnly = 1;
inline constexpr int kSetupCdpdOnly = 2;

inline constexpr int kComPortSize = 52;
inline constexpr int kTextSize = 512;
inline constexpr int kExplanationSize = 10000;
inline constexpr DWORD kDefaultBaudRate = 19200;

struct WizardState {
    HINSTANCE hInstance = nullptr;
    HWND hMainWnd = nullptr;
    char className[32] = {};
    char windowTitle[kTextSize] = {};
    char caption[kTextSize] = {};
    OSType osType = static_cast<OSType>(0);

    // Chosen on the modem page and by the detection worker.
    std::atomic<MODEM_TYPE> modemType{static_cast<MODEM_TYPE>(0)};
    char modelName[64] = {};
    char comPort[kComPortSize] = {};
    std::atomic<bool> autoDetect{false};
    std::atomic<DWORD> baudRate{kDefaultBaudRate};
    std::atomic<bool> usePpp{false};
    std::atomic<bool> pppLogon{false};
    std::atomic<bool> savedValuesFound{false};
    std::atomic<bool> restartPending{false};

    // What is set up, from the model and the user's choice.
    std::atomic<int> setupMode{kSetupBoth};
    std::atomic<bool> cdpdOnlyModel{false};
    std::atomic<bool> cscOnlyModel{false};

    // Flags of the page flow and of the workers.
    std::atomic<bool> detectionDone{false};
    std::atomic<bool> cdpdRunTest{false};
    std::atomic<bool> cscRunTest{false};
    std::atomic<bool> wentBack{false};
    std::atomic<bool> busy{false};
    std::atomic<bool> closing{false};

    char dnsAddress[kTextSize] = {};
    char connectoidName[kTextSize] = {};
    char cscPhoneNumber[kTextSize] = {};

    CdpdCarrier cdpdCarriers[kMaxCarriers] = {};
    int cdpdCarrierCount = 0;
    CscCarrier cscCarriers[kMaxCarriers] = {};
    int cscCarrierCount = 0;

    char resultText[kTextSize] = {};
    char explanationText[kExplanationSize] = {};
    HWND explanationWindow = nullptr;
};

// The wizard's state for this run.
WizardState& wizard();

}  // namespace zz

namespace zz {

// Puts every field back to its start value (a new run; used by tests).
void resetWizardState();

}  // namespace zz

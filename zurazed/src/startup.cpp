// The wizard's start-up: one copy at a time, never beside another program of the suite, only for
// administrators; then the main window, the carrier lists and the pages.
#include <string>

#include "carrier_lists.h"
#include "modemlink/program_directory.h"
#include "wizard_globals.h"
#include "wizard_shell.h"
#include "wizard_state.h"
#include "wizard_text.h"
#include "zurazed_ids.h"

namespace zz {
namespace {

// The other programs of the suite, in the order they are looked for.
struct OtherProgram {
    UINT classId;
    UINT nameId;
};
constexpr OtherProgram kOtherPrograms[] = {
    {kStrZededarClass, kStrZededarName},       // the CDPD monitor
    {kStrToolkitClass, kStrToolkitName},       // the configuration tool
    {kStrCscMonitorClass, kStrCscMonitorName}, // the CSC monitor
};

// Brings a running copy of the wizard to the front; true when there is one.
bool activateRunningCopy() {
    const WizardState& state = wizard();
    HWND running = FindWindowA(state.className, state.windowTitle);
    if (!running) return false;
    ShowWindow(running, SW_SHOWNORMAL);
    SetForegroundWindow(running);
    return true;
}

// Names the first other program of the suite that runs; true when one does.
bool refuseBesideOtherProgram() {
    const WizardState& state = wizard();
    for (const OtherProgram& other : kOtherPrograms) {
        if (!FindWindowA(loadText(other.classId).c_str(), nullptr)) continue;
        std::string text = fillText(loadText(kStrPleaseClose), {loadText(other.nameId), state.caption});
        MessageBoxA(nullptr, text.c_str(), state.caption, MB_OK);
        return true;
    }
    return false;
}

void loadCarrierLists(HINSTANCE instance) {
    WizardState& state = wizard();
    char directory[MAX_PATH] = {};
    getProgramDirectory(instance, directory, sizeof directory);
    std::string cdpdPath = std::string(directory) + loadText(kStrCdpdCarrierFile);
    std::string cscPath = std::string(directory) + loadText(kStrCscCarrierFile);
    state.cdpdCarrierCount = loadCdpdCarriers(cdpdPath.c_str(), state.cdpdCarriers, kMaxCarriers);
    state.cscCarrierCount = loadCscCarriers(cscPath.c_str(), state.cscCarriers, kMaxCarriers);
}

}  // namespace

bool initInstance(HINSTANCE instance, int show, HWND parent, PageManager& pages) {
    WizardState& state = wizard();
    copyText(state.windowTitle, loadText(kStrWindowTitle));
    copyText(state.caption, loadText(kStrCaption));
    copyText(state.className, loadText(kStrClassName));

    if (activateRunningCopy()) return false;
    if (refuseBesideOtherProgram()) return false;
    if (installer().isAdminAccess() == 0) {
        MessageBoxA(nullptr, loadText(kStrNoAdminRights).c_str(), kIllegalOperationCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    HWND window = CreateWindowExA(WS_EX_WINDOWEDGE, state.className, state.windowTitle,
                                  WS_VISIBLE | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                                  parent, nullptr, instance, nullptr);
    if (!window) return false;
    state.hMainWnd = window;

    HANDLE smallIcon = LoadImageA(instance, MAKEINTRESOURCEA(kIconProgram), IMAGE_ICON, kSmallIconSize,
                                  kSmallIconSize, 0);
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    ShowWindow(window, show);

    loadCarrierLists(instance);
    InitCommonControls();
    state.osType = installer().GetOSVersionString();
    createPages(pages, window, instance);
    state.explanationText[0] = '\0';
    return true;
}

}  // namespace zz

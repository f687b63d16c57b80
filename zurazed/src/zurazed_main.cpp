// Zurazed, the setup wizard: prepares the PC and a Zaverav modem for CDPD and circuit-switched
// service. The command line is not interpreted.
#include "page_manager.h"
#include "wizard_globals.h"
#include "wizard_shell.h"
#include "wizard_state.h"
#include "worker_threads.h"

namespace {

// How long the end of the program waits for a worker that is still busy with the modem.
constexpr DWORD kWorkerEndWaitMs = 3000;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)commandLine;
    zz::installer();   // the installation library's object exists before anything runs
    // Pages are deleted with the manager at the end, unless a worker still uses one of them.
    static zz::PageManager* pages = new zz::PageManager();
    zz::WizardState& state = zz::wizard();
    state.hInstance = instance;
    // The pages post themselves their deferred set-up while they are created, before the message
    // loop runs: make sure this thread has its message queue from the start.
    MSG peeked;
    PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE);
    int result = 0;
    if ((previous || zz::registerWindowClass(instance)) && zz::initInstance(instance, show, nullptr, *pages))
        result = zz::runMessageLoop(instance, *pages);
    // A worker may still be talking to the modem (the wizard was closed under it): let it see
    // that the wizard closes and end, so that nothing it uses goes away beneath it.
    state.closing = true;
    if (zz::waitForWorkers(kWorkerEndWaitMs)) delete pages;
    return result;
}

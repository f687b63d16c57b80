// ModemPage (dialog 409), the first page: the user picks the modem model and a COM port (or
// "Auto detect") and presses Next. A worker thread then finds the modem, has the installation
// library prepare Windows for it, settles the link protocol and the setup mode, reads the CDPD
// account and the NAM out of the modem and finally presses Next on the page by itself.
#pragma once

#include <string>

#include "wizard_page.h"

namespace zz {

class ModemPage : public WizardPage {
public:
    void onCreate() override;
    void onDestroy() override;
    void onShow() override;
    bool onNext() override;
    INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The worker's body (a thread start routine; `page` is the ModemPage).
    static DWORD WINAPI detectionWorker(LPVOID page);

private:
    void startDetection();
    // Saved values of an earlier run, the two lists and the version line (once, after creation).
    void initialise();
    void fillModelList();
    void fillPortList();
    // On the worker thread.
    void runDetection();
    bool locateModem();
    void failDetection();
    std::string selectedText(int listId, int* position) const;

    HWND progressBar_ = nullptr;
    HWND statusText_ = nullptr;
    HWND messageText_ = nullptr;
};

}  // namespace zz

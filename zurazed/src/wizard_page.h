// WizardPage: one page of the wizard, a modeless child dialog of the main window backed by a
// page object. The page manager creates the dialogs, links the pages in a fixed order and calls
// these operations; page classes override the ones they need.
//
// All operations run on the interface thread. Worker threads of a page only post or send
// messages to its dialog (see the control requests below).
#pragma once

#include "win32.h"

namespace zz {

class PageManager;

class WizardPage {
public:
    WizardPage() = default;
    virtual ~WizardPage() = default;
    WizardPage(const WizardPage&) = delete;
    WizardPage& operator=(const WizardPage&) = delete;

    // Called once, right after the dialog exists.
    virtual void onCreate() {}
    // Called once, when the wizard closes.
    virtual void onDestroy() {}
    // Called each time the page becomes current; the base gives the default focus.
    virtual void onShow();
    // Called when the page is left by Next or Back.
    virtual void onHide() {}
    // True: the page may be left forward (backward).
    virtual bool onNext() { return true; }
    virtual bool onBack() { return true; }
    // Leave forward (backward) when the page allows it.
    virtual void goNext();
    virtual void goBack();
    // Closes the wizard through the manager.
    virtual void cancel();
    // The page's dialog procedure; page classes handle their own messages first and end with
    // this base behaviour (wait cursor, Cancel, Back, Next, control requests).
    virtual INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND dialog = nullptr;
    HINSTANCE instance = nullptr;
    int index = 0;
    WizardPage* previous = nullptr;
    WizardPage* next = nullptr;
    HWND savedFocus = nullptr;

protected:
    HWND item(int id) const { return GetDlgItem(dialog, id); }
    // Fills static control 1104 with the maker's logo and shows it.
    void showLogo();
    // Focus to the first enabled control among Next, Run Test, Back and Cancel; an edit field
    // there gets its text selected.
    void setDefaultFocus();
    // Posts WM_COMMAND `command` to another page's dialog (pass-through) or to this one.
    static void postCommand(const WizardPage* page, int command);

    // Control changes that are safe from any thread: served by the page's own thread.
    void enableControl(int id, bool enable) const;
    void showControl(int id, bool show) const;
    void setControlText(int id, const char* text) const;
};

// The first enabled control among Next (121), Run Test (122), Back (120) and Cancel (2) of a
// page dialog; null when none is.
HWND firstEnabledNavigationControl(HWND dialog);

}  // namespace zz

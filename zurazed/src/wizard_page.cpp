#include "wizard_page.h"

#include "page_manager.h"
#include "wizard_state.h"
#include "zurazed_ids.h"

namespace zz {

namespace {
constexpr int kNavigationControls[] = {kIdNext, kIdCdpdRunTest, kIdBack, kIdCancel};
}

HWND firstEnabledNavigationControl(HWND dialog) {
    for (int id : kNavigationControls) {
        HWND control = GetDlgItem(dialog, id);
        if (control && IsWindowEnabled(control)) return control;
    }
    return nullptr;
}

void WizardPage::onShow() { setDefaultFocus(); }

void WizardPage::setDefaultFocus() {
    HWND control = firstEnabledNavigationControl(dialog);
    if (!control) return;
    SetFocus(control);
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

void WizardPage::goNext() {
    if (!onNext()) return;
    if (!next) return;
    onHide();
    ShowWindow(dialog, SW_HIDE);
    ShowWindow(next->dialog, SW_SHOW);
    if (PageManager* manager = PageManager::instance()) manager->setCurrentPage(next);
    next->onShow();
}

void WizardPage::goBack() {
    if (!onBack()) return;
    if (!previous) return;
    onHide();
    ShowWindow(dialog, SW_HIDE);
    ShowWindow(previous->dialog, SW_SHOW);
    if (PageManager* manager = PageManager::instance()) manager->setCurrentPage(previous);
    previous->onShow();
}

void WizardPage::cancel() {
    if (PageManager* manager = PageManager::instance()) manager->closeWizard();
}

INT_PTR WizardPage::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)window;
    switch (message) {
    case WM_SETCURSOR:
        if (wizard().busy) {
            SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        // The notification code is not looked at: a posted command acts as a click.
        switch (LOWORD(wParam)) {
        case kIdCancel:
            cancel();
            return TRUE;
        case kIdBack:
            goBack();
            return TRUE;
        case kIdNext:
            goNext();
            return TRUE;
        default:
            return FALSE;
        }
    case kMsgEnableControl:
        EnableWindow(item(static_cast<int>(wParam)), lParam ? TRUE : FALSE);
        return TRUE;
    case kMsgShowControl:
        ShowWindow(item(static_cast<int>(wParam)), lParam ? SW_SHOW : SW_HIDE);
        return TRUE;
    default:
        return FALSE;
    }
}

void WizardPage::showLogo() {
    HANDLE logo = LoadImageA(instance, MAKEINTRESOURCEA(kIconLogo), IMAGE_ICON, kLogoWidth, kLogoHeight, 0);
    SendDlgItemMessageA(dialog, kIdLogo, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(logo));
    ShowWindow(item(kIdLogo), SW_SHOW);
}

void WizardPage::postCommand(const WizardPage* page, int command) {
    if (page) PostMessageA(page->dialog, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void WizardPage::enableControl(int id, bool enable) const {
    SendMessageA(dialog, kMsgEnableControl, static_cast<WPARAM>(id), enable ? TRUE : FALSE);
}

void WizardPage::showControl(int id, bool show) const {
    SendMessageA(dialog, kMsgShowControl, static_cast<WPARAM>(id), show ? TRUE : FALSE);
}

void WizardPage::setControlText(int id, const char* text) const {
    SendMessageA(item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace zz

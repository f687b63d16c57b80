#include "page_manager.h"

#include "wizard_state.h"

namespace zz {

namespace {
PageManager* g_manager = nullptr;
}

PageManager::PageManager() { g_manager = this; }

PageManager::~PageManager() {
    for (WizardPage* page = first_; page;) {
        WizardPage* following = page->next;
        delete page;
        page = following;
    }
    if (g_manager == this) g_manager = nullptr;
}

PageManager* PageManager::instance() { return g_manager; }

void PageManager::callOnDestroy() {
    for (WizardPage* page = first_; page; page = page->next) page->onDestroy();
}

void PageManager::closeWizard() {
    wizard().closing = true;
    callOnDestroy();
    if (wizard().hMainWnd) DestroyWindow(wizard().hMainWnd);
}

void PageManager::destroyPages() {
    callOnDestroy();
    if (wizard().hMainWnd) DestroyWindow(wizard().hMainWnd);
}

HWND PageManager::addPage(WizardPage* page, int dialogId, int index) {
    WizardPage* last = first_;
    while (last && last->next) last = last->next;

    HWND dialog = CreateDialogParamA(instance_, MAKEINTRESOURCEA(dialogId), parent_, &PageManager::dialogProc, 0);
    if (!dialog) return nullptr;

    page->dialog = dialog;
    page->instance = instance_;
    page->index = index;
    page->previous = last;
    page->next = nullptr;
    if (last) last->next = page;

    // The main window takes the size of a page and its caption.
    RECT rect{};
    GetWindowRect(dialog, &rect);
    SetWindowPos(parent_, nullptr, 0, 0, rect.right - rect.left,
                 rect.bottom - rect.top + GetSystemMetrics(SM_CYCAPTION), SWP_NOMOVE | SWP_NOZORDER);

    page->onCreate();

    if (!first_) first_ = page;
    current_ = page;
    ++count_;
    return dialog;
}

bool PageManager::showPage(int n) {
    if (n > count_) return false;
    for (WizardPage* page = first_; page; page = page->next) ShowWindow(page->dialog, SW_HIDE);
    WizardPage* page = first_;
    for (int step = 1; step < n && page; ++step) {
        if (!page->next) break;
        page = page->next;
    }
    if (!page || !page->dialog) return false;
    page->onShow();
    ShowWindow(page->dialog, SW_SHOW);
    current_ = page;
    return true;
}

bool PageManager::filterDialogMessage(MSG* message) {
    for (WizardPage* page = first_; page; page = page->next) {
        if (page->dialog && IsDialogMessageA(page->dialog, message)) return true;
    }
    return false;
}

void PageManager::activate(bool active) {
    if (!current_) return;
    if (active) {
        HWND target = current_->savedFocus;
        if (!target || !IsWindow(target) || !IsWindowEnabled(target)) target = firstEnabledNavigationControl(current_->dialog);
        if (target) SetFocus(target);
    } else {
        current_->savedFocus = GetFocus();
    }
}

INT_PTR CALLBACK PageManager::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PageManager* manager = g_manager;
    if (!manager) return FALSE;
    for (WizardPage* page = manager->first_; page; page = page->next) {
        if (page->dialog == window) return page->handleMessage(window, message, wParam, lParam);
    }
    return FALSE;
}

}  // namespace zz

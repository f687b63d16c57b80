// PageManager: shows the wizard's pages one at a time inside the main window. It creates each
// page's dialog, keeps the pages in a doubly linked list in a fixed order, moves between
// neighbours when a page allows it, routes every page dialog's messages to its page object, gives
// the pages the dialog keyboard interface, keeps the focus across activation changes and closes
// the wizard.
//
// There is one manager; constructing it makes it the one the shared dialog procedure serves.
// The manager owns the page objects it linked and deletes them when it is destroyed (without
// calling onDestroy).
#pragma once

#include "wizard_page.h"

namespace zz {

class PageManager {
public:
    PageManager();
    virtual ~PageManager();
    PageManager(const PageManager&) = delete;
    PageManager& operator=(const PageManager&) = delete;

    // Sets `closing`, calls every page's onDestroy in list order, then destroys the main window.
    virtual void closeWizard();
    // The same without setting `closing` (the main window's command 2).
    virtual void destroyPages();

    // Where the page dialogs are created; set before the pages are added.
    void setParent(HWND window) { parent_ = window; }
    void setInstance(HINSTANCE instance) { instance_ = instance; }

    // Creates the page's dialog from resource `dialogId` and links the page at the end of the
    // list; the page becomes current and belongs to the manager. Returns the dialog, or null when
    // it cannot be created (the page is then not linked and stays the caller's).
    HWND addPage(WizardPage* page, int dialogId, int index);
    // Hides every page and shows page n (0 and 1 both give the first page).
    bool showPage(int n);
    // Offers the message to every page dialog in list order (hidden ones too); true when one of
    // them handled it (it must then not be dispatched).
    bool filterDialogMessage(MSG* message);
    // The main window was activated (true) or deactivated (false).
    void activate(bool active);

    WizardPage* firstPage() const { return first_; }
    WizardPage* currentPage() const { return current_; }
    void setCurrentPage(WizardPage* page) { current_ = page; }
    int pageCount() const { return count_; }
    HWND parent() const { return parent_; }

    // The manager the shared dialog procedure serves.
    static PageManager* instance();
    // The dialog procedure of every page: finds the page of the window and lets it handle the
    // message; false for a window that belongs to no linked page.
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void callOnDestroy();

    HWND parent_ = nullptr;
    HINSTANCE instance_ = nullptr;
    WizardPage* first_ = nullptr;
    int count_ = 0;
    WizardPage* current_ = nullptr;
};

}  // namespace zz

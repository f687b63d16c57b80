// The six pages of the wizard, in their list order.
#include <memory>

#include "cdpd_setup_page.h"
#include "cdpd_test_page.h"
#include "csc_setup_page.h"
#include "csc_test_page.h"
#include "mode_choice_page.h"
#include "modem_page.h"
#include "wizard_shell.h"
#include "zurazed_ids.h"

namespace zz {

namespace {

void add(PageManager& pages, std::unique_ptr<WizardPage> page, int dialogId, int index) {
    if (pages.addPage(page.get(), dialogId, index)) page.release();
}

}  // namespace

void createPages(PageManager& pages, HWND parent, HINSTANCE instance) {
    pages.setParent(parent);
    pages.setInstance(instance);
    add(pages, std::make_unique<ModemPage>(), kDlgModemPage, 0);
    add(pages, std::make_unique<ModeChoicePage>(), kDlgModeChoicePage, 1);
    add(pages, std::make_unique<CscSetupPage>(), kDlgCscSetupPage, 2);
    add(pages, std::make_unique<CscTestPage>(), kDlgCscTestPage, 3);
    add(pages, std::make_unique<CdpdSetupPage>(), kDlgCdpdSetupPage, 4);
    add(pages, std::make_unique<CdpdTestPage>(), kDlgCdpdTestPage, 5);
    pages.showPage(0);
}

}  // namespace zz

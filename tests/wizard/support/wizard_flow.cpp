#include "wizard_flow.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace wiztest {

namespace {

// A control that only one page has, for each page.
struct PageMark {
    int page;
    int control;
};
constexpr PageMark kPageMarks[] = {
    {kModemPage, 1032},     {kModeChoicePage, 1055}, {kCscSetupPage, 1075},
    {kCscTestPage, 1081},   {kCdpdSetupPage, 1090},  {kCdpdTestPage, 1095},
};

}  // namespace

int currentPage(WizardSession& session) {
    for (const PageMark& mark : kPageMarks)
        if (session.visible(mark.control)) return mark.page;
    return 0;
}

bool waitForPage(WizardSession& session, int page, int timeoutMs) {
    return WizardSession::waitUntil([&] { return currentPage(session) == page; }, timeoutMs);
}

SearchOutcome search(WizardSession& session, const std::string& model, const std::string& port,
                     SearchAnswers answers, int timeoutMs) {
    SearchOutcome outcome;
    EXPECT_TRUE(waitForPage(session, kModemPage));
    // The lists are filled once the page has read the saved values; the version line comes last.
    EXPECT_TRUE(session.waitForText(1021, "Version: 4.3.1"));
    if (!model.empty()) session.select(1032, model);
    session.select(1031, port);
    bool messageBefore = session.visible(1073);
    session.click(121);
    bool started = false;
    WizardSession::waitUntil([&] {
        if (session.dialogShown(1101)) {
            outcome.protocolAsked = true;
            session.clickInDialog(1101, answers.ppp ? 1101 : 1100);
            return false;
        }
        if (session.dialogShown(7)) {
            outcome.logonAsked = true;
            session.clickInDialog(7, answers.logon ? 6 : 7);
            return false;
        }
        int page = currentPage(session);
        if (page != kModemPage && page != 0) {
            outcome.page = page;
            return true;
        }
        if (page == kModemPage) {
            // The search has run once Next was disabled; it has ended when Next is enabled again.
            bool nextEnabled = session.enabled(121);
            if (!nextEnabled) started = true;
            if ((started || !messageBefore) && nextEnabled && session.visible(1073)) {
                outcome.page = kModemPage;
                outcome.message = session.text(1073);
                return true;
            }
        }
        return false;
    }, timeoutMs);
    return outcome;
}

void unmapHostComPorts(WizardSession& session) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(session.root() / "dosdevices", ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("com", 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

void installMakerInfFiles(WizardSession& session, const std::string& windowsInfFolder) {
    std::filesystem::path folder = session.root() / "drive_c" / windowsInfFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const char* inf : {"zaduru.inf", "zerivireva.inf"})
        std::filesystem::copy_file(WizardSession::program(inf), folder / inf,
                                   std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace wiztest

namespace wiztest {

std::optional<std::string> registryValue(HKEY hive, const std::string& key, const std::string& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(hive, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0;
    BYTE data[1024] = {};
    DWORD size = sizeof data;
    LONG result = RegQueryValueExA(opened, name.c_str(), nullptr, &type, data, &size);
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS) return std::nullopt;
    if (type == REG_DWORD) return std::to_string(*reinterpret_cast<DWORD*>(data));
    return std::string(reinterpret_cast<char*>(data), size > 0 && data[size - 1] == 0 ? size - 1 : size);
}

}  // namespace wiztest

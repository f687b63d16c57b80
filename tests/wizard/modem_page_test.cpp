// The modem page's start from the values of an earlier run, and a search without a chosen model.
#include <gtest/gtest.h>

#include <cstring>

#include "win32.h"
#include "wizard_flow.h"
#include "wizard_session.h"

namespace wiztest {
namespace {

void saveEarlierRun(const char* port, const char* model) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Diduvav Ura\\Zededar 4-2\\Zurazed", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "ComPort", 0, REG_SZ, reinterpret_cast<const BYTE*>(port), static_cast<DWORD>(std::strlen(port) + 1));
    RegSetValueExA(key, "ModemType", 0, REG_SZ, reinterpret_cast<const BYTE*>(model),
                   static_cast<DWORD>(std::strlen(model) + 1));
    RegCloseKey(key);
}

struct SavedRow {
    const char* port;
    const char* model;
    const char* shownPort;
    const char* shownModel;
};

TEST(ModemPage, TheValuesOfAnEarlierRunAreSelected) {
    const SavedRow rows[] = {
        {"COM3", "RV60", "COM3", "RV60"},
        {"COM9", "KT45", "Auto detect", "KT45"},   // a port the list does not have
        {"COM2", "ZC50", "COM2", "Rovederir 50"},
        {"com2", "kt50", "Auto detect", "KT40"},   // both compared exactly
    };
    for (const SavedRow& row : rows) {
        SCOPED_TRACE(std::string(row.port) + " " + row.model);
        WizardSession session;
        saveEarlierRun(row.port, row.model);
        session.startWizard();
        ASSERT_TRUE(session.waitForWizardWindow());
        ASSERT_TRUE(session.waitForText(1021, "Version: 4.3.1"));
        EXPECT_EQ(session.text(1031), row.shownPort);
        EXPECT_EQ(session.text(1032), row.shownModel);
    }
}

TEST(ModemPage, NextWithoutAChosenModelSearchesForAKt40) {
    WizardSession session({zv::OsFlavour::Win98});
    unmapHostComPorts(session);
    session.startModem("KT40");
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    SearchOutcome outcome = search(session, "", "Auto detect", {.ppp = false});
    EXPECT_EQ(outcome.page, kCdpdSetupPage) << outcome.message;
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, "Software\\Diduvav Ura\\Zededar 4-2\\Zurazed", "ModemType"), "KT40");
}

}  // namespace
}  // namespace wiztest

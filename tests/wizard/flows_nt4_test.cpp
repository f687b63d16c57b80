// A run on Windows NT 4 with an RV60: the modem installed by the system is found on its port, the
// user sets up CDPD only, and the finish opens the NT 4 Start-menu folder.
#include <gtest/gtest.h>

#include "wizard_flow.h"
#include "wizard_session.h"

namespace wiztest {
namespace {

const char kSettingsKey[] = "Software\\Diduvav Ura\\Zededar 4-2\\Zurazed";

TEST(WizardNt4, Rv60SetUpForCdpdOnly) {
    WizardSession session({zv::OsFlavour::Nt4});
    unmapHostComPorts(session);
    session.startModem("RV60", "COM2");
    session.installWindowsModem("RVNT", "Zaverav RV60 NT", "COM2");
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    EXPECT_TRUE(session.waitForTextContaining(1066, "approved PCMCIA driver"));

    SearchOutcome outcome = search(session, "RV60", "COM2", {.ppp = false});
    ASSERT_EQ(outcome.page, kModeChoicePage) << outcome.message;
    EXPECT_TRUE(outcome.protocolAsked);
    EXPECT_FALSE(outcome.logonAsked);   // NT 4 does not ask
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "ModemType"), "RV60");
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "PPPSupport"), "0");

    session.click(1057);   // CDPD only
    session.click(121);
    ASSERT_TRUE(waitForPage(session, kCdpdSetupPage));
    EXPECT_EQ(session.text(1090), "0080C7A60001942");
    session.select(1017, "Prairie Mobile Data - 1-888-555-0123");
    EXPECT_EQ(session.text(1018), "203.0.113.10");
    EXPECT_EQ(session.text(1019), "A Preferred");
    session.type(1016, "10.20.30.40");
    session.click(121);
    ASSERT_TRUE(session.waitForWizardEnd());

    auto state = session.modemState("COM2");
    EXPECT_EQ(state["nei1"], "10.20.30.40");
    EXPECT_EQ(state["reg174"], "1");
    EXPECT_EQ(state["reg45"], "3");   // SLIP
    EXPECT_NE(session.debugLog().find(
                  "ShellExecute: open C:\\winnt\\profiles\\all users\\start menu\\programs\\zaverav zededar"),
              std::string::npos)
        << session.debugLog();
}

}  // namespace
}  // namespace wiztest

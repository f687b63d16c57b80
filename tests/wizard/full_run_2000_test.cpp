// The whole setup of a KT50 for both services on Windows 2000, found by "Auto detect": what the
// modem, the registry and the dial-up entry hold afterwards, and the folder the finish opens.
#include <gtest/gtest.h>

#include <cstring>

#include "win32.h"
#include "wizard_flow.h"
#include "wizard_session.h"

namespace wiztest {
namespace {

const char kSettingsKey[] = "Software\\Diduvav Ura\\Zededar 4-2\\Zurazed";
const char kZededar2Key[] = "Software\\Diduvav Ura\\Zededar 4-2\\Zededar2";

TEST(Wizard2000, ConfiguresAKt50ForBothServices) {
    WizardSession session({zv::OsFlavour::Win2k});
    unmapHostComPorts(session);
    session.startModem("KT50", "COM3");
    session.installWindowsModem("MODEM", "Zaverav KT50 CDPD", "COM1");   // installed on another port
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());

    // Modem page: "Auto detect" finds the modem; PPP is chosen; Windows 2000 asks no log-on.
    SearchOutcome outcome = search(session, "KT50", "Auto detect", {.ppp = true});
    ASSERT_EQ(outcome.page, kModeChoicePage) << outcome.message;
    EXPECT_TRUE(outcome.protocolAsked);
    EXPECT_FALSE(outcome.logonAsked);

    // Mode choice: nothing chosen, Next disabled until an option is clicked.
    EXPECT_FALSE(session.enabled(121));
    EXPECT_FALSE(session.checked(1055));
    EXPECT_FALSE(session.checked(1056));
    EXPECT_FALSE(session.checked(1057));
    session.click(1055);
    EXPECT_TRUE(session.enabled(121));
    session.click(121);

    // CSC setup: the NAM, system ID and side preference, written on Next.
    ASSERT_TRUE(waitForPage(session, kCscSetupPage));
    EXPECT_EQ(session.text(121), "&Next >");
    EXPECT_EQ(session.text(1056), "82054E63");
    session.type(1075, "5551234567");
    session.type(1076, "4117");
    session.select(1077, "B Preferred");
    session.click(121);

    // Next passes the CSC test and stops on the CDPD setup page.
    ASSERT_TRUE(waitForPage(session, kCdpdSetupPage));
    EXPECT_EQ(session.text(1090), "0080C7A50001817");
    session.type(1016, "10.1.2.3");
    session.type(1018, "198.51.100.53");
    session.select(1019, "B Only");
    session.click(121);
    ASSERT_TRUE(session.waitForWizardEnd());

    // The modem: the NAM, the NEI of the active account (1) and the side preference typed.
    auto state = session.modemState();
    EXPECT_EQ(state["nam1.phone"], "5551234567");
    EXPECT_EQ(state["nam1.sid"], "4117");
    EXPECT_EQ(state["nam1.side"], "3");   // B Preferred
    EXPECT_EQ(state["reg176"], "1");
    EXPECT_EQ(state["nei1"], "10.1.2.3");
    EXPECT_EQ(state["reg174"], "4");      // B Only
    EXPECT_EQ(state["reg45"], "4");       // PPP
    EXPECT_EQ(state["reg46"], "4");       // left in CDPD mode

    // The installation record.
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "ComPort"), "COM3");
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "ModemType"), "KT50");
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "PPPSupport"), "1");
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "BaudRate"), "19200");
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kZededar2Key, "ModemType"), "KT50");
    // The installed modem was moved to the port the modem was found on.
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE,
                            "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}\\0000",
                            "AttachedTo"),
              "COM3");

    // The dial-up entry: PPP, with the DNS address typed.
    RASENTRYA entry{};
    entry.dwSize = sizeof entry;
    DWORD size = sizeof entry;
    ASSERT_EQ(RasGetEntryPropertiesA(nullptr, "ZededarCDPD", &entry, &size, nullptr, nullptr), 0u);
    EXPECT_EQ(entry.ipaddrDns.a, 198);
    EXPECT_EQ(entry.ipaddrDns.b, 51);
    EXPECT_EQ(entry.ipaddrDns.c, 100);
    EXPECT_EQ(entry.ipaddrDns.d, 53);
    EXPECT_EQ(entry.dwFramingProtocol, static_cast<DWORD>(RASFP_Ppp));

    // The finish asked the shell to open the monitors' folder.
    EXPECT_NE(session.debugLog().find(
                  "ShellExecute: open C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Zaverav Zededar"),
              std::string::npos)
        << session.debugLog();
}

}  // namespace
}  // namespace wiztest

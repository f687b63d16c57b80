// Runs on Windows 95 and 98: the profile installation that restarts Windows and the run that
// follows it, the CSC-only and CDPD-only models, the log-on question.
#include <gtest/gtest.h>

#include <string>

#include "zv/programs.h"

#include "wizard_flow.h"
#include "wizard_session.h"

namespace wiztest {
namespace {

const char kSettingsKey[] = "Software\\Diduvav Ura\\Zededar 4-2\\Zurazed";
const char kRunOnceKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The running wizard's process (0 when none runs).
pid_t wizardPid(WizardSession&) {
    for (const zv::RunningProgram& program : zv::runningPrograms())
        if (program.name == "zurazed" && zv::processAlive(program.pid)) return program.pid;
    return 0;
}

std::string commandLineOf(pid_t pid) {
    std::string text = zv::testing::readFile("/proc/" + std::to_string(pid) + "/cmdline");
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
    return n;
}

TEST(Wizard9x, InstallsTheProfileRestartsAndGoesOnWithoutSearching) {
    WizardSession session({zv::OsFlavour::Win98});
    unmapHostComPorts(session);
    installMakerInfFiles(session, "WINDOWS/INF");
    session.startModem("KT50");
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    ASSERT_TRUE(waitForPage(session, kModemPage));
    session.select(1032, "KT50");
    session.select(1031, "COM3");
    session.click(121);

    // The installation library announces the restart with the wizard's message.
    auto box = session.waitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ((*box)["caption"].asString(), "Zurazed");
    EXPECT_EQ((*box)["text"].asString(),
              "Zurazed has installed the appropriate modem profiles.  For these components to take effect, you must "
              "restart your computer.  Before clicking 'OK', make sure you have saved your work in all other "
              "applications.");
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "Restart"), "1");
    int searchesBefore = count(session.modemTranscript(), "cmd 19200 \"ATI3\"");
    EXPECT_EQ(searchesBefore, 1);
    pid_t firstRun = wizardPid(session);
    session.answerMessageBox(*box, "ok");

    // The restart closes the wizard and runs the stored command once: the wizard with an argument
    // it does not interpret.
    pid_t secondRun = 0;
    ASSERT_TRUE(WizardSession::waitUntil([&] {
        pid_t now = wizardPid(session);
        if (now <= 0 || now == firstRun) return false;
        secondRun = now;
        return true;
    }, 60000));
    EXPECT_NE(commandLineOf(secondRun).find("RunOnRestart"), std::string::npos) << commandLineOf(secondRun);
    EXPECT_FALSE(registryValue(HKEY_LOCAL_MACHINE, kRunOnceKey, "Zurazed").has_value());
    ASSERT_TRUE(session.waitForWizardWindow());
    ASSERT_TRUE(waitForPage(session, kModemPage));
    // The saved choices are shown again.
    ASSERT_TRUE(session.waitForText(1021, "Version: 4.3.1"));
    EXPECT_EQ(session.text(1032), "KT50");
    EXPECT_EQ(session.text(1031), "COM3");

    SearchOutcome outcome = search(session, "", "COM3", {.ppp = true, .logon = true});
    EXPECT_EQ(outcome.page, kModeChoicePage);
    EXPECT_TRUE(outcome.protocolAsked);   // the saved choice was PPP
    EXPECT_TRUE(outcome.logonAsked);      // Windows 98 asks whether to log on
    // No second search: the modem was not asked for its model again.
    EXPECT_EQ(count(session.modemTranscript(), "cmd 19200 \"ATI3\""), searchesBefore);
    EXPECT_FALSE(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "Restart").has_value());
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "PPPSupport"), "1");

    // Back on the modem page with "Auto detect" there is no port to go on with: the modem is
    // searched for after all, and the profile installed before the restart is found in place.
    session.click(120);
    ASSERT_TRUE(waitForPage(session, kModemPage));
    SearchOutcome again = search(session, "", "Auto detect", {.ppp = true, .logon = false});
    EXPECT_EQ(again.page, kModeChoicePage) << again.message;
    EXPECT_EQ(count(session.modemTranscript(), "cmd 19200 \"ATI3\""), searchesBefore + 1);
    EXPECT_FALSE(session.waitForMessageBox(300).has_value());   // no second restart

    // Windows 98 after the restart: Finish closes the wizard without opening the folder.
    session.click(1057);
    session.click(121);
    ASSERT_TRUE(waitForPage(session, kCdpdSetupPage));
    session.type(1016, "10.4.5.6");
    session.click(121);
    ASSERT_TRUE(session.waitForWizardEnd());
    EXPECT_EQ(session.debugLog().find("ShellExecute"), std::string::npos) << session.debugLog();
}

TEST(Wizard9x, Rovederir50ListsHomeOnly) {
    WizardSession session({zv::OsFlavour::Win98});
    unmapHostComPorts(session);
    session.startModem("ZC50");
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    SearchOutcome outcome = search(session, "Rovederir 50", "COM3");
    ASSERT_EQ(outcome.page, kModeChoicePage) << outcome.message;
    session.click(1056);   // CSC only
    session.click(121);
    ASSERT_TRUE(waitForPage(session, kCscSetupPage));
    auto sides = session.control(1077);
    ASSERT_TRUE(sides);
    ASSERT_EQ((*sides)["items"].items.size(), 5u);
    EXPECT_EQ((*sides)["items"][4].asString(), "Home Only");
    session.type(1075, "5551234567");
    session.type(1076, "177");
    session.select(1077, "Home Only");
    session.click(121);
    ASSERT_TRUE(session.waitForWizardEnd());
    EXPECT_EQ(session.modemState()["nam1.side"], "4");
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "ModemType"), "ZC50");
}

TEST(Wizard9x, CscOnlyModelEndsOnTheCscSetupPage) {
    WizardSession session({zv::OsFlavour::Win95});
    unmapHostComPorts(session);
    session.startModem("KT45");
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    SearchOutcome outcome = search(session, "KT45", "COM3");
    ASSERT_EQ(outcome.page, kCscSetupPage);
    EXPECT_FALSE(outcome.protocolAsked);
    EXPECT_FALSE(outcome.logonAsked);
    EXPECT_EQ(session.text(121), "&Finish");
    EXPECT_EQ(session.text(1079),
              "Once you have configured the modem above, you can enter your telephone number below to run a test "
              "that will confirm network communication by dialing your telephone number, or you can click on "
              "'Finish' to escape directly to Windows.");
    EXPECT_EQ(session.text(1056), "82044E50");   // the ESN read from the modem
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "ModemType"), "KT45");

    session.type(1075, "555-867-5309");
    session.type(1076, "26");
    session.click(121);
    EXPECT_EQ(session.answerNextMessageBox(),
              "Invalid NAM.  The Number Assignment Module (NAM) must be a 10 digit phone number.");
    session.type(1075, "5558675309");
    session.select(1077, "A Only");
    session.click(121);
    ASSERT_TRUE(session.waitForWizardEnd());
    auto state = session.modemState();
    EXPECT_EQ(state["nam1.phone"], "5558675309");
    EXPECT_EQ(state["nam1.sid"], "26");
    EXPECT_EQ(state["nam1.side"], "0");
    EXPECT_NE(session.debugLog().find("ShellExecute: open C:\\windows\\start menu\\programs\\zaverav zededar"),
              std::string::npos)
        << session.debugLog();
}

TEST(Wizard9x, CdpdOnlyModelGoesStraightToTheCdpdSetupPage) {
    WizardSession session({zv::OsFlavour::Win98});
    unmapHostComPorts(session);
    session.startModem("KT40");
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    SearchOutcome outcome = search(session, "KT40", "Auto detect", {.ppp = false});
    ASSERT_EQ(outcome.page, kCdpdSetupPage);
    // The modem takes PPP, so the question is asked; "Continue" keeps SLIP and asks nothing more.
    EXPECT_TRUE(outcome.protocolAsked);
    EXPECT_FALSE(outcome.logonAsked);
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "PPPSupport"), "0");
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kSettingsKey, "ComPort"), "COM3");
    EXPECT_EQ(session.text(1090), "0080C7A30001667");   // the EID read from the modem
    EXPECT_EQ(session.text(121), "&Finish");

    // Back passes the CSC pages and the mode choice and stops on the modem page.
    session.click(120);
    EXPECT_TRUE(waitForPage(session, kModemPage));
}

}  // namespace
}  // namespace wiztest

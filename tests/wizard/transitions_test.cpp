// Next and Back through the page-transition table: where each button leads from each page, with
// the pages that are only passed through, and the finishing action that closes the wizard.
#include <gtest/gtest.h>

#include "wizard_flow.h"
#include "wizard_session.h"

namespace wiztest {
namespace {

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
    return n;
}

// A KT50 on COM3 of a Windows 2000 root, the wizard on its modem page.
class Transitions : public ::testing::Test {
protected:
    void SetUp() override {
        unmapHostComPorts(session_);
        session_.startModem("KT50", "COM3");
        session_.installWindowsModem("MODEM", "Zaverav KT50 CDPD", "COM3");
        session_.startWizard();
        ASSERT_TRUE(session_.waitForWizardWindow());
    }
    void press(int id, int expectedPage) {
        session_.click(id);
        ASSERT_TRUE(waitForPage(session_, expectedPage))
            << "pressed " << id << ", expected page " << expectedPage << ", shown " << currentPage(session_);
    }
    void chooseMode(int button, int expectedPage) {
        session_.click(button);
        press(121, expectedPage);
    }
    void fillNam() {
        session_.type(1075, "5551234567");
        session_.type(1076, "4117");
    }
    void fillCdpd() {
        session_.type(1016, "10.1.2.3");
        session_.type(1018, "198.51.100.53");
    }
    bool finished() {
        return session_.waitForWizardEnd() &&
               session_.debugLog().find("ShellExecute: open C:\\Documents and Settings\\All Users\\Start Menu\\"
                                        "Programs\\Zaverav Zededar") != std::string::npos;
    }
    WizardSession session_;
};

TEST_F(Transitions, ForwardAndBackAcrossEveryPage) {
    // modem --Next (both services)--> mode choice --Back--> modem
    ASSERT_EQ(search(session_, "KT50", "COM3").page, kModeChoicePage);
    press(120, kModemPage);
    // Coming back, the lists keep their choice; Next searches again.
    EXPECT_EQ(session_.text(1032), "KT50");
    ASSERT_EQ(search(session_, "", "COM3").page, kModeChoicePage);

    // mode choice --Next ("both")--> CSC setup, labelled for the CDPD setup to follow
    chooseMode(1055, kCscSetupPage);
    EXPECT_EQ(session_.text(121), "&Next >");
    fillNam();
    // CSC setup --Run Test--> CSC test, which runs; CSC test --Back--> CSC setup
    session_.type(1016, "5558675309");
    press(1080, kCscTestPage);
    ASSERT_TRUE(session_.waitForControl(1087, 30000));
    press(120, kCscSetupPage);
    // CSC setup --Next (both)--> passes the CSC test --> CDPD setup
    press(121, kCdpdSetupPage);
    // CDPD setup --Back (both)--> passes the CSC test --> CSC setup; the values typed are kept
    fillCdpd();
    press(120, kCscSetupPage);
    press(121, kCdpdSetupPage);
    EXPECT_EQ(session_.text(1016), "10.1.2.3");
    EXPECT_EQ(session_.text(1018), "198.51.100.53");
    // CDPD setup --Run Test--> CDPD test; CDPD test --Back--> CDPD setup
    press(122, kCdpdTestPage);
    EXPECT_EQ(session_.text(121), "&Finish");
    press(120, kCdpdSetupPage);
    // back to the mode choice
    press(120, kCscSetupPage);
    press(120, kModeChoicePage);

    // mode choice --Next ("CDPD only")--> passes CSC setup and CSC test --> CDPD setup
    chooseMode(1057, kCdpdSetupPage);
    // CDPD setup --Back (CDPD only, chosen)--> passes the CSC test; the CSC setup's own Back
    // (its NAM is valid) goes on to the mode choice, which stops.
    press(120, kModeChoicePage);

    // mode choice --Next ("CSC only")--> CSC setup labelled Finish --Finish--> the wizard closes
    chooseMode(1056, kCscSetupPage);
    EXPECT_EQ(session_.text(121), "&Finish");
    session_.click(121);
    EXPECT_TRUE(finished()) << session_.debugLog();
    // Each account was written once, on the first way forward with new values; the later passes
    // with unchanged values wrote nothing.
    std::string transcript = session_.modemTranscript();
    EXPECT_EQ(occurrences(transcript, "cmd 19200 \"AT+WPNAM="), 1);
    EXPECT_EQ(occurrences(transcript, "cmd 19200 \"AT+WPNEI="), 1);
}

TEST_F(Transitions, FromTheCscTestOnToTheCdpdPagesAndFinish) {
    ASSERT_EQ(search(session_, "KT50", "COM3").page, kModeChoicePage);
    chooseMode(1055, kCscSetupPage);
    fillNam();
    session_.type(1016, "5558675309");
    press(1080, kCscTestPage);
    ASSERT_TRUE(session_.waitForControl(1087, 30000));
    // CSC test --Next (both)--> CDPD setup
    EXPECT_EQ(session_.text(121), "&Next >");
    press(121, kCdpdSetupPage);
    fillCdpd();
    press(122, kCdpdTestPage);
    // CDPD test --Finish--> the wizard closes
    session_.click(121);
    EXPECT_TRUE(finished()) << session_.debugLog();
    EXPECT_EQ(session_.modemState()["nei1"], "10.1.2.3");
}

TEST_F(Transitions, CdpdOnlyChosenWithAnInvalidNamStopsOnTheCscSetupPage) {
    ASSERT_EQ(search(session_, "KT50", "COM3").page, kModeChoicePage);
    // The modem's NAM is empty: the CSC setup page's own Back refuses it.
    chooseMode(1057, kCdpdSetupPage);
    session_.click(120);
    EXPECT_EQ(session_.answerNextMessageBox(),
              "Invalid NAM.  The Number Assignment Module (NAM) must be a 10 digit phone number.");
    EXPECT_TRUE(waitForPage(session_, kCscSetupPage));
    // Cancel on any page closes the wizard without the finishing action.
    session_.click(2);
    EXPECT_TRUE(session_.waitForWizardEnd());
    EXPECT_EQ(session_.debugLog().find("ShellExecute"), std::string::npos);
}

TEST_F(Transitions, ControlCClosesTheWizardFromAnEditField) {
    ASSERT_EQ(search(session_, "KT50", "COM3").page, kModeChoicePage);
    chooseMode(1057, kCdpdSetupPage);
    session_.type(1016, "10.9.9.9");   // the focus is in the NEI field
    session_.keys({"ctrl+c"});
    EXPECT_TRUE(session_.waitForWizardEnd());
    // Nothing was saved: the close does not run the page's own handling.
    EXPECT_NE(session_.modemState()["nei1"], "10.9.9.9");
    EXPECT_EQ(session_.debugLog().find("ShellExecute"), std::string::npos);
}

TEST(TransitionsDuringSearch, CancelWhileTheModemIsSearchedEndsTheWizard) {
    WizardSession session({zv::OsFlavour::Win2k});
    unmapHostComPorts(session);
    session.startModem("KT50", "COM3", "AT -> silent\n");   // a long search
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    ASSERT_TRUE(session.waitForText(1021, "Version: 4.3.1"));
    session.select(1032, "KT50");
    session.select(1031, "COM3");
    session.click(121);
    ASSERT_TRUE(session.waitForEnabled(121, false));
    // The search runs: Next goes grey first, its progress bar shows a moment later.
    EXPECT_TRUE(WizardSession::waitUntil([&] { return session.visible(1074); }));
    session.click(2);
    ASSERT_TRUE(session.waitForWizardEnd(15000));
    EXPECT_EQ(session.wizardExitCode(), 0);
}

TEST_F(Transitions, ControlNOnlyWritesATraceLine) {
    ASSERT_TRUE(waitForPage(session_, kModemPage));
    session_.keys({"ctrl+n"});
    EXPECT_TRUE(WizardSession::waitUntil(
        [&] { return session_.debugLog().find("WndProc: got IDNEXT") != std::string::npos; }));
    EXPECT_EQ(currentPage(session_), kModemPage);
    EXPECT_TRUE(session_.enabled(121));   // no search started
}

}  // namespace
}  // namespace wiztest

// The modem page's failures: each message in the message box, the status line emptied, the
// progress bar hidden, Next enabled again and the page kept.
#include <gtest/gtest.h>

#include <ostream>

#include "wizard_flow.h"
#include "wizard_session.h"

namespace wiztest {
namespace {

struct FailureRow {
    const char* name;
    zv::OsFlavour os;
    const char* modemModel;   // the emulated modem ("" for none)
    const char* scenario;
    const char* chosenModel;
    const char* chosenPort;
    const char* message;
};

const FailureRow kFailures[] = {
    {"port that cannot be opened", zv::OsFlavour::Win98, "", "", "KT50", "COM4",
     "Zurazed was unable to open the specified com port.  Please close all applications and run Zurazed again.  "
     "If this problem persists, restart your computer."},
    {"modem that does not answer", zv::OsFlavour::Win98, "KT50", "AT -> silent\n", "KT50", "COM3",
     "Zurazed was unable to communicate with the modem on COM3.  Please make sure that\r1) The specified modem is "
     "attached to the correct com port\r2) The modem is plugged in and powered on\r3) All other applications are "
     "closed"},
    {"another model on the port", zv::OsFlavour::Win98, "RV60", "", "KT50", "COM3",
     "The modem specified is not the same as the modem found on COM3.  Please make sure that the modem chosen above "
     "is attached to COM3."},
    {"another model on the second port", zv::OsFlavour::Win98, "KT40", "", "RV80", "COM2",
     "The modem specified is not the same as the modem found on COM2.  Please make sure that the modem chosen above "
     "is attached to COM2."},
    {"CDPD mode refused", zv::OsFlavour::Win98, "KT50", "AT+WS46=4 -> error\n", "KT50", "COM3",
     "Zurazed was unable to set the modem to CDPD mode.  Please run Zurazed again."},
    {"no port holds the model", zv::OsFlavour::Win98, "KT50", "", "RV60", "Auto detect",
     "Zurazed was unable to find the specified modem on any com port.  Make sure that\r1) the modem is connected and "
     "powered on\r2) that no other applications are running.\rRun Zurazed again."},
    {"no Windows modem profile", zv::OsFlavour::Win2k, "KT50", "", "KT50", "COM3",
     "Zurazed was unable to detect a valid modem profile.  Please refer to the documentation for further details on "
     "installing a Windows modem profile."},
};

// Rows are named by their name in test listings.
void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.name; }

class DetectionFailure : public ::testing::TestWithParam<FailureRow> {};

TEST_P(DetectionFailure, ShowsItsMessageAndStaysOnThePage) {
    const FailureRow& row = GetParam();
    WizardSession session({row.os});
    unmapHostComPorts(session);
    // The second-port row puts the modem on COM2.
    std::string modemPort = std::string(row.chosenPort) == "COM2" ? "COM2" : "COM3";
    if (*row.modemModel) session.startModem(row.modemModel, modemPort, row.scenario);
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());

    SearchOutcome outcome = search(session, row.chosenModel, row.chosenPort);
    EXPECT_EQ(outcome.page, kModemPage);
    EXPECT_EQ(outcome.message, row.message);
    EXPECT_FALSE(outcome.protocolAsked);
    EXPECT_TRUE(session.enabled(121));
    EXPECT_FALSE(session.visible(1074));   // progress bar hidden
    EXPECT_EQ(session.text(1071), "");
    auto status = session.control(1072);
    EXPECT_TRUE(!status || (*status)["text"].asString().empty());
    EXPECT_TRUE(session.wizardRunning());
}

INSTANTIATE_TEST_SUITE_P(Wizard, DetectionFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureRow>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(DetectionInstruction, NamesTheKindOfSearch) {
    WizardSession session({zv::OsFlavour::Win98});
    unmapHostComPorts(session);
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    search(session, "KT50", "COM4");
    EXPECT_EQ(session.text(1066), "Zurazed will now locate the specified modem...");
    search(session, "KT50", "Auto detect");
    EXPECT_EQ(session.text(1066),
              "Zurazed will now locate the specified modem.  This may take up to several minutes...");
}

TEST(DetectionInstruction, WindowsNt4HasItsOwnHint) {
    WizardSession session({zv::OsFlavour::Nt4});
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    EXPECT_TRUE(session.waitForText(
        1066, "Please make sure that the modem is connected to the COM port and turned on before clicking 'Next'.  "
              "If installing an Rovederir, make sure that an approved PCMCIA driver has been installed."));
}

}  // namespace
}  // namespace wiztest

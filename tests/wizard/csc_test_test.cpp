// The circuit-switched test against the emulator's radio: service found and the number dialled,
// no service, circuit-switched mode refused; the explanation window behind Help.
#include <gtest/gtest.h>

#include <ostream>

#include "wizard_flow.h"
#include "wizard_session.h"
#include "zv/ui_automation.h"

namespace wiztest {
namespace {

const std::string kPending = "bitmap 403 12x12";
const std::string kPassed = "bitmap 404 12x12";
const std::string kFailed = "bitmap 405 12x12";

std::string stepImage(WizardSession& session, int id) {
    auto control = session.control(id);
    return control ? (*control)["image"].asString() : std::string();
}

struct CscTestRow {
    const char* name;
    const char* scenario;
    std::string modeStep, serviceStep, dialStep;
    const char* result;
    const char* explanationStart;
    bool dialled;
    const char* signal;   // what the signal line shows at the end
};

const CscTestRow kRows[] = {
    {"service found and dialled", "", kPassed, kPassed, kPassed,
     "If you heard your phone ring, then your Zaverav modem has been successfully configured for CSC mode. You may "
     "now click 'Next' to continue with CDPD setup.  If not, click 'Help' for more information.",
     "Dialing the test number\r\n\nThis test verifies", true, "-85 dBm"},
    {"no service", "radio service-after never\n", kPassed, kFailed, kPending,
     "The modem was unable to acquire Cellular service.  Move to an area with better coverage and try running the "
     "test again or click on 'Help' for more information.",
     "Cannot acquire a Cellular channel\r\n\nYour modem was unable to lock onto a cellular channel.", false,
     "-85 dBm"},
    // A signal reported as 0 dBm or more is no reading: the line keeps its dashes.
    {"signal reported as zero", "radio rssi 0\n", kPassed, kPassed, kPassed,
     "If you heard your phone ring, then your Zaverav modem has been successfully configured for CSC mode. You may "
     "now click 'Next' to continue with CDPD setup.  If not, click 'Help' for more information.",
     "Dialing the test number\r\n\nThis test verifies", true, "--- dBm"},
    {"mode refused", "AT+WS46=7 -> error\n", kFailed, kPending, kPending,
     "Zurazed was unable to set the modem to Circuit-Switched Cellular mode.  Please ensure that the modem is "
     "connected and powered on and try running the test again.",
     "Cannot put modem in CSC mode\r\n\nZurazed was unable to switch your modem", false, "--- dBm"},
};

// Rows are named by their name in test listings.
void PrintTo(const CscTestRow& row, std::ostream* out) { *out << row.name; }

class CscTest : public ::testing::TestWithParam<CscTestRow> {};

TEST_P(CscTest, ShowsEachStepAndTheOutcome) {
    const CscTestRow& row = GetParam();
    WizardSession session({zv::OsFlavour::Win2k});
    unmapHostComPorts(session);
    session.startModem("KT50", "COM3", row.scenario);
    session.installWindowsModem("MODEM", "Zaverav KT50 CDPD", "COM3");
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    ASSERT_EQ(search(session, "KT50", "COM3").page, kModeChoicePage);
    session.click(1055);
    session.click(121);
    ASSERT_TRUE(waitForPage(session, kCscSetupPage));
    session.type(1075, "5551234567");
    session.type(1076, "4117");
    session.type(1016, "555-867-5309");
    session.click(1080);   // Run Test
    // A number that is not ten digits is refused before anything is written.
    EXPECT_EQ(session.answerNextMessageBox(),
              "Please enter your 10 digit phone number for Zurazed to dial during the test.  If the phone rings, the "
              "test is successful and your cellular setup is complete.");
    EXPECT_EQ(currentPage(session), kCscSetupPage);
    session.type(1016, "5558675309");
    session.click(1080);

    ASSERT_TRUE(waitForPage(session, kCscTestPage));
    EXPECT_EQ(session.text(1084), "5558675309");
    ASSERT_TRUE(session.waitForControl(1087, 30000)) << "the test did not end";
    EXPECT_EQ(session.text(1087), row.result);
    EXPECT_EQ(stepImage(session, 1081), row.modeStep);
    EXPECT_EQ(stepImage(session, 1082), row.serviceStep);
    EXPECT_EQ(stepImage(session, 1083), row.dialStep);
    EXPECT_TRUE(session.visible(1088));   // Help in every outcome
    EXPECT_TRUE(session.enabled(120));
    EXPECT_TRUE(session.enabled(121));
    EXPECT_EQ(session.text(121), "&Next >");
    // The emulated radio finds its channel before it has service.
    EXPECT_EQ(session.text(1085), row.signal);
    if (row.serviceStep == kPassed) {
        EXPECT_EQ(session.text(1086), "333");
    }
    std::string transcript = session.modemTranscript();
    EXPECT_EQ(transcript.find("cmd 19200 \"ATDT5558675309\"") != std::string::npos, row.dialled);
    // The modem is left in CDPD mode.
    EXPECT_EQ(session.modemState()["reg46"], "4");

    // Help shows the explanation; a second press shows the same single window again.
    session.click(1088);
    session.click(1088);
    int windows = 0;
    std::string shown;
    WizardSession::waitUntil([&] {
        windows = 0;
        for (const zv::automation::WindowInfo& window : zv::automation::listWindows()) {
            auto tree = zv::automation::tree(zv::automation::handleText(window.handle), false);
            if (!tree.ok || tree.json.find("\"id\": 1102") == std::string::npos) continue;
            ++windows;
            auto parsed = parseJson(tree.json);
            if (parsed && !parsed->items.empty()) continue;
            if (parsed)
                for (const JsonValue& child : (*parsed)["children"].items)
                    if (child["id"].asInt() == 1102) shown = child["text"].asString();
        }
        return windows == 1 && shown.rfind(row.explanationStart, 0) == 0;
    });
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(shown.rfind(row.explanationStart, 0), 0u) << shown;
}

INSTANTIATE_TEST_SUITE_P(Wizard, CscTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<CscTestRow>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(CscTestCscOnly, APassedTestOfferFinish) {
    WizardSession session({zv::OsFlavour::Win98});
    unmapHostComPorts(session);
    session.startModem("KT45");
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    ASSERT_EQ(search(session, "KT45", "COM3").page, kCscSetupPage);
    session.type(1075, "5551234567");
    session.type(1076, "26");
    session.type(1016, "5558675309");
    session.click(1080);
    ASSERT_TRUE(waitForPage(session, kCscTestPage));
    EXPECT_EQ(session.text(121), "&Finish");
    ASSERT_TRUE(session.waitForControl(1087, 30000));
    EXPECT_EQ(session.text(1087),
              "If you heard your phone ring, then you have successfully set up your Circuit-Swtiched Cellular modem.  "
              "You may now click 'Finish' to exit to Windows.   If not, click 'Help' for more information.");
    EXPECT_EQ(session.modemState()["nam1.phone"], "5551234567");
    session.click(121);
    EXPECT_TRUE(session.waitForWizardEnd());
}

}  // namespace
}  // namespace wiztest

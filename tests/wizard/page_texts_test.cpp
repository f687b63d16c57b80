// Every page's texts, labels and button captions as the wizard shows them, read through the
// automation's tree of the window; and the two questions of the protocol choice.
#include <gtest/gtest.h>

#include <map>

#include "wizard_flow.h"
#include "wizard_session.h"
#include "zv/ui_automation.h"

namespace wiztest {
namespace {

using Texts = std::map<int, std::string>;

// The texts of the shown page's controls with these ids (and the fixed labels, id -1, in order).
void collect(const JsonValue& node, Texts& byId, std::vector<std::string>& labels) {
    for (const JsonValue& child : node["children"].items) {
        if (!child["visible"].asBool()) continue;
        if (child["class"].asString() == "#32770") {
            collect(child, byId, labels);
            continue;
        }
        int id = child["id"].asInt();
        if (id == -1)
            labels.push_back(child["text"].asString());
        else
            byId[id] = child["text"].asString();
    }
}

void expectPage(WizardSession& session, const Texts& expected, const std::vector<std::string>& expectedLabels) {
    auto tree = session.tree();
    ASSERT_TRUE(tree);
    Texts byId;
    std::vector<std::string> labels;
    collect(*tree, byId, labels);
    for (const auto& [id, text] : expected) EXPECT_EQ(byId[id], text) << "control " << id;
    EXPECT_EQ(labels, expectedLabels);
}

std::vector<std::string> dialogTexts(WizardSession& session, int controlId) {
    std::vector<std::string> texts;
    for (const zv::automation::WindowInfo& window : zv::automation::listWindows()) {
        auto tree = zv::automation::tree(zv::automation::handleText(window.handle), false);
        if (!tree.ok) continue;
        auto parsed = parseJson(tree.json);
        if (!parsed) continue;
        bool mine = false;
        for (const JsonValue& child : (*parsed)["children"].items) mine |= child["id"].asInt() == controlId;
        if (!mine) continue;
        texts.push_back((*parsed)["text"].asString());   // the caption
        for (const JsonValue& child : (*parsed)["children"].items) texts.push_back(child["text"].asString());
    }
    (void)session;
    return texts;
}

TEST(PageTexts, EveryPageShowsItsOwnTexts) {
    WizardSession session({zv::OsFlavour::Win98});
    unmapHostComPorts(session);
    session.startModem("KT50");
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    ASSERT_TRUE(session.waitForText(1021, "Version: 4.3.1"));
    expectPage(session, {{1021, "Version: 4.3.1"}, {121, "&Next >"}, {2, "&Cancel"}},
               {"Welcome to Zurazed.", "Please select your modem:", "Select the COM port for the modem:"});

    // The protocol question and the log-on question (Windows 98).
    session.select(1032, "KT50");
    session.select(1031, "COM3");
    session.click(121);
    ASSERT_TRUE(WizardSession::waitUntil([&] { return session.dialogShown(1101); }));
    EXPECT_EQ(dialogTexts(session, 1101),
              (std::vector<std::string>{"Zurazed",
                                        "Your modem has been optimized to use a SLIP connection.  PPP may be "
                                        "configured if required.",
                                        "&PPP", "&Continue"}));
    session.clickInDialog(1101, 1101);
    ASSERT_TRUE(WizardSession::waitUntil([&] { return session.dialogShown(7); }));
    EXPECT_EQ(dialogTexts(session, 7),
              (std::vector<std::string>{"Zurazed",
                                        "Modem connection via PPP: do you wish Dial-Up Networking to log on to the "
                                        "network at connection time?",
                                        "&Yes", "&No"}));
    session.clickInDialog(7, 7);

    ASSERT_TRUE(waitForPage(session, kModeChoicePage));
    expectPage(session,
               {{1055, "Configure for both Circuit-Switched Cellular (CSC) and Cellular Digital Packet Data (CDPD)"},
                {1056, "Configure for CSC only"},
                {1057, "Configure for CDPD only"},
                {120, "< &Back"},
                {121, "&Next >"},
                {2, "&Cancel"}},
               {"Zurazed has detected that the specified modem has Circuit-Switched Cellular capabilities. Please "
                "choose one of the following setup options:"});
    session.click(1055);
    session.click(121);

    ASSERT_TRUE(waitForPage(session, kCscSetupPage));
    expectPage(session,
               {{1048, "In order to configure your modem for use, you will need to have a cellular account from your "
                       "local wireless carrier.  If you have not yet done so, contact your wireless carrier at one of "
                       "the numbers "},
                {1094, "<Click here for a list of cellular carriers.>"},
                {1077, "A Preferred"},
                {1078, "Modem Test"},
                {1079, "Once you have configured the modem above, you can enter your telephone number below to run a "
                       "test that will confirm network communication, or you can click on 'Next' to continue to the "
                       "CDPD setup."},
                {1099, "Your Phone #:"},
                {1080, "&Run Test"},
                {120, "< &Back"},
                {121, "&Next >"},
                {2, "&Cancel"}},
               {"Modem setup for CSC",
                "provided below. You will be required to give them the Electronic Serial Number (ESN) of your modem:",
                "ESN:", "Number Assignment Module (NAM)", "System ID", "Side Preference of the cellular network:"});
    session.type(1075, "5551234567");
    session.type(1076, "4117");
    session.type(1016, "5558675309");
    session.click(1080);

    ASSERT_TRUE(waitForPage(session, kCscTestPage));
    ASSERT_TRUE(session.waitForControl(1087, 30000));
    expectPage(session,
               {{1084, "5558675309"},
                {1097, "Signal strength:"},
                {1098, "Channel:"},
                {1088, "&Help"},
                {120, "< &Back"},
                {121, "&Next >"},
                {2, "&Cancel"}},
               {"Zurazed will now verify the connectivity to the Circuit-Switched Cellular network.",
                "Placing modem in Circuit-Switched Cellular mode", "Acquire Cellular service", "Dial test number"});
    session.click(121);

    ASSERT_TRUE(waitForPage(session, kCdpdSetupPage));
    expectPage(session,
               {{1048, "In order to configure your modem for use, you will need to have a CDPD account from your "
                       "local wireless carrier.  If you have not yet done so, contact your wireless carrier at one of "
                       "the numbers "},
                {1017, "<Click here for a list of CDPD carriers.>"},
                {1019, "A Preferred"},
                {1091, "Modem Test"},
                {1092, "Once you have configured the modem above, you can run a test that will confirm network "
                       "communication, or you can click on 'Finish' to escape directly to Windows."},
                {122, "&Run Test"},
                {120, "< &Back"},
                {121, "&Finish"},
                {2, "&Cancel"}},
               {"Modem setup for CDPD",
                "provided below. You will be required to give them the Electronic ID (EID) of your modem:", "EID:",
                "IP address for the modem:", "DNS address for internet access:",
                "Side Preference of the CDPD network:"});
    session.type(1016, "10.1.2.3");
    session.type(1018, "198.51.100.53");
    session.click(122);

    ASSERT_TRUE(waitForPage(session, kCdpdTestPage));
    expectPage(session,
               {{1095, "Signal strength:"},
                {1004, "--- dBm"},
                {1096, "Channel:"},
                {1006, "---"},
                {120, "< &Back"},
                {121, "&Finish"},
                {2, "&Cancel"}},
               {"Zurazed will now test your CDPD setup", "Establish Dial Up Networking Connection",
                "Scan for valid CDPD channel", "Register with CDPD network", "Ping the network"});
    EXPECT_FALSE(session.visible(1054));   // Help only after a failed test
    EXPECT_FALSE(session.visible(1093));
}

}  // namespace
}  // namespace wiztest

// The modem page as the wizard opens: its texts, lists and buttons.
#include <gtest/gtest.h>

#include "wizard_session.h"

namespace wiztest {
namespace {

TEST(WizardFirstPage, ShowsItsTextsListsAndButtons) {
    WizardSession session;
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    ASSERT_TRUE(session.waitForText(1021, "Version: 4.3.1"));
    EXPECT_EQ(session.text(121), "&Next >");
    EXPECT_EQ(session.text(2), "&Cancel");
    EXPECT_EQ(session.text(1066),
              "Please make sure that the modem is connected to the COM port and turned on before clicking 'Next'. ");
    auto models = session.control(1032);
    ASSERT_TRUE(models);
    std::vector<std::string> modelNames;
    for (const JsonValue& item : (*models)["items"].items) modelNames.push_back(item.asString());
    EXPECT_EQ(modelNames, (std::vector<std::string>{"Rovederir 50", "KT40", "KT45", "KT50", "RV60", "RV70", "RV80"}));
    EXPECT_EQ((*models)["selection"].asInt(), -1);   // first run: no model chosen
    auto ports = session.control(1031);
    ASSERT_TRUE(ports);
    std::vector<std::string> portNames;
    for (const JsonValue& item : (*ports)["items"].items) portNames.push_back(item.asString());
    EXPECT_EQ(portNames, (std::vector<std::string>{"Auto detect", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
                                                   "COM7", "COM8"}));
    EXPECT_EQ((*ports)["selection"].asInt(), 0);
    EXPECT_FALSE(session.visible(1074));   // the progress bar shows only during a search

    session.click(2);
    EXPECT_TRUE(session.waitForWizardEnd());
}

}  // namespace
}  // namespace wiztest

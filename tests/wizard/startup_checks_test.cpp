// The start-up checks: one copy at a time, never beside the other programs of the suite, only for
// administrators; and any command line starts the wizard normally.
#include <gtest/gtest.h>

#include <ostream>

#include "win32.h"
#include "wizard_flow.h"
#include "wizard_session.h"
#include "zv/ui_automation.h"

namespace wiztest {
namespace {

// A top-level window of another program of the suite, made by the test process.
class FakeProgramWindow {
public:
    FakeProgramWindow(const char* className, const char* title) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, className, title, WS_OVERLAPPED | WS_CAPTION, 0, 0, 100, 50, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    }
    ~FakeProgramWindow() {
        if (window_) DestroyWindow(window_);
    }
    HWND handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

int wizardWindows() {
    int count = 0;
    for (const zv::automation::WindowInfo& window : zv::automation::listWindows())
        if (window.className == "Zurazed") ++count;
    return count;
}

struct RefusalRow {
    const char* name;
    std::vector<std::pair<const char*, const char*>> others;   // class, title
    bool admin;
    const char* caption;
    const char* text;
};

const RefusalRow kRefusals[] = {
    {"CDPD monitor", {{"ZEDEDAR300", "KT50 CDPD Zededar"}}, true, "Zurazed",
     "Please close CDPD Zededar before running Zurazed again"},
    {"Toolkit", {{"Toolkit", "Toolkit "}}, true, "Zurazed", "Please close Toolkit before running Zurazed again"},
    {"CSC monitor", {{"CSC application", "KT50 CSC Zededar"}}, true, "Zurazed",
     "Please close CSC Zededar before running Zurazed again"},
    // The class is found without regard to case.
    {"CSC monitor in other case", {{"CSC Application", "RV60 CSC Zededar"}}, true, "Zurazed",
     "Please close CSC Zededar before running Zurazed again"},
    // With all three, the CDPD monitor is named: it is looked for first.
    {"all three",
     {{"CSC application", "KT50 CSC Zededar"}, {"Toolkit", "Toolkit "}, {"ZEDEDAR300", "KT50 CDPD Zededar"}},
     true, "Zurazed", "Please close CDPD Zededar before running Zurazed again"},
    {"Toolkit before the CSC monitor", {{"CSC application", "KT50 CSC Zededar"}, {"Toolkit", "Toolkit "}}, true,
     "Zurazed", "Please close Toolkit before running Zurazed again"},
    {"no administrator rights", {}, false, "Illegal Operation",
     "Zurazed cannot be run by users that do not have administrator rights. Application will shutdown."},
    // The exclusion comes before the administrator check.
    {"no administrator rights beside the Toolkit", {{"Toolkit", "Toolkit "}}, false, "Zurazed",
     "Please close Toolkit before running Zurazed again"},
};

// Rows are named by their name in test listings.
void PrintTo(const RefusalRow& row, std::ostream* out) { *out << row.name; }

class StartRefused : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(StartRefused, ShowsItsMessageAndEndsWithoutAWindow) {
    const RefusalRow& row = GetParam();
    WizardSession session({zv::OsFlavour::Win2k, row.admin});
    std::vector<std::unique_ptr<FakeProgramWindow>> others;
    for (const auto& [className, title] : row.others) {
        others.push_back(std::make_unique<FakeProgramWindow>(className, title));
        ASSERT_TRUE(others.back()->handle());
    }
    session.startWizard();
    auto box = session.waitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ((*box)["caption"].asString(), row.caption);
    EXPECT_EQ((*box)["text"].asString(), row.text);
    EXPECT_EQ(wizardWindows(), 0);
    session.answerMessageBox(*box, "ok");
    EXPECT_TRUE(session.waitForWizardEnd());
    EXPECT_EQ(wizardWindows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Wizard, StartRefused, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalRow>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(StartUp, ASecondCopyBringsTheFirstToTheFrontAndEnds) {
    WizardSession session;
    session.startWizard();
    ASSERT_TRUE(session.waitForWizardWindow());
    ASSERT_TRUE(waitForPage(session, kModemPage));
    EXPECT_EQ(session.runSecondCopy(), 0);
    EXPECT_EQ(wizardWindows(), 1);
    EXPECT_FALSE(session.waitForMessageBox(300).has_value());
    EXPECT_TRUE(session.wizardRunning());
}

TEST(StartUp, AnyCommandLineStartsTheWizard) {
    WizardSession session;
    session.startWizard({"/s", "RunOnRestart", "anything"});
    ASSERT_TRUE(session.waitForWizardWindow());
    EXPECT_TRUE(waitForPage(session, kModemPage));
    EXPECT_TRUE(session.waitForText(1021, "Version: 4.3.1"));
}

}  // namespace
}  // namespace wiztest

// The terminal front end in a real terminal: programs of the suite run in tmux at 80 x 24, keys
// are sent as a person types them, and the screen is read back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "process_runner.h"
#include "temp_root.h"
#include "tmux_session.h"

namespace zv::testing {
namespace {

constexpr int kDeadlineMs = 15000;

class TerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
    }

    std::unique_ptr<TmuxSession> start(const std::filesystem::path& program,
                                       const std::vector<std::string>& extraEnvironment = {}) {
        std::vector<std::string> environment{"ZAVERAV_ROOT=" + root.dir().string()};
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        auto session = std::make_unique<TmuxSession>(std::vector<std::string>{program.string()}, environment);
        EXPECT_TRUE(session->started());
        return session;
    }

    static std::filesystem::path sampler() { return std::filesystem::path(TEST_BIN_DIR) / "tui_sampler"; }

    TempRoot root;
};

// The line of the screen that holds `text` ("" when none does).
std::string lineWith(const std::string& screen, const std::string& text) {
    for (const auto& line : screenLines(screen))
        if (line.find(text) != std::string::npos) return line;
    return "";
}

TEST_F(TerminalTest, SamplerShowsEveryKindOfControl) {
    auto s = start(sampler());
    std::string screen;
    ASSERT_TRUE(s->waitForText("status: ready", kDeadlineMs, &screen)) << screen;
    auto lines = screenLines(screen);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Sampler"), std::string::npos) << "caption\n" << screen;
    EXPECT_NE(lines[0].find("[×]"), std::string::npos) << "close box\n" << screen;
    EXPECT_NE(lines[1].find("File"), std::string::npos) << "menu bar\n" << screen;
    EXPECT_NE(lines[1].find("View"), std::string::npos) << "menu bar\n" << screen;
    const std::pair<const char*, const char*> expected[] = {
        {"┌ Steps ", "group box"},
        {"Model:", "label"},
        {"KT40", "drop-down list"},
        {"▼", "drop-down arrow"},
        {"[ ] Log to file", "check box"},
        {"(•) Slow", "checked radio"},
        {"( ) Fast", "radio"},
        {"Entry 1", "list box"},
        {"▲", "list box scroll bar"},
        {"General", "tab"},
        {"Advanced", "tab"},
        {"░░░░░░░░░░", "empty progress"},
        {"[[ Next >", "default button"},
        {"[  Message  ]", "push button"},
        {"Sampler is running", "tray tool tip on the notification line"},
    };
    for (const auto& [text, what] : expected)
        EXPECT_NE(screen.find(text), std::string::npos) << what << ": " << text << "\n" << screen;
    // The test steps' bitmaps as glyphs before their labels, inside the group box.
    const std::pair<const char*, const char*> steps[] = {
        {"Pending", "•"}, {"In progress", "▶"}, {"Passed", "✔"}, {"Failed", "✘"}};
    for (const auto& [label, glyph] : steps) {
        std::string line = lineWith(screen, label);
        EXPECT_NE(line.find(glyph), std::string::npos) << label << "\n" << screen;
        EXPECT_LT(line.find(glyph), line.find(label)) << label << "\n" << screen;
        EXPECT_LT(line.find("│"), line.find(glyph)) << label << " is inside the box\n" << screen;
    }
    // The list shows the entries its five rows hold, the rest is scrolled away.
    EXPECT_NE(screen.find("Entry 5"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Entry 6"), std::string::npos) << screen;
    // The notification line is the last row.
    EXPECT_NE(lines.back().find("Sampler is running"), std::string::npos) << screen;
}

TEST_F(TerminalTest, DropDownListOpensAndChoosesWithTheKeyboard) {
    auto s = start(sampler());
    ASSERT_TRUE(s->waitForText("status: ready", kDeadlineMs));
    s->sendKeys({"M-m"});  // the label's mnemonic moves the focus to the list
    s->sendKeys({"F4"});
    std::string screen;
    ASSERT_TRUE(s->waitFor([](const std::string& sc) { return sc.find("│RV80") != std::string::npos; },
                           kDeadlineMs, &screen))
        << "the list did not open\n"
        << screen;
    s->sendKeys({"Down", "Down", "Enter"});
    ASSERT_TRUE(s->waitForText("status: model: KT50", kDeadlineMs, &screen)) << screen;
    EXPECT_EQ(screen.find("│RV80"), std::string::npos) << "the list stayed open\n" << screen;
    EXPECT_NE(lineWith(screen, "Model:").find("KT50"), std::string::npos) << screen;
}

TEST_F(TerminalTest, MessageBoxIsAnsweredWithEnter) {
    auto s = start(sampler());
    ASSERT_TRUE(s->waitForText("status: ready", kDeadlineMs));
    s->sendKeys({"C-e"});  // the program's accelerator
    std::string screen;
    ASSERT_TRUE(s->waitForText("Save the changes?", kDeadlineMs, &screen)) << screen;
    EXPECT_NE(screen.find("(?)"), std::string::npos) << "question icon\n" << screen;
    EXPECT_NE(lineWith(screen, "Save the changes?").find("│"), std::string::npos) << "framed box\n" << screen;
    s->sendKeys({"Enter"});
    ASSERT_TRUE(s->waitForText("status: answer: OK", kDeadlineMs, &screen)) << screen;
    EXPECT_EQ(screen.find("Save the changes?"), std::string::npos) << screen;
    // The keyboard still reaches the window: Alt+X is its Exit button, and the program ends
    // with the terminal given back.
    s->sendKeys({"M-x"});
    ASSERT_TRUE(s->waitForText("[program ended]", kDeadlineMs, &screen)) << screen;
    EXPECT_EQ(screen.find("Sampler of every control"), std::string::npos) << screen;
}

TEST_F(TerminalTest, ProgressBarFillsToItsPosition) {
    auto s = start(sampler());
    ASSERT_TRUE(s->waitForText("status: ready", kDeadlineMs));
    s->sendKeys({"M-i"});  // the Fill button's mnemonic: position 50 of 100
    std::string screen;
    ASSERT_TRUE(s->waitForText("status: filled: 50%", kDeadlineMs, &screen)) << screen;
    // The bar is 50 cells wide: half of it full.
    std::string bar = lineWith(screen, "░░░░");
    EXPECT_EQ(countOf(bar, "█"), 25) << bar;
    EXPECT_EQ(countOf(bar, "░"), 25) << bar;
}

TEST_F(TerminalTest, MenuBarOpensWithAltAndChoosesAnItem) {
    auto s = start(sampler());
    ASSERT_TRUE(s->waitForText("status: ready", kDeadlineMs));
    s->sendKeys({"M-v"});
    std::string screen;
    ASSERT_TRUE(s->waitForText("Refresh", kDeadlineMs, &screen)) << screen;
    EXPECT_NE(lineWith(screen, "Status line").find("✓"), std::string::npos) << "check mark\n" << screen;
    EXPECT_NE(lineWith(screen, "Refresh").find("F5"), std::string::npos) << "accelerator text\n" << screen;
    s->sendKeys({"Down", "Enter"});
    ASSERT_TRUE(s->waitForText("status: refreshed", kDeadlineMs, &screen)) << screen;
    EXPECT_EQ(screen.find("Status line"), std::string::npos) << "the menu stayed open\n" << screen;
}

TEST_F(TerminalTest, MouseClicksButtonsListEntriesTabsAndTrayIcons) {
    auto s = start(sampler());
    std::string screen;
    ASSERT_TRUE(s->waitForText("status: ready", kDeadlineMs, &screen));
    auto clickOn = [&](const std::string& text, bool right = false) {
        std::string now = s->capture();
        int x = 0, y = 0;
        ASSERT_TRUE(findOnScreen(now, text, x, y)) << text << "\n" << now;
        s->click(x + 1, y, right);
    };
    clickOn("Fill");
    ASSERT_TRUE(s->waitForText("status: filled: 50%", kDeadlineMs, &screen)) << screen;
    clickOn("Entry 3");
    ASSERT_TRUE(s->waitForText("status: entry: Entry 3", kDeadlineMs, &screen)) << screen;
    clickOn("Advanced");
    ASSERT_TRUE(s->waitForText("status: tab: Advanced", kDeadlineMs, &screen)) << screen;
    // A drop-down list opens on a click, and a click on an entry chooses it.
    clickOn("KT40");
    ASSERT_TRUE(s->waitForText("│RV70", kDeadlineMs, &screen)) << screen;
    clickOn("│RV70");
    ASSERT_TRUE(s->waitForText("status: model: RV70", kDeadlineMs, &screen)) << screen;
    // The tray icon: a right click opens the program's popup menu, whose item is then clicked.
    clickOn("Sampler is running", true);
    ASSERT_TRUE(s->waitForText("Show status", kDeadlineMs, &screen)) << screen;
    clickOn("Show status");
    ASSERT_TRUE(s->waitForText("status: tray menu: show", kDeadlineMs, &screen)) << screen;
    EXPECT_EQ(screen.find("Show status"), std::string::npos) << "the menu stayed open\n" << screen;
}

// A restart asked for by a program (as the installation does on Windows 9x): the program ends,
// gives the terminal back, and its RunOnce command comes back in the same terminal.
TEST_F(TerminalTest, ProgramComesBackInTheTerminalAfterARestart) {
    TempRoot win98(OsFlavour::Win98);
    std::vector<std::string> environment{"ZAVERAV_ROOT=" + win98.dir().string(),
                                         "ZAVERAV_ZVSYS=" + (binDir() / "zvsys").string()};
    TmuxSession s({sampler().string()}, environment);
    ASSERT_TRUE(s.started());
    std::string screen;
    ASSERT_TRUE(s.waitForText("status: ready", kDeadlineMs, &screen)) << screen;
    s.sendKeys({"M-f"});
    ASSERT_TRUE(s.waitForText("Restart Windows", kDeadlineMs, &screen)) << screen;
    s.sendKeys({"r"});
    ASSERT_TRUE(s.waitForText("status: restarted", 3 * kDeadlineMs, &screen)) << screen;
    EXPECT_NE(screen.find("Sampler of every control"), std::string::npos) << screen;
    // Still driven by the keyboard: its Exit ends it.
    s.sendKeys({"M-x"});
    ASSERT_TRUE(s.waitFor(
        [](const std::string& sc) { return sc.find("Sampler of every control") == std::string::npos; },
        kDeadlineMs, &screen))
        << screen;
}

TEST_F(TerminalTest, WithoutATerminalTheFrontEndRefusesAndPointsToHeadless) {
    // Standard output is a pipe here; the tui is asked for by name.
    RunResult r =
        run({"/usr/bin/env", "ZAVERAV_UI=tui", "ZAVERAV_ROOT=" + root.dir().string(), sampler().string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.errors.find("ZAVERAV_UI=headless"), std::string::npos) << r.errors;
}

// The setup wizard, when this build has it.
class WizardTerminalTest : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        if (IsSkipped()) return;
        wizard = binDir() / "zurazed";
        if (!std::filesystem::exists(wizard)) GTEST_SKIP() << "the wizard is not part of this build";
    }
    std::filesystem::path wizard;
};

TEST_F(WizardTerminalTest, FirstPageShowsEveryControlReadably) {
    auto s = start(wizard);
    std::string screen;
    ASSERT_TRUE(s->waitForText("Version: 4.3.1", kDeadlineMs, &screen)) << screen;
    ASSERT_TRUE(s->waitForText("Auto detect", kDeadlineMs, &screen)) << screen;
    const char* expected[] = {"Zurazed",
                              "Welcome to Zurazed.",
                              "Please select your modem:",
                              "Select the COM port for the modem:",
                              "Auto detect",
                              "Next >",
                              "Cancel",
                              "Please make sure that the modem is connected"};
    for (const char* text : expected)
        EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    auto lines = screenLines(screen);
    EXPECT_LE(lines.size(), 24u);
    // Welcome and version share a row without running into each other.
    std::string top = lineWith(screen, "Welcome to Zurazed.");
    EXPECT_NE(top.find("Version: 4.3.1"), std::string::npos) << screen;
    EXPECT_LT(top.find("Welcome to Zurazed."), top.find("Version: 4.3.1"));
    // Both lists have their label on their own row.
    EXPECT_NE(lineWith(screen, "Please select your modem:").find("▼"), std::string::npos) << screen;
    EXPECT_NE(lineWith(screen, "Select the COM port for the modem:").find("Auto detect"), std::string::npos)
        << screen;
}

TEST_F(WizardTerminalTest, ModelListIsChosenWithTheKeyboard) {
    auto s = start(wizard);
    std::string screen;
    ASSERT_TRUE(s->waitForText("Auto detect", kDeadlineMs, &screen)) << screen;
    // From Next (the first focus): Cancel, then the model list.
    s->sendKeys({"Tab"});
    s->sendKeys({"Tab"});
    s->sendKeys({"F4"});
    ASSERT_TRUE(s->waitForText("│RV80", kDeadlineMs, &screen)) << screen;
    s->sendKeys({"Home"});
    s->sendKeys({"Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(s->waitFor(
        [](const std::string& sc) {
            return sc.find("│RV80") == std::string::npos && screenLines(sc).size() > 5 &&
                   sc.find("KT50") != std::string::npos;
        },
        kDeadlineMs, &screen))
        << screen;
    EXPECT_NE(lineWith(screen, "Please select your modem:").find("KT50"), std::string::npos) << screen;
}

}  // namespace
}  // namespace zv::testing

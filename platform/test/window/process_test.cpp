// Windows of other programs: finding a program's window by class and title, bringing it to the
// front and closing it from other processes; entries of dead programs; the privacy of run/; and
// zvui driving a headless program through a two-page wizard and a message box.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "ipc.h"
#include "temp_root.h"
#include "win32.h"
#include "zv/programs.h"
#include "zv/ui_automation.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

pid_t start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    setenv("ZAVERAV_UI", "headless", 1);
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int finish(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int run(const std::vector<std::string>& args) { return finish(start(args)); }

// Runs zvui in the test's root and returns its exit status and output.
std::pair<int, std::string> zvui(const std::string& arguments) {
    std::string command = (zv::testing::binDir() / "zvui").string() + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

HWND waitForWindow(const char* cls, const char* title) {
    for (int i = 0; i < 500; ++i) {
        if (HWND h = FindWindowA(cls, title)) return h;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

class ProcessTest : public ::testing::Test {
protected:
    std::string app() { return (zv::testing::binDir() / "zv_window_test_app").string(); }
    zv::testing::TempRoot root;
};

TEST_F(ProcessTest, ASecondProgramBringsTheFirstToTheFrontAndAThirdClosesIt) {
    pid_t first = start({app(), "first", "Unit Monitor"});
    ASSERT_GT(first, 0);
    HWND window = waitForWindow("ZvTestApp", "Unit Monitor");
    ASSERT_TRUE(window) << "the first program's window was not found";
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(FindWindowA("ZvTestApp", "Another title"), nullptr);
    // Other programs' windows answer sends too.
    EXPECT_EQ(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0), 12);
    char title[32];
    EXPECT_EQ(GetWindowTextA(window, title, sizeof title), 12);
    EXPECT_STREQ(title, "Unit Monitor");

    EXPECT_EQ(run({app(), "second", "Unit Monitor"}), 0);
    EXPECT_TRUE(IsWindowVisible(window));
    auto listed = zv::automation::list();
    ASSERT_TRUE(listed.ok);
    EXPECT_NE(listed.json.find("\"title\": \"Unit Monitor\", \"visible\": true, \"enabled\": true, \"active\": true"),
              std::string::npos)
        << listed.json;

    EXPECT_EQ(run({app(), "closer", "Unit Monitor"}), 0);
    EXPECT_EQ(finish(first), 3);  // the first program's loop ended with its quit code
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(FindWindowA("ZvTestApp", "Unit Monitor"), nullptr);
    EXPECT_EQ(run({app(), "second", "Unit Monitor"}), 1);
}

TEST_F(ProcessTest, AProgramThatDiedIsNeverFound) {
    pid_t first = start({app(), "first", "Doomed"});
    HWND window = waitForWindow("ZvTestApp", "Doomed");
    ASSERT_TRUE(window);
    kill(first, SIGKILL);
    finish(first);
    EXPECT_EQ(FindWindowA("ZvTestApp", "Doomed"), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PostMessageA(window, WM_CLOSE, 0, 0));
    EXPECT_FALSE(fs::exists(root.path("run/windows/" + std::to_string(first))));
}

TEST_F(ProcessTest, OnlyTheRootsOwnerReachesTheWindows) {
    pid_t first = start({app(), "first", "Private"});
    ASSERT_TRUE(waitForWindow("ZvTestApp", "Private"));
    struct stat st {};
    ASSERT_EQ(stat(root.path("run").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(zv::win::peerAllowed(getuid()));
    EXPECT_FALSE(zv::win::peerAllowed(getuid() + 1));
    std::string socket = root.path("run/windows/" + std::to_string(first) + ".sock").string();
    if (geteuid() == 0) {
        // Another user who could reach the socket is still refused by the credential check.
        chmod(root.dir().c_str(), 0755);
        chmod(root.path("run").c_str(), 0755);
        chmod(root.path("run/windows").c_str(), 0755);
        chmod(socket.c_str(), 0777);
        pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            auto reply = zv::win::ipcRequest(socket, "list", 5000);
            _exit(reply && reply->ok ? 1 : 0);
        }
        EXPECT_EQ(finish(child), 0) << "a peer of another user was served";
        chmod(root.path("run").c_str(), 0700);
    }
    EXPECT_EQ(run({app(), "closer", "Private"}), 0);
    finish(first);
}

TEST_F(ProcessTest, ZvuiDrivesAHeadlessWizardThroughTwoPagesAndAMessageBox) {
    pid_t wizard = start({app(), "wizard"});
    ASSERT_TRUE(waitForWindow("ZvTestWizard", "Test Wizard"));
    std::string w = "class:zvtestwizard";
    auto [status, out] = zvui("tree " + w);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("\"text\": \"&Next >\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"id\": 1004, \"class\": \"Button\", \"text\": \"I a&gree\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"checked\": false"), std::string::npos) << out;
    EXPECT_EQ(out.find("&Finish"), std::string::npos) << "the hidden page is not shown without --all";
    EXPECT_NE(zvui("tree " + w + " --all").second.find("&Finish"), std::string::npos);

    EXPECT_EQ(zvui("type " + w + " 1001 Alice").first, 0);
    EXPECT_EQ(zvui("click " + w + " 121").first, 0);  // refused by the page: "I agree" is not checked
    EXPECT_EQ(zvui("wait " + w + " 1001 ^Alice$ --timeout 5").first, 0);
    EXPECT_EQ(zvui("click " + w + " 1004").first, 0);
    out = zvui("tree " + w).second;
    EXPECT_NE(out.find("\"text\": \"I a&gree\", \"enabled\": true, \"visible\": true, \"focused\": true"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"checked\": true"), std::string::npos) << out;
    EXPECT_EQ(zvui("click " + w + " 121").first, 0);  // on to page two: the only visible 121 now is Finish
    EXPECT_EQ(zvui("wait " + w + " 121 Finish --timeout 5").first, 0);
    EXPECT_EQ(zvui("select " + w + " 1005 KT50").first, 0);
    out = zvui("tree " + w).second;
    EXPECT_NE(out.find("\"items\": [\"KT40\", \"KT45\", \"KT50\"], \"selection\": 2"), std::string::npos) << out;
    EXPECT_NE(out.find("\"items\": [\"Started\", \"Model KT50\"]"), std::string::npos) << out;
    EXPECT_NE(out.find("\"position\": 40"), std::string::npos) << out;
    EXPECT_NE(zvui("select " + w + " 1005 KT99").first, 0);
    EXPECT_EQ(zvui("wait " + w + " 1008 Nothing --timeout 0.3").first, 1);

    EXPECT_EQ(zvui("click " + w + " 121").first, 0);  // Finish asks in a message box
    auto [boxStatus, boxes] = zvui("msgbox --wait 5");
    EXPECT_EQ(boxStatus, 0) << boxes;
    EXPECT_NE(boxes.find("\"text\": \"Finish the test?\""), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("\"buttons\": [\"ok\", \"cancel\"]"), std::string::npos) << boxes;
    EXPECT_EQ(zvui("msgbox --answer ok").first, 0);
    EXPECT_EQ(finish(wizard), 0);
    EXPECT_EQ(zvui("msgbox").second, "[]\n");
    EXPECT_EQ(zvui("tree " + w).first, 1);
}

TEST_F(ProcessTest, AProgramIsAskedToCloseThroughItsWindows) {
    pid_t first = start({app(), "first", "Session"});
    ASSERT_TRUE(waitForWindow("ZvTestApp", "Session"));
    EXPECT_TRUE(zv::askProgramToClose(first));
    EXPECT_EQ(finish(first), 3);  // it ended its own loop: WM_CLOSE, not a signal
    EXPECT_FALSE(zv::askProgramToClose(first));
    // A program without windows gets SIGTERM.
    pid_t sleeper = start({"/bin/sleep", "30"});
    EXPECT_TRUE(zv::askProgramToClose(sleeper));
    EXPECT_EQ(finish(sleeper), 128 + SIGTERM);
}

TEST_F(ProcessTest, ZvuiChoosesMenuCommandsAndPressesKeys) {
    pid_t first = start({app(), "first", "Menus"});
    ASSERT_TRUE(waitForWindow("ZvTestApp", "Menus"));
    auto [status, tree] = zvui("tree title:Menus");
    EXPECT_NE(tree.find("{\"text\": \"&Log Enabled\", \"id\": 32780, \"checked\": true, \"enabled\": true}"),
              std::string::npos)
        << tree;
    EXPECT_EQ(zvui("menu title:Menus 32786").first, 1);  // greyed
    EXPECT_EQ(zvui("menu title:Menus 4242").first, 1);   // not in the menu
    EXPECT_EQ(zvui("menu title:Menus 105").first, 0);    // File Exit
    EXPECT_EQ(finish(first), 3);

    pid_t wizard = start({app(), "wizard"});
    ASSERT_TRUE(waitForWindow("ZvTestWizard", "Test Wizard"));
    EXPECT_EQ(zvui("key class:ZvTestWizard alt+g").first, 0);  // the mnemonic of "I a&gree"
    EXPECT_NE(zvui("tree class:ZvTestWizard").second.find("\"text\": \"I a&gree\", \"enabled\": true, \"visible\": true, "
                                                          "\"focused\": true, \"rect\""),
              std::string::npos);
    EXPECT_EQ(zvui("key class:ZvTestWizard frobnicate").first, 1);
    EXPECT_EQ(zvui("key class:ZvTestWizard escape").first, 0);  // Cancel
    EXPECT_EQ(finish(wizard), 0);
}

TEST_F(ProcessTest, ZvuiExplainsItsUse) {
    auto [status, out] = zvui("--help");
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("usage: zvui"), std::string::npos);
    EXPECT_EQ(zvui("frobnicate").first, 2);
    EXPECT_EQ(zvui("click class:Nobody 1").first, 1);
}

}  // namespace

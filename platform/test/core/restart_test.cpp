// The restart emulation: programs are closed, RunOnce values removed and their commands run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "process_runner.h"
#include "temp_root.h"
#include "win32.h"
#include "zv/paths.h"
#include "zv/programs.h"

namespace {

using zv::testing::TempRoot;

std::string markerProgram() { return std::string(TEST_BIN_DIR) + "/marker_program"; }

void setRunOnce(HKEY root, const char* name, const std::string& command) {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(root, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                             static_cast<DWORD>(command.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

DWORD runOnceValues(HKEY root) {
    HKEY key;
    if (RegOpenKeyExA(root, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return 999;
    DWORD values = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return values;
}

TEST(Restart, RebootClosesProgramsAndRunsTheRunOnceCommands) {
    TempRoot root(zv::OsFlavour::Win98);
    std::string marker = root.path("marker.txt").string();
    // A running program of the root, which the restart must close.
    pid_t running = zv::testing::start({markerProgram(), root.path("running.txt").string(), "--stay"});
    ASSERT_TRUE(zv::testing::waitFor([] { return zv::runningPrograms().size() == 1; }, 5000));

    // The program's Windows path, spelled in another case and with ".exe", as a RunOnce command.
    std::string windowsPath = zv::toWindowsPath(markerProgram());
    setRunOnce(HKEY_LOCAL_MACHINE, "Zurazed", windowsPath + ".EXE " + marker + "  RunOnRestart ");
    setRunOnce(HKEY_CURRENT_USER, "Other", windowsPath + " " + marker + " user");

    auto result = zv::testing::run({(zv::testing::binDir() / "zvsys").string(), "reboot"});
    EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
    int status = 0;
    EXPECT_EQ(waitpid(running, &status, 0), running);
    EXPECT_EQ(runOnceValues(HKEY_LOCAL_MACHINE), 0u);
    EXPECT_EQ(runOnceValues(HKEY_CURRENT_USER), 0u);
    ASSERT_TRUE(zv::testing::waitFor(
        [&] { return zv::testing::readFile(marker).find("user") != std::string::npos; }, 5000));
    std::string lines = zv::testing::readFile(marker);
    EXPECT_NE(lines.find("RunOnRestart"), std::string::npos) << lines;
    // Both started programs end by themselves; `zvsys wait` returns once they have.
    auto wait = zv::testing::run({(zv::testing::binDir() / "zvsys").string(), "wait", "--timeout", "10"});
    EXPECT_EQ(wait.exitCode, 0) << wait.errors;
}

TEST(Restart, ExitWindowsExStartsTheRestartAndReturnsAtOnce) {
    TempRoot root(zv::OsFlavour::Win95);
    std::string marker = root.path("marker.txt").string();
    setRunOnce(HKEY_LOCAL_MACHINE, "Zurazed", zv::toWindowsPath(markerProgram()) + " " + marker);
    setenv("ZAVERAV_ZVSYS", (zv::testing::binDir() / "zvsys").c_str(), 1);
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_TRUE(zv::testing::waitFor([&] { return !zv::testing::readFile(marker).empty(); }, 5000));
    EXPECT_TRUE(zv::testing::waitFor([] { return runOnceValues(HKEY_LOCAL_MACHINE) == 0; }, 5000));
    unsetenv("ZAVERAV_ZVSYS");
}

TEST(Restart, NtNeedsTheShutdownPrivilegeEnabled) {
    TempRoot root(zv::OsFlavour::Nt4);
    setenv("ZAVERAV_ZVSYS", "/nonexistent/zvsys", 1);
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid));
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Now the privilege is there; this restart fails only because its tool is missing.
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    CloseHandle(token);
    unsetenv("ZAVERAV_ZVSYS");

    TempRoot nineX(zv::OsFlavour::Win98);
    EXPECT_FALSE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
}

}  // namespace

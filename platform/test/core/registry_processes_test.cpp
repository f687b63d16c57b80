// The registry shared by several processes: what one writes another reads, concurrent writers
// lose nothing, and a writer killed at any moment leaves a whole hive.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "process_runner.h"
#include "temp_root.h"
#include "win32.h"
#include "zv/hive.h"
#include "zv/hive_store.h"

namespace {

using zv::testing::run;
using zv::testing::TempRoot;

std::string probe() { return std::string(TEST_BIN_DIR) + "/registry_writer"; }
std::string zvsys() { return (zv::testing::binDir() / "zvsys").string(); }

DWORD readDword(const char* path, const char* name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0xdead;
    DWORD value = 0xbeef, size = sizeof value;
    LONG status = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? value : 0xdead;
}

TEST(RegistryProcesses, AValueWrittenByOneProcessIsReadByAnother) {
    TempRoot root(zv::OsFlavour::Nt4);
    // Read once first, so that this process holds a cached copy that must be refreshed.
    EXPECT_EQ(readDword("Software\\Probe", "P2"), 0xdeadu);
    ASSERT_EQ(run({probe(), "P", "3"}).exitCode, 0);
    EXPECT_EQ(readDword("Software\\Probe", "P2"), 2u);

    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\FromApi", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Greeting", 0, REG_SZ, reinterpret_cast<const BYTE*>("hello"), 6), ERROR_SUCCESS);
    RegCloseKey(key);
    auto query = run({zvsys(), "reg", "query", "HKCU\\Software\\FromApi", "Greeting"});
    EXPECT_EQ(query.exitCode, 0) << query.errors;
    EXPECT_EQ(query.output, "\"Greeting\"=\"hello\"\n");
}

TEST(RegistryProcesses, ExportIsValidRegedit4AndImportApplies) {
    TempRoot root(zv::OsFlavour::Nt4, /*admin=*/false);
    auto exported = run({zvsys(), "reg", "export"});
    ASSERT_EQ(exported.exitCode, 0) << exported.errors;
    zv::Hive machine("HKEY_LOCAL_MACHINE"), user("HKEY_CURRENT_USER");
    zv::ParseProblem problem;
    ASSERT_TRUE(zv::parseRegedit4Multi(exported.output, {&machine, &user}, problem)) << problem.message;
    EXPECT_NE(machine.find("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"), nullptr);

    auto imported = run({zvsys(), "reg", "import", "-"},
                        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Imported]\n\"N\"=dword:00000009\n");
    ASSERT_EQ(imported.exitCode, 0) << imported.errors;
    EXPECT_EQ(readDword("Software\\Imported", "N"), 9u);

    auto bad = run({zvsys(), "reg", "import", "-"}, "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"N\"=dword:zz\n");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.errors.find("line 3"), std::string::npos) << bad.errors;
    EXPECT_EQ(readDword("Software\\Imported", "N"), 9u);
}

TEST(RegistryProcesses, ConcurrentWritersUnderOneKeyLoseNothing) {
    TempRoot root;
    pid_t a = zv::testing::start({probe(), "A", "60"});
    pid_t b = zv::testing::start({probe(), "B", "60"});
    int status = 0;
    ASSERT_EQ(waitpid(a, &status, 0), a);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(waitpid(b, &status, 0), b);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int i = 0; i < 60; ++i) {
        std::string n = std::to_string(i);
        EXPECT_EQ(readDword("Software\\Probe", ("A" + n).c_str()), static_cast<DWORD>(i));
        EXPECT_EQ(readDword("Software\\Probe", ("B" + n).c_str()), static_cast<DWORD>(i));
    }
}

TEST(RegistryProcesses, AWriterKilledMidWriteLeavesAWholeHive) {
    TempRoot root;
    std::mt19937 random(12345);
    for (int round = 0; round < 15; ++round) {
        pid_t writer = zv::testing::start({probe(), "--forever", "W"});
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 40));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        std::ifstream in(root.path("user.reg"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        zv::Hive hive("HKEY_CURRENT_USER");
        zv::ParseProblem problem;
        ASSERT_TRUE(zv::parseRegedit4(text, hive, problem))
            << "round " << round << ": line " << problem.line << ": " << problem.message;
        EXPECT_NE(hive.find("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"), nullptr);
    }
}

TEST(RegistryProcesses, ToolsRefuseACorruptHiveAndNameTheLine) {
    TempRoot root;
    { std::ofstream(root.path("user.reg")) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n@=junk\n"; }
    auto exported = run({zvsys(), "reg", "export"});
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_NE(exported.errors.find("user.reg: line 4"), std::string::npos) << exported.errors;
    auto imported = run({zvsys(), "reg", "import", "-"}, "REGEDIT4\n[HKEY_CURRENT_USER\\B]\n");
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_EQ(zv::testing::readFile(root.path("user.reg")), "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n@=junk\n");
}

}  // namespace

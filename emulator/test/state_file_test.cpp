// The state file: text form, parsing, and the atomic file round trip.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "state_file.h"

namespace modemsim {
namespace {

ModemSettings sample() {
    ModemSettings s = factorySettings(*findModel("RV60"));
    s.nams[0] = {"5551234567", 123, 3};
    s.nams[1] = {"555-987 6543", 40000, 4};
    s.neis = {{{166, 150, 10, 20}, {10, 0, 0, 1}, {0, 0, 0, 0}, {224, 255, 255, 254}}};
    s.reg45 = 4;
    s.reg46 = 7;
    s.reg174 = 2;
    s.reg175 = -7;
    s.reg176 = 4;
    s.reg178 = 2;
    s.reg215 = 240;
    s.spni = {1, 65535, 3};
    s.profileEcho = false;
    s.profileVerbose = false;
    s.profileQuiet = true;
    s.autoRegistration = false;
    s.sleepSeconds = 3600;
    s.powerKept = {0xff, 0, 0x10, 0xab, 1, 2, 3, 4};
    s.remotePort = 65535;
    s.remoteMode = 2;
    s.acqSpniMode = 0;
    s.acqKept = 200;
    s.resets = 255;
    s.shutdowns = 1;
    s.errors = 17;
    return s;
}

TEST(ModemsimStateFile, TextRoundTripKeepsEverything) {
    const ModemSettings original = sample();
    ModemSettings read = factorySettings(*findModel("KT50"));
    std::string error;
    ASSERT_TRUE(parseSettings(formatSettings(original), read, error)) << error;
    EXPECT_EQ(read, original);
}

TEST(ModemsimStateFile, TextIsReadableKeyValueLines) {
    const std::string text = formatSettings(sample());
    for (const char* line : {"nam1.phone = 5551234567\n", "nam2.phone = 555-987 6543\n", "reg174 = 2\n",
                             "nei1 = 166.150.10.20\n", "spni = 1,65535,3\n", "reg175 = -7\n", "profile.echo = 0\n",
                             "auto_registration = 0\n", "power.sleep = 3600\n", "power.kept = ff 00 10 ab 01 02 03 04\n",
                             "remote.port = 65535\n", "remote.mode = 2\n", "acq.spni_mode = 0\n", "acq.kept = 200\n",
                             "counters.resets = 255\n", "counters.shutdowns = 1\n", "counters.errors = 17\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

TEST(ModemsimStateFile, MissingKeysKeepTheFactoryValues) {
    ModemSettings s = factorySettings(*findModel("KT50"));
    std::string error;
    ASSERT_TRUE(parseSettings("# only one key\n  reg174 =  3  \n\n", s, error)) << error;
    ModemSettings expected = factorySettings(*findModel("KT50"));
    expected.reg174 = 3;
    EXPECT_EQ(s, expected);
}

TEST(ModemsimStateFile, InvalidTextIsRefusedWithItsLine) {
    const struct {
        const char* text;
        const char* error;
    } kCases[] = {
        {"reg174 = 2\nnonsense\n", "line 2: expected \"key = value\""},
        {"colour = blue\n", "line 1: unknown key for \"colour\""},
        {"reg174 = 5\n", "line 1: invalid value for \"reg174\""},
        {"reg46 = 5\n", "invalid value"},
        {"reg175 = 4294967296\n", "invalid value"},
        {"nei2 = 10.1.2\n", "invalid value"},
        {"nei2 = 10.1.2.300\n", "invalid value"},
        {"nam1.sid = x\n", "invalid value"},
        {"nam2.side = 5\n", "invalid value"},
        {"nam3.side = 1\n", "unknown key"},
        {"spni = 1,2,3,4,5\n", "invalid value"},
        {"spni = 1,,2\n", "invalid value"},
        {"profile.echo = yes\n", "invalid value"},
        {"auto_registration = 2\n", "invalid value"},
        {"power.sleep = 65536\n", "invalid value"},
        {"power.kept = 00 00 00 00 00 00 00\n", "invalid value"},
        {"power.kept = 00 00 00 00 00 00 00 0g\n", "invalid value"},
        {"power.kept = 000 00 00 00 00 00 00 00\n", "invalid value"},
        {"remote.mode = 3\n", "invalid value"},
        {"remote.port = -1\n", "invalid value"},
        {"acq.kept = 256\n", "invalid value"},
        {"counters.errors = 300\n", "invalid value"},
        {"counters.other = 1\n", "unknown key"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        ModemSettings s = factorySettings(*findModel("KT50"));
        std::string error;
        EXPECT_FALSE(parseSettings(c.text, s, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

class ModemsimStateFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/modemsim-state-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_F(ModemsimStateFileOnDisk, SaveThenLoadGivesTheSameSettingsAndLeavesNoTemporaryFile) {
    const std::string path = dir_ + "/modem-com3.state";
    std::string error;
    ASSERT_TRUE(saveSettingsFile(path, sample(), error)) << error;
    ModemSettings loaded = factorySettings(*findModel("KT50"));
    bool exists = false;
    ASSERT_TRUE(loadSettingsFile(path, loaded, exists, error)) << error;
    EXPECT_TRUE(exists);
    EXPECT_EQ(loaded, sample());
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(ModemsimStateFileOnDisk, SavingReplacesTheOldFile) {
    const std::string path = dir_ + "/s.state";
    std::string error;
    ModemSettings s = sample();
    ASSERT_TRUE(saveSettingsFile(path, s, error));
    s.reg215 = 5;
    ASSERT_TRUE(saveSettingsFile(path, s, error));
    ModemSettings loaded;
    bool exists = false;
    ASSERT_TRUE(loadSettingsFile(path, loaded, exists, error));
    EXPECT_EQ(loaded.reg215, 5);
}

TEST_F(ModemsimStateFileOnDisk, MissingFileIsNotAnErrorAndKeepsTheDefaults) {
    ModemSettings s = factorySettings(*findModel("KT50"));
    bool exists = true;
    std::string error;
    EXPECT_TRUE(loadSettingsFile(dir_ + "/absent.state", s, exists, error));
    EXPECT_FALSE(exists);
    EXPECT_EQ(s, factorySettings(*findModel("KT50")));
}

TEST_F(ModemsimStateFileOnDisk, CorruptFileIsReportedWithItsName) {
    const std::string path = dir_ + "/bad.state";
    std::ofstream(path) << "reg174 = 9\n";
    ModemSettings s;
    bool exists = false;
    std::string error;
    EXPECT_FALSE(loadSettingsFile(path, s, exists, error));
    EXPECT_NE(error.find(path), std::string::npos);
}

TEST_F(ModemsimStateFileOnDisk, SaveIntoAMissingDirectoryFails) {
    std::string error;
    EXPECT_FALSE(saveSettingsFile(dir_ + "/no/such/dir/s.state", sample(), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace modemsim

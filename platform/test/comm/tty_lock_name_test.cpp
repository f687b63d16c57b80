// UUCP lock file names and contents, as other serial programs write and read them.
#include <gtest/gtest.h>

#include "zv/tty_port_lock.h"

namespace zv {
namespace {

TEST(UucpLockName, IsTheDeviceNameBelowDevWithSlashesAsUnderscores) {
    static const struct {
        const char* device;
        const char* name;
    } cases[] = {
        {"/dev/ttyUSB0", "LCK..ttyUSB0"},
        {"/dev/ttyS1", "LCK..ttyS1"},
        {"/dev/ttyACM0", "LCK..ttyACM0"},
        {"/dev/pts/5", "LCK..pts_5"},
        {"/dev//pts/12", "LCK..pts_12"},
        {"/srv/serial/a", "LCK..srv_serial_a"},
    };
    for (const auto& c : cases) EXPECT_EQ(uucpLockName(c.device), c.name) << c.device;
}

TEST(UucpLockContent, IsThePidRightAlignedInTenCharactersAndANewline) {
    EXPECT_EQ(formatUucpLockContent(1234), "      1234\n");
    EXPECT_EQ(formatUucpLockContent(4194304), "   4194304\n");
}

TEST(UucpLockContent, ParsesWhatSerialProgramsWrite) {
    static const struct {
        const char* text;
        std::optional<pid_t> pid;
    } cases[] = {
        {"      1234\n", 1234},
        {"1234\n", 1234},
        {"      1234", 1234},
        {"  77\r\n", 77},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"     0\n", std::nullopt},
        {"  12ab\n", std::nullopt},
        {"  -5\n", std::nullopt},
        {"99999999999\n", std::nullopt},
        {"12 34\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseUucpLockContent(c.text), c.pid) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zv

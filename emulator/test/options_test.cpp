// Command-line options, the installation root and system.conf's time scale.
#include <gtest/gtest.h>

#include "options.h"
#include "root_config.h"

namespace modemsim {
namespace {

TEST(ModemsimOptions, ParsesInAnyOrderAndBothForms) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--model", "rv60", "--port=com3", "--speeds", "38400", "--root", "/r", "--state",
                              "/s", "--scenario=/sc", "--transcript", "/t"},
                             o, error))
        << error;
    EXPECT_EQ(o.port, "COM3");
    EXPECT_EQ(o.portNumber, 3);
    EXPECT_EQ(o.model, "rv60");
    EXPECT_EQ(o.speeds, std::vector<int>{38400});
    EXPECT_EQ(o.root, "/r");
    EXPECT_EQ(o.statePath, "/s");
    EXPECT_EQ(o.scenarioPath, "/sc");
    EXPECT_EQ(o.transcriptPath, "/t");
}

TEST(ModemsimOptions, RejectsAsTheTableSays) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } kCases[] = {
        {{"--model", "KT50"}, "--port is required"},
        {{"--port", "COM0", "--model", "KT50"}, "--port wants"},
        {{"--port", "LPT1"}, "--port wants"},
        {{"--port", "COM-1"}, "--port wants"},
        {{"--port", "COM3", "--model", "XX99"}, "unknown model"},
        {{"--port", "COM3", "--speeds", "19200,12345"}, "--speeds wants"},
        {{"--port", "COM3", "--speeds", ""}, "--speeds wants"},
        {{"--port", "COM3", "--frobnicate", "1"}, "unknown option"},
        {{"--port"}, "needs a value"},
        {{"stray"}, "unexpected argument"},
    };
    for (const auto& c : kCases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parseOptions(c.args, o, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ModemsimOptions, HelpNeedsNothingElse) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--help"}, o, error));
    EXPECT_TRUE(o.help);
    EXPECT_NE(usageText().find("modem-comN.state"), std::string::npos);
}

TEST(ModemsimRoot, ChosenInOrderOfPrecedence) {
    EXPECT_EQ(resolveRoot(std::string("/opt"), "/env", "/xdg", "/home/u"), "/opt");
    EXPECT_EQ(resolveRoot(std::nullopt, "/env", "/xdg", "/home/u"), "/env");
    EXPECT_EQ(resolveRoot(std::nullopt, "", "/xdg", "/home/u"), "/xdg/zaverav");
    EXPECT_EQ(resolveRoot(std::nullopt, nullptr, nullptr, "/home/u"), "/home/u/.local/share/zaverav");
}

TEST(ModemsimTimeScale, ReadFromSystemConf) {
    const struct {
        const char* text;
        bool ok;
        double scale;
    } kCases[] = {
        {"", true, 1.0},
        {"os = win2k\ntime_scale = 0.05\n", true, 0.05},
        {"# time_scale = 0.5\ntime_scale=2\n", true, 2.0},
        {"time_scale_other = 3\n", true, 1.0},
        {"time_scale = 0\n", false, 1.0},
        {"time_scale = -1\n", false, 1.0},
        {"time_scale = fast\n", false, 1.0},
        {"time_scale = 0.5x\n", false, 1.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        double scale = 0;
        std::string error;
        EXPECT_EQ(parseTimeScale(c.text, scale, error), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(scale, c.scale);
        }
    }
}

}  // namespace
}  // namespace modemsim

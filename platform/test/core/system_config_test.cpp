#include <gtest/gtest.h>

#include "zv/root.h"

namespace {

TEST(SystemConfig, ParsesKnownKeysAndKeepsOthers) {
    zv::SystemConfig config;
    std::string error;
    ASSERT_TRUE(zv::SystemConfig::parse("# comment\nos = nt4\nadmin = no\ntime_scale = 0.05\n"
                                        "link_port = 20999\nlanguage = 0x0407\nfuture = kept\n",
                                        config, error))
        << error;
    EXPECT_EQ(config.os, zv::OsFlavour::Nt4);
    EXPECT_FALSE(config.admin);
    EXPECT_DOUBLE_EQ(config.timeScale, 0.05);
    EXPECT_EQ(config.linkPort, 20999);
    EXPECT_EQ(config.languageId, 0x0407);
    zv::SystemConfig again;
    ASSERT_TRUE(zv::SystemConfig::parse(config.format(), again, error)) << error;
    EXPECT_EQ(again.other.at("future"), "kept");
    EXPECT_EQ(again.format(), config.format());
}

TEST(SystemConfig, BadLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"os = win31\n", "line 1: unknown OS flavour"},
        {"\nadmin = maybe\n", "line 2"},
        {"time_scale = 0\n", "bad time scale"},
        {"time_scale = fast\n", "bad time scale"},
        {"link_port = 70000\n", "bad link port"},
        {"just words\n", "expected 'key = value'"},
    };
    for (const auto& c : cases) {
        zv::SystemConfig config;
        std::string error;
        EXPECT_FALSE(zv::SystemConfig::parse(c.text, config, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "command_framer.h"

namespace modemsim {
namespace {

std::vector<FramedLine> frame(const std::string& bytes) {
    CommandFramer framer;
    std::vector<FramedLine> lines;
    for (const char c : bytes) {
        if (auto line = framer.feed(c)) lines.push_back(*line);
    }
    return lines;
}

TEST(ModemsimCommandFramer, AssemblesLinesAsTheTableSays) {
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } kCases[] = {
        {"AT\r", {"AT"}},
        {"AT\r\nAT+WS46?\r\n", {"AT", "AT+WS46?"}},
        {"at\r", {"at"}},
        {"aT\r", {"aT"}},
        {"noise AT\r", {"AT"}},
        {"AAT\r", {"AT"}},
        {"\xC0+++\xC0" "AT\r", {"AT"}},
        {"ATI3", {}},  // no CR yet
        {"A\rT\r", {}},
        {"\r\r\n", {}},
        {"AT+WPNEI=1.2.3.4\ry", {"AT+WPNEI=1.2.3.4"}},
        {"ATE\n0\r", {"ATE0"}},  // LF is not part of a line
        {"ATX\bI\r", {"ATI"}},
        {"AT\b\x7f\r", {"AT"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bytes);
        std::vector<std::string> texts;
        for (const FramedLine& line : frame(c.bytes)) {
            EXPECT_FALSE(line.overflowed);
            texts.push_back(line.text);
        }
        EXPECT_EQ(texts, c.lines);
    }
}

TEST(ModemsimCommandFramer, LongLineIsCutAndMarked) {
    const auto lines = frame("AT" + std::string(1000, 'X') + "\rAT\r");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].overflowed);
    EXPECT_EQ(lines[0].text.size(), CommandFramer::kMaxLine);
    EXPECT_FALSE(lines[1].overflowed);
}

}  // namespace
}  // namespace modemsim

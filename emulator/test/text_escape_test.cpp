#include <gtest/gtest.h>

#include "text_escape.h"

namespace modemsim {
namespace {

TEST(ModemsimTextEscape, EscapesAsTheTableSays) {
    const struct {
        std::string bytes;
        const char* text;
    } kCases[] = {
        {"AT\r\n", "AT\\r\\n"},
        {std::string("O\0K", 3), "O\\x00K"},
        {"\xC0+++\xC0", "\\xc0+++\\xc0"},
        {"say \"hi\"\\", "say \\\"hi\\\"\\\\"},
        {"\t\x7f", "\\t\\x7f"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(escapeBytes(c.bytes), c.text);
        std::string error;
        EXPECT_EQ(unescapeText(c.text, error), c.bytes) << error;
    }
}

TEST(ModemsimTextEscape, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string error;
    EXPECT_EQ(unescapeText(escapeBytes(all), error), all);
}

TEST(ModemsimTextEscape, UnescapeAcceptsBackslashZeroAndRejectsMalformedEscapes) {
    std::string error;
    EXPECT_EQ(unescapeText("a\\0b", error), std::string("a\0b", 3));
    for (const char* bad : {"\\", "\\q", "\\x4", "\\xzz"}) {
        EXPECT_FALSE(unescapeText(bad, error)) << bad;
    }
}

}  // namespace
}  // namespace modemsim

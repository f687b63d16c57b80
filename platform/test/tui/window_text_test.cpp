#include "window_text.h"

#include <gtest/gtest.h>

namespace zv::tui {
namespace {

struct WrapCase {
    const char* text;
    int width;
    std::vector<std::wstring> lines;
};

TEST(WindowText, WrapsAtBlanksAndLineEnds) {
    static const WrapCase cases[] = {
        {"Welcome to Zurazed.", 30, {L"Welcome to Zurazed."}},
        {"one two three", 7, {L"one two", L"three"}},
        {"one two three", 3, {L"one", L"two", L"thr", L"ee"}},
        {"first\r\nsecond", 20, {L"first", L"second"}},
        {"a\rb\nc", 20, {L"a", L"b", L"c"}},
        {"line\r\n\r\nafter a blank line", 30, {L"line", L"", L"after a blank line"}},
        {" Opening COM3...", 30, {L" Opening COM3..."}},
        {"ends with a line end\r\n", 30, {L"ends with a line end"}},
        {"many   blanks  kept", 30, {L"many   blanks  kept"}},
        {"blanks at a break are dropped", 10, {L"blanks at", L"a break", L"are", L"dropped"}},
        {"", 10, {L""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapText(widen(c.text), c.width), c.lines) << c.text << " / " << c.width;
}

TEST(WindowText, DenseWrappingFillsEveryLine) {
    EXPECT_EQ(wrapDense(L"abcdefgh", 3), (std::vector<std::wstring>{L"abc", L"def", L"gh"}));
    EXPECT_EQ(wrapDense(L"ab\rcd", 5), (std::vector<std::wstring>{L"ab", L"cd"}));
}

TEST(WindowText, LabelsLoseTheirAmpersand) {
    struct Case {
        const char* text;
        bool noPrefix;
        const wchar_t* shown;
        int mnemonic;
    } cases[] = {
        {"&Next >", false, L"Next >", 0},  {"< &Back", false, L"< Back", 2},
        {"E&xit", false, L"Exit", 1},      {"Save && quit", false, L"Save & quit", -1},
        {"&&&Tools", false, L"&Tools", 1}, {"a&b&c", false, L"abc", 1},
        {"P&M", true, L"P&M", -1},         {"trailing&", false, L"trailing&", -1},
    };
    for (const auto& c : cases) {
        Label l = parseLabel(c.text, c.noPrefix);
        EXPECT_EQ(l.text, c.shown) << c.text;
        EXPECT_EQ(l.mnemonic, c.mnemonic) << c.text;
    }
    EXPECT_EQ(mnemonicOf("E&xit"), 'x');
    EXPECT_EQ(mnemonicOf("&File"), 'f');
    EXPECT_EQ(mnemonicOf("None"), 0);
}

TEST(WindowText, MenuItemsSplitTheirAccelerator) {
    MenuText m = parseMenuText("&Refresh\tF5");
    EXPECT_EQ(m.label.text, L"Refresh");
    EXPECT_EQ(m.label.mnemonic, 0);
    EXPECT_EQ(m.accelerator, L"F5");
    EXPECT_EQ(parseMenuText("&About ...").accelerator, L"");
}

TEST(WindowText, SingleByteTextBecomesWide) {
    EXPECT_EQ(widen("caf\xE9"), L"café");
    EXPECT_EQ(widen("\x80 5"), L"€ 5");
    EXPECT_EQ(widen("\x93quoted\x94"), L"“quoted”");
}

}  // namespace
}  // namespace zv::tui

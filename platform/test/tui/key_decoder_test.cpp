#include "key_decoder.h"

#include <gtest/gtest.h>

#include "../../src/tui/curses_api.h"
#include "../../src/window/message_queue.h"

namespace zv::tui {
namespace {

using zv::win::kAlt;
using zv::win::kControl;
using zv::win::kShift;

TEST(KeyDecoder, CharactersBecomeTheKeysThatTypeThem) {
    struct Case {
        unsigned ch;
        bool alt;
        KeyInput key;
    } cases[] = {
        {'a', false, {'A', 0, 0}},
        {'A', false, {'A', kShift, 0}},
        {'7', false, {'7', 0, 0}},
        {'(', false, {'9', kShift, 0}},
        {'.', false, {0xBE, 0, 0}},
        {'?', false, {VK_OEM_2, kShift, 0}},
        {' ', false, {VK_SPACE, 0, 0}},
        {'\r', false, {VK_RETURN, 0, 0}},
        {'\t', false, {VK_TAB, 0, 0}},
        {0x1B, false, {VK_ESCAPE, 0, 0}},
        {0x7F, false, {VK_BACK, 0, 0}},
        {0x03, false, {'C', kControl, 0}},  // Ctrl+C reaches the program's accelerators
        {0x0E, false, {'N', kControl, 0}},
        {0x08, false, {'H', kControl, 0}},  // when the terminal's erase is 0x7F
        {'n', true, {'N', kAlt, 0}},
        {'/', true, {VK_OEM_2, kAlt, 0}},
        {'[', false, {0, 0, '['}},  // no key of the layer types it: the character alone
        {0xE9, false, {0, 0, 0xE9}},
    };
    for (const auto& c : cases) {
        auto key = decodeCharacter(c.ch, c.alt, 0x7F);
        ASSERT_TRUE(key.has_value()) << c.ch;
        EXPECT_EQ(*key, c.key) << c.ch;
    }
    EXPECT_EQ(decodeCharacter(0x08, false, 0x08)->vk, static_cast<UINT>(VK_BACK));
    EXPECT_FALSE(decodeCharacter(0x263A, false, 0x7F).has_value());
}

TEST(KeyDecoder, KeyCodesBecomeVirtualKeys) {
    struct Case {
        int code;
        bool alt;
        KeyInput key;
    } cases[] = {
        {KEY_UP, false, {VK_UP, 0, 0}},         {KEY_DOWN, true, {VK_DOWN, kAlt, 0}},
        {KEY_F(4), false, {VK_F4, 0, 0}},       {KEY_F(10), false, {VK_F10, 0, 0}},
        {KEY_F(17), false, {VK_F5, kShift, 0}}, {KEY_BTAB, false, {VK_TAB, kShift, 0}},
        {KEY_HOME, false, {VK_HOME, 0, 0}},     {KEY_NPAGE, false, {VK_NEXT, 0, 0}},
        {KEY_DC, false, {VK_DELETE, 0, 0}},     {KEY_BACKSPACE, false, {VK_BACK, 0, 0}},
        {KEY_ENTER, false, {VK_RETURN, 0, 0}},
    };
    for (const auto& c : cases) {
        auto key = decodeKeyCode(c.code, c.alt, noExtraKeys());
        ASSERT_TRUE(key.has_value()) << c.code;
        EXPECT_EQ(*key, c.key) << c.code;
    }
    std::map<int, KeyInput> extra{{600, {VK_DOWN, kAlt, 0}}};
    EXPECT_EQ(*decodeKeyCode(600, false, extra), (KeyInput{VK_DOWN, kAlt, 0}));
    EXPECT_FALSE(decodeKeyCode(KEY_MOUSE, false, noExtraKeys()).has_value());
}

}  // namespace
}  // namespace zv::tui

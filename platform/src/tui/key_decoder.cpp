#include "key_decoder.h"

#include "../window/message_queue.h"
#include "curses_api.h"

namespace zv::tui {
namespace {

using zv::win::kAlt;
using zv::win::kControl;
using zv::win::kShift;

constexpr UINT kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE, kOem1 = 0xBA;

// A printable ASCII character as the key that types it on a US keyboard; nullopt when the
// layer's keyboard has no such key.
std::optional<KeyInput> keyOfCharacter(int c) {
    if (c >= 'a' && c <= 'z') return KeyInput{static_cast<UINT>(c - 'a' + 'A'), 0, 0};
    if (c >= 'A' && c <= 'Z') return KeyInput{static_cast<UINT>(c), kShift, 0};
    if (c >= '0' && c <= '9') return KeyInput{static_cast<UINT>(c), 0, 0};
    static const char shiftedDigits[] = ")!@#$%^&*(";
    for (int d = 0; d < 10; ++d)
        if (c == shiftedDigits[d]) return KeyInput{static_cast<UINT>('0' + d), kShift, 0};
    switch (c) {
        case ' ':
            return KeyInput{VK_SPACE, 0, 0};
        case '/':
            return KeyInput{VK_OEM_2, 0, 0};
        case '?':
            return KeyInput{VK_OEM_2, kShift, 0};
        case '-':
            return KeyInput{kOemMinus, 0, 0};
        case '_':
            return KeyInput{kOemMinus, kShift, 0};
        case '.':
            return KeyInput{kOemPeriod, 0, 0};
        case '>':
            return KeyInput{kOemPeriod, kShift, 0};
        case ',':
            return KeyInput{kOemComma, 0, 0};
        case '<':
            return KeyInput{kOemComma, kShift, 0};
        case '=':
            return KeyInput{kOemPlus, 0, 0};
        case '+':
            return KeyInput{kOemPlus, kShift, 0};
        case ';':
            return KeyInput{kOem1, 0, 0};
        case ':':
            return KeyInput{kOem1, kShift, 0};
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<KeyInput> decodeCharacter(unsigned wc, bool alt, int erase) {
    int c = static_cast<int>(wc);
    uint8_t altBit = alt ? kAlt : 0;
    if (c == erase || c == 0x7F) return KeyInput{VK_BACK, altBit, 0};
    switch (c) {
        case '\r':
        case '\n':
            return KeyInput{VK_RETURN, altBit, 0};
        case '\t':
            return KeyInput{VK_TAB, altBit, 0};
        case 0x1B:
            return KeyInput{VK_ESCAPE, altBit, 0};
        case 0x08:
            return KeyInput{'H', static_cast<uint8_t>(kControl | altBit), 0};
        default:
            break;
    }
    if (c >= 1 && c <= 26)
        return KeyInput{static_cast<UINT>('A' + c - 1), static_cast<uint8_t>(kControl | altBit), 0};
    if (c == 0 || c < 0x20) return std::nullopt;
    if (auto key = keyOfCharacter(c)) {
        key->modifiers |= altBit;
        return key;
    }
    if (c > 0xFF) return std::nullopt;  // the programs' text is single-byte
    return KeyInput{0, altBit, c};
}

std::optional<KeyInput> decodeKeyCode(int code, bool alt, const std::map<int, KeyInput>& extra) {
    uint8_t altBit = alt ? kAlt : 0;
    if (auto it = extra.find(code); it != extra.end()) {
        KeyInput k = it->second;
        k.modifiers |= altBit;
        return k;
    }
    if (code >= KEY_F(1) && code <= KEY_F(12))
        return KeyInput{static_cast<UINT>(VK_F1 + code - KEY_F(1)), altBit, 0};
    // Terminals send Shift+F1 ... Shift+F12 as F13 ... F24.
    if (code >= KEY_F(13) && code <= KEY_F(24))
        return KeyInput{static_cast<UINT>(VK_F1 + code - KEY_F(13)), static_cast<uint8_t>(kShift | altBit),
                        0};
    switch (code) {
        case KEY_UP:
            return KeyInput{VK_UP, altBit, 0};
        case KEY_DOWN:
            return KeyInput{VK_DOWN, altBit, 0};
        case KEY_LEFT:
            return KeyInput{VK_LEFT, altBit, 0};
        case KEY_RIGHT:
            return KeyInput{VK_RIGHT, altBit, 0};
        case KEY_SR:
            return KeyInput{VK_UP, static_cast<uint8_t>(kShift | altBit), 0};
        case KEY_SF:
            return KeyInput{VK_DOWN, static_cast<uint8_t>(kShift | altBit), 0};
        case KEY_SLEFT:
            return KeyInput{VK_LEFT, static_cast<uint8_t>(kShift | altBit), 0};
        case KEY_SRIGHT:
            return KeyInput{VK_RIGHT, static_cast<uint8_t>(kShift | altBit), 0};
        case KEY_HOME:
            return KeyInput{VK_HOME, altBit, 0};
        case KEY_END:
            return KeyInput{VK_END, altBit, 0};
        case KEY_SHOME:
            return KeyInput{VK_HOME, static_cast<uint8_t>(kShift | altBit), 0};
        case KEY_SEND:
            return KeyInput{VK_END, static_cast<uint8_t>(kShift | altBit), 0};
        case KEY_PPAGE:
            return KeyInput{VK_PRIOR, altBit, 0};
        case KEY_NPAGE:
            return KeyInput{VK_NEXT, altBit, 0};
        case KEY_IC:
            return KeyInput{VK_INSERT, altBit, 0};
        case KEY_DC:
            return KeyInput{VK_DELETE, altBit, 0};
        case KEY_BACKSPACE:
            return KeyInput{VK_BACK, altBit, 0};
        case KEY_ENTER:
            return KeyInput{VK_RETURN, altBit, 0};
        case KEY_BTAB:
            return KeyInput{VK_TAB, static_cast<uint8_t>(kShift | altBit), 0};
        default:
            return std::nullopt;
    }
}

const std::map<int, KeyInput>& noExtraKeys() {
    static const std::map<int, KeyInput> none;
    return none;
}

// xterm's names: 2 Shift, 3 Alt, 5 Ctrl, 6 Ctrl+Shift.
const ModifiedKeyName kModifiedKeyNames[] = {
    {"kUP3", {VK_UP, kAlt, 0}},        {"kDN3", {VK_DOWN, kAlt, 0}},       {"kLFT3", {VK_LEFT, kAlt, 0}},
    {"kRIT3", {VK_RIGHT, kAlt, 0}},    {"kUP5", {VK_UP, kControl, 0}},     {"kDN5", {VK_DOWN, kControl, 0}},
    {"kLFT5", {VK_LEFT, kControl, 0}}, {"kRIT5", {VK_RIGHT, kControl, 0}}, {"kHOM5", {VK_HOME, kControl, 0}},
    {"kEND5", {VK_END, kControl, 0}},  {"kDC5", {VK_DELETE, kControl, 0}}, {"kUP", {VK_UP, kShift, 0}},
    {"kDN", {VK_DOWN, kShift, 0}},
};
const size_t kModifiedKeyNameCount = sizeof kModifiedKeyNames / sizeof kModifiedKeyNames[0];

}  // namespace zv::tui

// The terminal's keys as the programs expect them: a virtual key with its modifiers (Shift,
// Ctrl, Alt), posted as WM_KEYDOWN/WM_SYSKEYDOWN so that TranslateMessage makes the character,
// or, for a character no key of the layer produces, the character alone (WM_CHAR).
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "win32.h"

namespace zv::tui {

struct KeyInput {
    UINT vk = 0;            // 0: `ch` alone
    uint8_t modifiers = 0;  // zv::win::kShift | kControl | kAlt
    int ch = 0;
    bool operator==(const KeyInput&) const = default;
};

// A character read from the terminal (Alt: it came after an Escape). `erase` is the terminal's
// erase character (Backspace sends it: 0x7F or 0x08).
std::optional<KeyInput> decodeCharacter(unsigned ch, bool alt, int erase);
// A curses key code (KEY_UP, KEY_F(5) ...); `extra` holds the terminal's own codes for keys with
// modifiers (Alt+Down and the like).
std::optional<KeyInput> decodeKeyCode(int code, bool alt, const std::map<int, KeyInput>& extra);

// The terminal capabilities of keys with modifiers, with what they mean (kDN3 = Alt+Down ...).
struct ModifiedKeyName {
    const char* capability;
    KeyInput key;
};
const std::map<int, KeyInput>& noExtraKeys();
extern const ModifiedKeyName kModifiedKeyNames[];
extern const size_t kModifiedKeyNameCount;

}  // namespace zv::tui

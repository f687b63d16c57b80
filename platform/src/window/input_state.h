// Keyboard state as the programs see it: the modifiers of the input message last retrieved,
// and the translation of key-down messages into characters.
#pragma once

#include <cstdint>

#include "win32.h"

namespace zv::win {

bool isInputMessage(UINT message);
// The character a key produces with the given modifiers (message_queue.h kShift...), or 0.
int characterForKey(UINT virtualKey, uint8_t modifiers);
uint8_t currentModifiers();

}  // namespace zv::win

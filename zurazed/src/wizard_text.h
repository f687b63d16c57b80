// Texts of the wizard's string table, and filling their placeholders.
#pragma once

#include <initializer_list>
#include <string>

#include "win32.h"

namespace zz {

// The string `id` of the program's string table ("" when it is missing).
std::string loadText(UINT id);

// Replaces each "%s" of the pattern, in order, with the next argument ("%%" gives "%"). A
// placeholder without an argument is left as it is; arguments without a placeholder are ignored.
std::string fillText(const std::string& pattern, std::initializer_list<std::string> arguments);

// Copies the text into a fixed buffer, cut to fit and terminated.
template <size_t N>
void copyText(char (&target)[N], const std::string& text) {
    lstrcpynA(target, text.c_str(), static_cast<int>(N));
}

}  // namespace zz

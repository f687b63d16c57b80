// The programs' texts as the screen shows them: single-byte text (Windows' Western code page)
// to wide characters, "&" mnemonics, the accelerator part of menu items, and word wrapping.
#pragma once

#include <string>
#include <vector>

namespace zv::tui {

std::wstring widen(const std::string& text);

// A label without its "&": `mnemonic` is the position of the underlined character (-1: none).
// "&&" stands for one "&". With `noPrefix` the text is shown as it is (SS_NOPREFIX).
struct Label {
    std::wstring text;
    int mnemonic = -1;
};
Label parseLabel(const std::string& text, bool noPrefix = false);
// The lower-case mnemonic letter of a text, or 0.
char mnemonicOf(const std::string& text);

// A menu item's text "&Refresh\tF5": the label and the accelerator text shown at the right.
struct MenuText {
    Label label;
    std::wstring accelerator;
};
MenuText parseMenuText(const std::string& text);

// Lines of at most `width` characters: "\r\n", "\n" and "\r" end a line; lines break at blanks,
// and a word longer than a line is cut. Blanks at a break are dropped, leading blanks of a
// paragraph are kept.
std::vector<std::wstring> wrapText(const std::wstring& text, int width);
// Like wrapText, but every line is filled to `width` (breaks anywhere): the fewest lines.
std::vector<std::wstring> wrapDense(const std::wstring& text, int width);

}  // namespace zv::tui

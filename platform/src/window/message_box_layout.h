// The template of a message box: its text, its icon and its buttons for a MessageBoxA type.
#pragma once

#include <string>
#include <vector>

#include "win32.h"
#include "zv/resources.h"

namespace zv::win {

// Control ids of the text and the icon, as on Win32.
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kMessageBoxIconId = 0x14;

struct MessageBoxLayout {
    std::string caption;
    std::string text;
    std::vector<std::string> buttonTexts;
    std::vector<zv::rc::ControlTemplate> controls;  // point into the strings above
    int defaultId = IDOK;
    int width = 0;   // dialog units
    int height = 0;
};

MessageBoxLayout layOutMessageBox(const std::string& text, const std::string& caption, UINT type);
// The buttons of a type, in order (IDOK, IDCANCEL, ...).
std::vector<int> messageBoxButtons(UINT type);

}  // namespace zv::win

// Automation of the programs' windows, for zvui and for tests: list the windows of the root,
// read a window's controls, and act on them as a user would. Every answer is JSON text.
//
// WINDOW is "class:NAME" (without regard to case), "title:TEXT" or a handle ("0x..." or
// decimal). A control is chosen by its id among the window's VISIBLE descendants (pages that
// share ids keep their buttons hidden while another page is shown).
//
// Actions are carried out on the thread that owns the window, exactly as the user's input
// would be: a click moves the pointer over the control (WM_SETCURSOR), puts the focus on it,
// changes a check box's or automatic radio button's state and sends BN_CLICKED through the
// parent's WM_COMMAND; a selection selects the entry, then notifies the parent (CBN_SELCHANGE,
// LBN_SELCHANGE, TCN_SELCHANGING/TCN_SELCHANGE). An action returns once the program has also
// handled the messages it posted while handling it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32.h"

namespace zv::automation {

struct WindowInfo {
    HWND handle = nullptr;
    DWORD process = 0;
    std::string className;
    std::string title;
    bool visible = false;
};

struct Result {
    bool ok = false;
    std::string error;  // when !ok
    std::string json;   // when ok (may be empty for actions)
};

// Top-level windows of every live program of the root (this process's own included).
std::vector<WindowInfo> listWindows();
// The first top-level window that the selector names; nullopt (with `error`) when there is none.
std::optional<WindowInfo> resolveWindow(const std::string& selector, std::string& error);

// JSON array of the windows with their state (handle, process, class, title, visible, enabled, active).
Result list();
// JSON object: the window and its descendants (hidden ones too with `all`).
Result tree(const std::string& window, bool all);
Result click(const std::string& window, int id);
// Replaces the text of an edit field as a user who selects all and types.
Result typeText(const std::string& window, int id, const std::string& text);
// Selects an entry by its text, or by position with "#N" (0 is the first).
Result select(const std::string& window, int id, const std::string& entry);
// Chooses a menu command (of an open popup menu of the window, else of its menu bar).
Result menu(const std::string& window, UINT command);
// Keys such as "ctrl+c", "tab", "shift+tab", "enter", "escape", "alt+n", "f5", "a".
Result keys(const std::string& window, const std::vector<std::string>& keys);
// Open message boxes of every program: JSON array (handle, process, caption, text, buttons).
Result messageBoxes();
// Presses a button ("ok", "cancel", "yes", "no", "abort", "retry", "ignore") of a message box.
Result answerMessageBox(HWND box, const std::string& button);

// The text of the window (id 0) or of its visible control with the id; nullopt (with `error`)
// when there is no such window or control.
std::optional<std::string> textOf(const std::string& window, int id, std::string& error);

// JSON helpers (exposed for the tools).
std::string jsonString(const std::string& text);
std::string handleText(HWND window);

}  // namespace zv::automation

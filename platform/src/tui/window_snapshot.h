// What the screen shows, read from the window layer in one go under its state lock: the visible
// top-level windows of the process with their visible descendants and the state of each
// control, the focus, the active window, the cursor and the notification area. Painting then
// works on this copy without holding the layer's lock.
#pragma once

#include <string>
#include <vector>

#include "image_glyphs.h"
#include "win32.h"

namespace zv::tui {

enum class Kind { Window, Dialog, Static, Button, Edit, ComboBox, ListBox, Progress, Tab };

struct ImageRef {
    bool present = false;
    Picture picture;         // pixels of a picture from the program's resources
    std::string systemName;  // or the system's own icon ("information", "warning", ...)
};

struct WindowNode {
    HWND handle = nullptr;
    Kind kind = Kind::Window;
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;
    RECT rect{};          // screen pixels
    RECT client{};        // the client area, screen pixels
    bool enabled = true;  // the window and every window above it
    bool topLevel = false;
    bool classDoubleClicks = false;  // CS_DBLCLKS
    HMENU menu = nullptr;
    bool isMessageBox = false;

    // Control state.
    UINT check = 0;
    bool pushed = false;
    ImageRef image;
    int selStart = 0, selEnd = 0;
    std::vector<std::string> items;  // list entries or tabs
    int selection = -1;
    int top = 0;
    bool dropped = false;
    int low = 0, high = 100, position = 0;
    COLORREF barColour = 0xFF000000, backColour = 0xFF000000;

    std::vector<WindowNode> children;  // visible ones, bottom of the z-order first
};

struct TrayIcon {
    HWND window = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;
    ImageRef image;
    std::string tip;
};

struct WindowSnapshot {
    std::vector<WindowNode> windows;  // visible top-level windows, bottom of the z-order first
    HWND focus = nullptr;
    HWND active = nullptr;
    bool waitCursor = false;
    std::vector<TrayIcon> tray;
};

WindowSnapshot takeSnapshot();

// Finds a node by handle (nullptr when it is not shown).
const WindowNode* findNode(const WindowSnapshot& snapshot, HWND window);
// The top-level node that holds a window.
const WindowNode* topLevelOf(const WindowSnapshot& snapshot, HWND window);

}  // namespace zv::tui

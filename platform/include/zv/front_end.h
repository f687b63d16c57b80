// The front end shows the windows of this process to a person: `headless` shows nothing (the
// program is driven through automation), `tui` (a later addition) draws them in the terminal.
//
// It is chosen once per process, from ZAVERAV_UI ("tui" or "headless"); without it, `tui` when
// standard output is a terminal and a `tui` front end is linked in, else `headless`.
//
// The layer calls the notifications from any thread, never with its own lock held; a front end
// reads what it needs through the Win32 API (GetWindowTextA, IsWindowVisible, ...) or through
// zv/ui_automation.h. Input goes back into the programs as messages posted to the windows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "win32.h"

namespace zv {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual std::string name() const = 0;
    // True when a person can answer a message box or a popup menu on this front end.
    virtual bool interactive() const { return false; }
    // The screen in pixels (8 x 16 pixels per character cell).
    virtual SIZE screenSize() const { return SIZE{1024, 768}; }
    // Rows of pixels the front end keeps at the bottom of the screen (the notification line).
    virtual int reservedBottom() const { return 16; }
    // Thickness in pixels of window borders and frames (SM_CXBORDER, SM_CXFIXEDFRAME, SM_CXFRAME
    // and their SM_CY twins). The tui draws frames in the cells around a window, so that a
    // window keeps every cell of its rectangle for its caption, menu and client area.
    virtual SIZE frameSize() const { return SIZE{8, 16}; }

    virtual void windowCreated(HWND) {}
    // Text, style, position, visibility, enabled state or control content changed.
    virtual void windowChanged(HWND) {}
    virtual void windowDestroyed(HWND) {}
    virtual void activeWindowChanged(HWND) {}
    virtual void cursorChanged(HCURSOR) {}
    // A modal message box or popup menu waits for an answer.
    virtual void messageBoxOpened(HWND box) { (void)box; }
    virtual void popupMenuOpened(HMENU menu, POINT at, HWND owner) { (void)menu, (void)at, (void)owner; }
    virtual void popupMenuClosed(HMENU menu) { (void)menu; }
    // Icons were added to, changed in or removed from the notification area (Shell_NotifyIconA).
    virtual void notificationAreaChanged() {}
};

// The front end of this process (chosen on first use).
FrontEnd& frontEnd();
// Replaces the front end (tests; a program that wants none). nullptr restores the choice above.
void setFrontEnd(std::unique_ptr<FrontEnd> frontEnd);
// A front end that can be chosen by name (the tui registers itself when it is linked in).
void registerFrontEnd(const std::string& name, std::function<std::unique_ptr<FrontEnd>()> factory);

// The front end that shows nothing.
std::unique_ptr<FrontEnd> makeHeadlessFrontEnd();

// Registers the terminal front end "tui" (platform/src/tui). The chooser calls it before its
// first choice, so that every program linked with the layer can be shown in a terminal.
void registerTerminalFrontEnd();

}  // namespace zv

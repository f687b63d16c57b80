// The person's keys and clicks, carried into the programs one after the other on a thread of
// their own, so that the terminal never waits for a program and each input sees what the one
// before it did (the focus a Tab moved, the list an F4 opened).
//
// Keys go to the focus window as WM_KEYDOWN / WM_SYSKEYDOWN (so that the program's
// TranslateAccelerator, IsDialogMessage and TranslateMessage see them as on Windows), or as
// the character alone when no key of the layer types it. What the front end shows itself is
// handled here: the menu bar (F10, Alt + its letters), open menus (of the bar, or the popup menu
// a program tracks), open drop-down lists (F4, Alt+Down, a click). Clicks become the mouse
// messages and user actions of the control under the pointer; clicks on tray icons become the
// icon's callback message.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "canvas.h"
#include "key_decoder.h"
#include "ui_state.h"

namespace zv::tui {

struct MouseInput {
    enum class Button { Left, Right, WheelUp, WheelDown };
    Button button = Button::Left;
    bool doubleClick = false;
    int x = 0, y = 0;  // the cell
    Hit hit;           // what the cell showed
    POINT screen{};    // the pixel at the cell's middle
};

class InputRouter {
  public:
    // `changed` is called (from the router's thread) whenever the state it shows changed.
    explicit InputRouter(std::function<void()> changed);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void key(const KeyInput& key);
    void mouse(const MouseInput& mouse);

    // Asks the window under the pointer for its cursor again, as a small move of the mouse
    // would: the wait cursor goes once the program is no longer busy.
    void refreshCursor();

    // A program opened or closed a popup menu (TrackPopupMenu).
    void popupOpened(HMENU menu, POINT at, HWND owner);
    void popupClosed(HMENU menu);

    UiState state() const;
    // Waits until every input given so far has been carried out (tests).
    void drain();

  private:
    void post(std::function<void()> work);
    void run();

    void handleKey(const KeyInput& key);
    void handleMouse(const MouseInput& mouse);
    bool menuKey(const KeyInput& key);
    bool dropDownKey(const KeyInput& key);
    void deliverKey(HWND target, const KeyInput& key);

    void openMenuBar(HWND window, int index, bool drop);
    void openSubmenu();
    void chooseMenuItem(UINT command);
    void closeMenus();
    void openDropDown(HWND combo);
    void closeDropDown(bool choose);
    void clickWindow(const MouseInput& mouse, HWND window);
    void clickTray(const MouseInput& mouse);
    void scrollList(HWND list, int delta, bool pages);

    template <class F>
    void update(F change) {
        {
            std::lock_guard lock(stateMutex_);
            change(state_);
        }
        changed_();
    }

    std::function<void()> changed_;
    mutable std::mutex stateMutex_;
    UiState state_;

    std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace zv::tui

// The front end "tui": the process's windows drawn in the terminal with ncurses.
//
// One thread of its own owns the terminal: it waits on the terminal's input and on a wake pipe
// (written by the window layer's notifications, which may come from any thread, and by the
// resize signal), reads the windows into a snapshot, paints the screen and hands keys and clicks
// to the input router. Started when the front end is chosen; stopped at exit, which restores
// the terminal.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "zv/front_end.h"

namespace zv::tui {

class InputRouter;
class WakePipe;

class TerminalFrontEnd : public FrontEnd {
  public:
    // Opens the terminal; on failure `error` says why and the front end must not be used.
    TerminalFrontEnd(int inputFd, int outputFd, std::string& error);
    ~TerminalFrontEnd() override;

    std::string name() const override { return "tui"; }
    bool interactive() const override { return true; }
    SIZE screenSize() const override;
    int reservedBottom() const override;
    SIZE frameSize() const override { return SIZE{0, 0}; }

    void windowCreated(HWND) override { wake(); }
    void windowChanged(HWND) override { wake(); }
    void windowDestroyed(HWND) override { wake(); }
    void activeWindowChanged(HWND) override { wake(); }
    void cursorChanged(HCURSOR) override { wake(); }
    void messageBoxOpened(HWND) override { wake(); }
    void popupMenuOpened(HMENU menu, POINT at, HWND owner) override;
    void popupMenuClosed(HMENU menu) override;
    void notificationAreaChanged() override;

    // Ends the thread and gives the terminal back (also run at exit).
    void stop();
    // The front end of this process that holds the terminal, if any.
    static TerminalFrontEnd* running();

  private:
    void wake();
    void run(int inputFd, int outputFd);

    std::unique_ptr<WakePipe> pipe_;
    std::unique_ptr<InputRouter> router_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable started_;
    bool ready_ = false;
    std::string openError_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> columns_{80};
    std::atomic<int> rows_{24};
    std::atomic<bool> trayShown_{false};
};

}  // namespace zv::tui

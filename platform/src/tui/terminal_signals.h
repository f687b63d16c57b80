// Signals and the terminal. A resize (SIGWINCH) only writes a byte into the front end's wake
// pipe and sets a flag; the front end's thread re-lays the screen. A signal that ends the
// program (SIGTERM, SIGINT, SIGHUP, a crash) first puts the terminal back as it was (modes,
// mouse reporting, the normal screen) with async-signal-safe calls, then ends it as before.
#pragma once

namespace zv::tui {

// A pipe whose write end wakes the front end's poll().
class WakePipe {
  public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;
    int readFd() const { return fds_[0]; }
    int writeFd() const { return fds_[1]; }
    void wake() const;
    void drain() const;

  private:
    int fds_[2] = {-1, -1};
};

// From now on SIGWINCH wakes `pipe` (the previous handler is kept and called too).
void watchResizes(const WakePipe& pipe);
void stopWatchingResizes();
// True once after each resize.
bool takeResize();

// Remembers the terminal's modes so that a fatal signal can restore them; installs the
// handlers for the signals whose action is the default one.
void guardTerminal(int terminalFd);
void unguardTerminal();
// Restores the remembered modes and leaves the terminal's special screens (async-signal-safe).
void restoreTerminalNow();

}  // namespace zv::tui

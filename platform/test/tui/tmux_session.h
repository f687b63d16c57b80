// A program of the suite running in a detached tmux session of a given size, for the terminal
// front end's tests: keys are sent with send-keys, the screen is read with capture-pane, and
// every wait is for a text to appear, with a deadline (never a fixed sleep).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zv::testing {

class TmuxSession {
  public:
    // Starts `command` (argv) in an 80 x 24 (or other) session with the given environment
    // additions ("NAME=value"). Check started() before use.
    TmuxSession(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                int columns = 80, int rows = 24);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }
    // Keys in tmux's names ("Tab", "F4", "Enter", "M-m", "C-e") or literal text with `literal`.
    void sendKeys(const std::vector<std::string>& keys, bool literal = false);
    // A mouse click on a cell (0-based), as the terminal reports it in its X10 form (what
    // ncurses asks tmux for): press and release of the left (or right) button.
    void click(int x, int y, bool right = false);
    // The screen as text, one line per row (trailing blanks dropped).
    std::string capture() const;
    // Waits until the screen satisfies `condition` (or `timeoutMs` passes); returns the last
    // screen seen and whether the condition held.
    bool waitFor(const std::function<bool(const std::string&)>& condition, int timeoutMs,
                 std::string* screen = nullptr) const;
    bool waitForText(const std::string& text, int timeoutMs = 10000, std::string* screen = nullptr) const;
    // True while the program in the session still runs.
    bool running() const;

    static bool available();

  private:
    std::vector<std::string> tmux(const std::vector<std::string>& arguments) const;
    std::string socket_;
    bool started_ = false;
};

// The lines of a screen.
std::vector<std::string> screenLines(const std::string& screen);
// Where `text` first shows on a screen (column in characters, row); false when it does not.
bool findOnScreen(const std::string& screen, const std::string& text, int& x, int& y);
// How often `what` occurs in `text`.
int countOf(const std::string& text, const std::string& what);

}  // namespace zv::testing

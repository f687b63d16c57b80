// The terminal through ncurses: opening it (wide characters, raw keys, the mouse, colours),
// reading the keys and clicks that are waiting, and copying a canvas onto it. Every call is made
// by the front end's own thread: ncurses is not made for several threads.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "canvas.h"
#include "key_decoder.h"
#include "theme.h"

struct screen;

namespace zv::tui {

struct MouseEvent {
    int x = 0, y = 0;
    int button = 1;       // 1 left, 3 right, 4 wheel up, 5 wheel down
    bool pressed = true;  // false: released
};

class TerminalScreen {
  public:
    TerminalScreen() = default;
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Opens the terminal on `outputFd` with keys from `inputFd`; false with a reason.
    bool open(int inputFd, int outputFd, bool colour, std::string& error);
    void close();
    bool isOpen() const { return screen_ != nullptr; }

    int width() const { return width_; }
    int height() const { return height_; }
    ColourMode colourMode() const { return colourMode_; }
    // Takes the terminal's new size after a resize.
    void resize();

    // Reads what is waiting; returns false when the input has gone away (end of file).
    bool readInput(const std::function<void(const KeyInput&)>& onKey,
                   const std::function<void(const MouseEvent&)>& onMouse);
    void draw(const Canvas& canvas);

  private:
    short pairOf(int8_t fg, int8_t bg);
    wchar_t shown(wchar_t ch) const;

    struct ::screen* screen_ = nullptr;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    int width_ = 0, height_ = 0;
    ColourMode colourMode_ = ColourMode::None;
    bool unicode_ = true;
    int erase_ = 0x7F;
    std::map<int, short> pairs_;
    std::map<int, KeyInput> extraKeys_;
};

}  // namespace zv::tui

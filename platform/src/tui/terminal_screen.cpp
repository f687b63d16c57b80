#include "terminal_screen.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "curses_api.h"

namespace zv::tui {
namespace {

attr_t cursesAttrs(uint8_t attrs) {
    attr_t a = A_NORMAL;
    if (attrs & kBold) a |= A_BOLD;
    if (attrs & kUnderline) a |= A_UNDERLINE;
    if (attrs & kReverse) a |= A_REVERSE;
    if (attrs & kDim) a |= A_DIM;
    return a;
}

// ASCII stand-ins for a terminal without Unicode.
wchar_t asciiOf(wchar_t ch) {
    if (ch < 0x80) return ch;
    if (ch >= 0x2800 && ch <= 0x28FF) return L':';
    switch (ch) {
        case L'─':
            return L'-';
        case L'│':
            return L'|';
        case L'┌':
        case L'┐':
        case L'└':
        case L'┘':
        case L'├':
        case L'┤':
            return L'+';
        case L'▼':
            return L'v';
        case L'▲':
            return L'^';
        case L'▶':
            return L'>';
        case L'◀':
            return L'<';
        case L'█':
        case L'▉':
        case L'▊':
        case L'▋':
        case L'▌':
        case L'▍':
        case L'▎':
        case L'▏':
        case L'■':
            return L'#';
        case L'░':
            return L'.';
        case L'•':
            return L'*';
        case L'●':
            return L'O';
        case L'✔':
        case L'✓':
            return L'v';
        case L'✘':
        case L'×':
            return L'x';
        default:
            return ch < 0x100 ? ch : L'?';
    }
}

}  // namespace

TerminalScreen::~TerminalScreen() {
    close();
}

bool TerminalScreen::open(int inputFd, int outputFd, bool colour, std::string& error) {
    int in = ::dup(inputFd), out = ::dup(outputFd);
    in_ = in >= 0 ? ::fdopen(in, "r") : nullptr;
    out_ = out >= 0 ? ::fdopen(out, "w") : nullptr;
    if (!in_ || !out_) {
        error = "the terminal could not be opened";
        close();
        return false;
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::strcmp(term, "dumb") == 0) {
        error = "the terminal type (TERM) does not allow a full-screen display";
        close();
        return false;
    }
    screen_ = newterm(nullptr, out_, in_);
    if (!screen_) {
        error = std::string("the terminal type \"") + term + "\" is not known";
        close();
        return false;
    }
    set_term(screen_);
    const char* codeset = ::nl_langinfo(CODESET);
    unicode_ = codeset && std::strcmp(codeset, "UTF-8") == 0;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    // Long enough that a key sequence split by a busy system is still read as one key.
    set_escdelay(150);
    curs_set(0);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED | BUTTON4_PRESSED |
                  BUTTON5_PRESSED,
              nullptr);
    mouseinterval(0);
    if (colour && has_colors() && start_color() == OK) {
        use_default_colors();
        colourMode_ = COLORS >= 16 ? ColourMode::Sixteen : ColourMode::Eight;
    }
    struct termios modes {};
    if (::tcgetattr(inputFd, &modes) == 0) erase_ = modes.c_cc[VERASE];
    for (size_t i = 0; i < kModifiedKeyNameCount; ++i) {
        char* sequence = tigetstr(const_cast<char*>(kModifiedKeyNames[i].capability));
        if (!sequence || sequence == reinterpret_cast<char*>(-1)) continue;
        int code = key_defined(sequence);
        if (code > 0) extraKeys_[code] = kModifiedKeyNames[i].key;
    }
    getmaxyx(stdscr, height_, width_);
    return true;
}

void TerminalScreen::close() {
    if (screen_) {
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
    }
    if (in_) ::fclose(in_);
    if (out_) ::fclose(out_);
    in_ = out_ = nullptr;
    pairs_.clear();
}

void TerminalScreen::resize() {
    if (!screen_) return;
    struct winsize size {};
    if (::ioctl(::fileno(out_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    getmaxyx(stdscr, height_, width_);
    clearok(stdscr, TRUE);
}

bool TerminalScreen::readInput(const std::function<void(const KeyInput&)>& onKey,
                               const std::function<void(const MouseEvent&)>& onMouse) {
    if (!screen_) return false;
    for (;;) {
        wint_t ch = 0;
        int kind = wget_wch(stdscr, &ch);
        if (kind == ERR) return true;
        bool alt = false;
        if (kind == OK && ch == 0x1B) {
            // Escape followed at once by a key is that key with Alt.
            wint_t next = 0;
            int nextKind = wget_wch(stdscr, &next);
            if (nextKind != ERR) {
                alt = true;
                kind = nextKind;
                ch = next;
            }
        }
        if (kind == KEY_CODE_YES) {
            if (ch == KEY_MOUSE) {
                MEVENT event{};
                while (getmouse(&event) == OK) {
                    MouseEvent m;
                    m.x = event.x;
                    m.y = event.y;
                    mmask_t b = event.bstate;
                    // A press and its release read together count as the press (a click).
                    if (b & (BUTTON1_PRESSED | BUTTON1_RELEASED)) {
                        m.button = 1;
                        m.pressed = b & BUTTON1_PRESSED;
                    } else if (b & (BUTTON3_PRESSED | BUTTON3_RELEASED)) {
                        m.button = 3;
                        m.pressed = b & BUTTON3_PRESSED;
                    } else if (b & BUTTON4_PRESSED) {
                        m.button = 4;
                    } else if (b & BUTTON5_PRESSED) {
                        m.button = 5;
                    } else {
                        continue;
                    }
                    onMouse(m);
                }
                continue;
            }
            if (ch == KEY_RESIZE) continue;
            if (auto key = decodeKeyCode(static_cast<int>(ch), alt, extraKeys_)) onKey(*key);
            continue;
        }
        if (alt && ch == 0x1B) {
            onKey(KeyInput{VK_ESCAPE, 0, 0});
            continue;
        }
        if (auto key = decodeCharacter(static_cast<unsigned>(ch), alt, erase_)) onKey(*key);
    }
}

short TerminalScreen::pairOf(int8_t fg, int8_t bg) {
    if (colourMode_ == ColourMode::None) return 0;
    if (colourMode_ == ColourMode::Eight) {
        if (fg >= 8) fg = static_cast<int8_t>(fg - 8);
        if (bg >= 8) bg = static_cast<int8_t>(bg - 8);
    }
    if (fg == kDefault && bg == kDefault) return 0;
    int key = (fg + 1) * 32 + (bg + 1);
    if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
    short number = static_cast<short>(pairs_.size() + 1);
    if (number >= COLOR_PAIRS) return 0;
    init_pair(number, fg, bg);
    pairs_[key] = number;
    return number;
}

wchar_t TerminalScreen::shown(wchar_t ch) const {
    return unicode_ ? ch : asciiOf(ch);
}

void TerminalScreen::draw(const Canvas& canvas) {
    if (!screen_) return;
    int w = std::min(width_, canvas.width()), h = std::min(height_, canvas.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Cell& cell = canvas.at(x, y);
            attr_t attrs = cursesAttrs(cell.style.attrs);
            int8_t fg = cell.style.fg;
            if (colourMode_ == ColourMode::Eight && fg >= 8) attrs |= A_BOLD;
            short pair = pairOf(fg, cell.style.bg);
            wchar_t text[2] = {shown(cell.ch), 0};
            cchar_t c;
            setcchar(&c, text, attrs, pair, nullptr);
            mvadd_wch(y, x, &c);
        }
    if (canvas.cursorVisible() && canvas.cursorX() < w && canvas.cursorY() < h) {
        move(canvas.cursorY(), canvas.cursorX());
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
}

}  // namespace zv::tui

#include "terminal_front_end.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>

#include "canvas.h"
#include "cell_geometry.h"
#include "input_router.h"
#include "screen_painter.h"
#include "terminal_screen.h"
#include "terminal_signals.h"
#include "window_snapshot.h"
#include "zv/notification_area.h"

namespace zv::tui {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDoubleClickMs = 400;

std::atomic<TerminalFrontEnd*> current{nullptr};
constexpr int kSpinnerStepMs = 100;
constexpr int kIdleRefreshMs = 1000;

// Double clicks: a second press of the same button on the same cell soon after the first.
class ClickTracker {
  public:
    bool isDouble(int button, int x, int y) {
        auto now = Clock::now();
        bool twice =
            button == button_ && x == x_ && y == y_ && now - at_ < std::chrono::milliseconds(kDoubleClickMs);
        button_ = twice ? 0 : button;
        x_ = x;
        y_ = y;
        at_ = now;
        return twice;
    }

  private:
    int button_ = 0, x_ = -1, y_ = -1;
    Clock::time_point at_{};
};

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(int inputFd, int outputFd, std::string& error)
    : pipe_(std::make_unique<WakePipe>()) {
    router_ = std::make_unique<InputRouter>([this] { wake(); });
    thread_ = std::thread([this, inputFd, outputFd] { run(inputFd, outputFd); });
    std::unique_lock lock(mutex_);
    started_.wait(lock, [&] { return ready_; });
    error = openError_;
    if (error.empty()) current = this;
}

TerminalFrontEnd::~TerminalFrontEnd() {
    TerminalFrontEnd* self = this;
    current.compare_exchange_strong(self, nullptr);
    stop();
}

TerminalFrontEnd* TerminalFrontEnd::running() {
    return current;
}

SIZE TerminalFrontEnd::screenSize() const {
    return SIZE{columns_ * kCellWidth, rows_ * kCellHeight};
}

int TerminalFrontEnd::reservedBottom() const {
    return trayShown_ ? kCellHeight : 0;
}

void TerminalFrontEnd::wake() {
    if (pipe_) pipe_->wake();
}

void TerminalFrontEnd::popupMenuOpened(HMENU menu, POINT at, HWND owner) {
    router_->popupOpened(menu, at, owner);
    wake();
}

void TerminalFrontEnd::popupMenuClosed(HMENU menu) {
    router_->popupClosed(menu);
    wake();
}

void TerminalFrontEnd::notificationAreaChanged() {
    trayShown_ = !zv::notificationIcons().empty();
    wake();
}

void TerminalFrontEnd::stop() {
    if (stopping_.exchange(true)) return;
    wake();
    // The thread gives the terminal back; a thread stuck elsewhere is not waited for long.
    for (int i = 0; i < 200 && !finished_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (thread_.joinable()) {
        if (finished_)
            thread_.join();
        else {
            restoreTerminalNow();
            thread_.detach();
        }
    }
    // The input router stays: at exit it may be waiting for the very thread that is ending the
    // program; it goes with the front end object.
}

void TerminalFrontEnd::run(int inputFd, int outputFd) {
    // Wide characters need the user's character set; only this thread takes it, so that the
    // programs' own text handling stays in the "C" locale.
    locale_t locale = ::newlocale(LC_CTYPE_MASK, "", nullptr);
    if (locale) ::uselocale(locale);
    TerminalScreen screen;
    std::string error;
    watchResizes(*pipe_);
    guardTerminal(outputFd);
    bool opened = screen.open(inputFd, outputFd, colourWanted(std::getenv("NO_COLOR")), error);
    if (opened) {
        columns_ = screen.width();
        rows_ = screen.height();
    } else {
        unguardTerminal();
        stopWatchingResizes();
    }
    {
        std::lock_guard lock(mutex_);
        openError_ = error;
        ready_ = true;
    }
    started_.notify_all();
    if (!opened) {
        finished_ = true;
        if (locale) {
            ::uselocale(LC_GLOBAL_LOCALE);
            ::freelocale(locale);
        }
        return;
    }

    Theme theme(screen.colourMode());
    Canvas canvas;
    ScreenLayout layout;
    ClickTracker clicks;
    bool inputOpen = true;
    auto started = Clock::now();
    auto cursorAsked = started;
    bool spinning = false;

    auto onKey = [&](const KeyInput& key) { router_->key(key); };
    auto onMouse = [&](const MouseEvent& event) {
        if (!event.pressed) return;
        MouseInput m;
        m.button = event.button == 3   ? MouseInput::Button::Right
                   : event.button == 4 ? MouseInput::Button::WheelUp
                   : event.button == 5 ? MouseInput::Button::WheelDown
                                       : MouseInput::Button::Left;
        m.x = event.x;
        m.y = event.y;
        m.hit = canvas.hitAt(event.x, event.y);
        if (m.button == MouseInput::Button::Left || m.button == MouseInput::Button::Right)
            m.doubleClick = clicks.isDouble(event.button, event.x, event.y);
        HWND top =
            m.hit.window && m.hit.kind != HitKind::TrayIcon ? GetAncestor(m.hit.window, GA_ROOT) : nullptr;
        if (const Placement* p = top ? layout.find(top) : nullptr) {
            m.screen = cellCentre(event.x, event.y, p->origin, p->originCell, p->rowPixels);
        } else {
            m.screen = POINT{event.x * kCellWidth + kCellWidth / 2, event.y * kCellHeight + kCellHeight / 2};
        }
        router_->mouse(m);
    };

    while (!stopping_) {
        int timeout = spinning ? kSpinnerStepMs : kIdleRefreshMs;
        UiState ui = router_->state();
        if (ui.menu.active) timeout = std::min(timeout, 250);
        struct pollfd fds[2] = {{pipe_->readFd(), POLLIN, 0}, {inputFd, POLLIN, 0}};
        int count = ::poll(fds, inputOpen ? 2 : 1, timeout);
        if (stopping_) break;
        if (count > 0 && (fds[0].revents & POLLIN)) pipe_->drain();
        if (takeResize()) {
            screen.resize();
            columns_ = screen.width();
            rows_ = screen.height();
        }
        if (inputOpen && count > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            if (fds[1].revents & POLLIN)
                inputOpen = screen.readInput(onKey, onMouse);
            else
                inputOpen = false;
        }
        WindowSnapshot snapshot = takeSnapshot();
        ui = router_->state();
        spinning = snapshot.waitCursor;
        if (spinning && Clock::now() - cursorAsked > std::chrono::milliseconds(kIdleRefreshMs)) {
            cursorAsked = Clock::now();
            router_->refreshCursor();
        }
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        ui.spinnerStep = static_cast<int>(elapsed / kSpinnerStepMs);
        trayShown_ = !snapshot.tray.empty();
        canvas = Canvas(screen.width(), screen.height());
        layout = paintScreen(canvas, snapshot, ui, theme);
        screen.draw(canvas);
    }
    screen.close();
    unguardTerminal();
    stopWatchingResizes();
    if (locale) {
        ::uselocale(LC_GLOBAL_LOCALE);
        ::freelocale(locale);
    }
    finished_ = true;
}

}  // namespace zv::tui

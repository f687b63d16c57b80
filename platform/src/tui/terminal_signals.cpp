#include "terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace zv::tui {
namespace {

std::atomic<int> wakeFd{-1};
std::atomic<bool> resized{false};
struct sigaction previousResize {};
bool resizeInstalled = false;

std::atomic<int> guardedFd{-1};
struct termios savedModes {};
constexpr int kFatalSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
bool guarded[sizeof kFatalSignals / sizeof kFatalSignals[0]] = {};

void onResize(int signal) {
    int saved = errno;
    resized = true;
    int fd = wakeFd.load();
    if (fd >= 0) {
        char byte = 'r';
        [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
    }
    if (previousResize.sa_handler != SIG_DFL && previousResize.sa_handler != SIG_IGN &&
        previousResize.sa_handler != nullptr && !(previousResize.sa_flags & SA_SIGINFO))
        previousResize.sa_handler(signal);
    errno = saved;
}

void onFatal(int signal) {
    restoreTerminalNow();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

WakePipe::WakePipe() {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
}

WakePipe::~WakePipe() {
    if (wakeFd.load() == fds_[1]) wakeFd = -1;
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

void WakePipe::wake() const {
    if (fds_[1] < 0) return;
    char byte = 'w';
    [[maybe_unused]] ssize_t n = ::write(fds_[1], &byte, 1);
}

void WakePipe::drain() const {
    char buffer[256];
    while (fds_[0] >= 0 && ::read(fds_[0], buffer, sizeof buffer) > 0) {
    }
}

void watchResizes(const WakePipe& pipe) {
    wakeFd = pipe.writeFd();
    struct sigaction action {};
    action.sa_handler = onResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGWINCH, &action, resizeInstalled ? nullptr : &previousResize) == 0)
        resizeInstalled = true;
}

void stopWatchingResizes() {
    wakeFd = -1;
    if (resizeInstalled) ::sigaction(SIGWINCH, &previousResize, nullptr);
    resizeInstalled = false;
}

bool takeResize() {
    return resized.exchange(false);
}

void guardTerminal(int terminalFd) {
    if (::tcgetattr(terminalFd, &savedModes) != 0) return;
    guardedFd = terminalFd;
    for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
        struct sigaction current {};
        if (::sigaction(kFatalSignals[i], nullptr, &current) != 0) continue;
        if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO)) continue;
        struct sigaction action {};
        action.sa_handler = onFatal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        guarded[i] = ::sigaction(kFatalSignals[i], &action, nullptr) == 0;
    }
}

void unguardTerminal() {
    for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
        if (!guarded[i]) continue;
        ::signal(kFatalSignals[i], SIG_DFL);
        guarded[i] = false;
    }
    guardedFd = -1;
}

void restoreTerminalNow() {
    int fd = guardedFd.load();
    if (fd < 0) return;
    // Mouse reporting off, keypad mode off, cursor shown, attributes reset, normal screen.
    static const char reset[] =
        "\033[?1000l\033[?1002l\033[?1003l\033[?1006l\033[?1l\033>\033[?25h\033[0m\033[?1049l\r\n";
    [[maybe_unused]] ssize_t n = ::write(fd, reset, sizeof reset - 1);
    ::tcsetattr(fd, TCSANOW, &savedModes);
}

}  // namespace zv::tui

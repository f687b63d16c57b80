// The terminal front end joins the chooser of zv/front_end.h under the name "tui". Without a
// terminal it refuses to start, with a message that says how to run the program instead.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "terminal_front_end.h"

namespace zv {
namespace {

void stopAtExit() {
    if (auto* frontEnd = tui::TerminalFrontEnd::running()) frontEnd->stop();
}

[[noreturn]] void refuse(const std::string& why) {
    std::fprintf(stderr,
                 "%s: cannot show its windows: %s.\n"
                 "Run it in a terminal, or set ZAVERAV_UI=headless and drive it with zvui.\n",
                 program_invocation_short_name, why.c_str());
    std::exit(1);
}

std::unique_ptr<FrontEnd> makeTerminalFrontEnd() {
    if (!::isatty(STDOUT_FILENO)) refuse("standard output is not a terminal (ZAVERAV_UI=tui)");
    int input = STDIN_FILENO;
    if (!::isatty(input)) {
        input = ::open("/dev/tty", O_RDONLY | O_CLOEXEC);
        if (input < 0) refuse("it has no terminal to read keys from");
    }
    std::string error;
    auto frontEnd = std::make_unique<tui::TerminalFrontEnd>(input, STDOUT_FILENO, error);
    if (!error.empty()) refuse(error);
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(stopAtExit); });
    return frontEnd;
}

}  // namespace

void registerTerminalFrontEnd() {
    registerFrontEnd("tui", makeTerminalFrontEnd);
}

}  // namespace zv

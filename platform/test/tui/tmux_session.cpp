#include "tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "process_runner.h"

namespace zv::testing {
namespace {

std::vector<std::string> withPrefix(const std::string& socket, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"/usr/bin/env", "-u", "TMUX", "LC_ALL=C.UTF-8", "tmux", "-u", "-f",
                                  "/dev/null",    "-L", socket};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

}  // namespace

bool TmuxSession::available() {
    return ::access("/usr/bin/tmux", X_OK) == 0;
}

TmuxSession::TmuxSession(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                         int columns, int rows) {
    static std::atomic<int> serial{0};
    socket_ = "zv-tui-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    std::vector<std::string> args{"new-session",           "-d", "-x",
                                  std::to_string(columns), "-y", std::to_string(rows)};
    for (const auto& e : environment) {
        args.push_back("-e");
        args.push_back(e);
    }
    args.push_back("-e");
    args.push_back("LC_ALL=C.UTF-8");
    // The pane stays after the program ends, so that its last screen can be read.
    std::string line;
    for (const auto& part : command) line += (line.empty() ? "" : " ") + ("'" + part + "'");
    args.push_back(line + "; echo '[program ended]'; sleep 600");
    RunResult r = run(withPrefix(socket_, args));
    started_ = r.exitCode == 0;
}

TmuxSession::~TmuxSession() {
    if (!socket_.empty()) run(withPrefix(socket_, {"kill-server"}));
}

std::vector<std::string> TmuxSession::tmux(const std::vector<std::string>& arguments) const {
    RunResult r = run(withPrefix(socket_, arguments));
    return {r.output};
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys, bool literal) {
    std::vector<std::string> args{"send-keys", "-t", "0"};
    if (literal) args.push_back("-l");
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

void TmuxSession::click(int x, int y, bool right) {
    auto report = [&](int button) {
        std::string sequence = "\033[M";
        sequence += static_cast<char>(32 + button);
        sequence += static_cast<char>(33 + x);
        sequence += static_cast<char>(33 + y);
        return sequence;
    };
    sendKeys({report(right ? 2 : 0) + report(3)}, true);
}

std::string TmuxSession::capture() const {
    return tmux({"capture-pane", "-p", "-t", "0"}).front();
}

bool TmuxSession::waitFor(const std::function<bool(const std::string&)>& condition, int timeoutMs,
                          std::string* screen) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string last;
    for (;;) {
        last = capture();
        if (condition(last)) {
            if (screen) *screen = last;
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (screen) *screen = last;
    return false;
}

bool TmuxSession::waitForText(const std::string& text, int timeoutMs, std::string* screen) const {
    return waitFor([&](const std::string& s) { return s.find(text) != std::string::npos; }, timeoutMs,
                   screen);
}

bool TmuxSession::running() const {
    return capture().find("[program ended]") == std::string::npos;
}

std::vector<std::string> screenLines(const std::string& screen) {
    std::vector<std::string> lines;
    std::istringstream in(screen);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool findOnScreen(const std::string& screen, const std::string& text, int& x, int& y) {
    auto lines = screenLines(screen);
    for (size_t row = 0; row < lines.size(); ++row) {
        size_t at = lines[row].find(text);
        if (at == std::string::npos) continue;
        // Columns count characters, not the bytes of their UTF-8 form.
        int column = 0;
        for (size_t i = 0; i < at; ++i)
            if ((static_cast<unsigned char>(lines[row][i]) & 0xC0) != 0x80) ++column;
        x = column;
        y = static_cast<int>(row);
        return true;
    }
    return false;
}

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace zv::testing

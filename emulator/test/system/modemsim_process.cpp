#include "modemsim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace modemsim::systest {

namespace {
using Clock = std::chrono::steady_clock;
}

TempRoot::TempRoot(bool withDosdevices, const char* timeScale) {
    char pattern[] = "/tmp/modemsim-root-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (withDosdevices) ::mkdir((path_ + "/dosdevices").c_str(), 0755);
    write("system.conf", std::string("# test root\nos = win2k\ntime_scale = ") + timeScale + "\n");
}

TempRoot::~TempRoot() { std::filesystem::remove_all(path_); }

void TempRoot::write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
}

ModemsimProcess::ModemsimProcess(const std::vector<std::string>& args) {
    const char* binDir = std::getenv("ZV_BIN_DIR");
    const std::string program = std::string(binDir ? binDir : ".") + "/modemsim";
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
}

ModemsimProcess::~ModemsimProcess() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
    ::close(err_);
}

std::string ModemsimProcess::waitReady(milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    std::string line;
    while (Clock::now() < end) {
        pollfd pfd{out_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
        if (::poll(&pfd, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) break;
        char c;
        if (::read(out_, &c, 1) != 1) break;  // exited
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

bool ModemsimProcess::running() {
    if (pid_ <= 0 || status_ != -1) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return false;
    }
    return true;
}

int ModemsimProcess::waitExit(milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= end) return -1;
        std::this_thread::sleep_for(milliseconds{10});
    }
    return status_;
}

int ModemsimProcess::stop(milliseconds timeout) {
    if (running()) ::kill(pid_, SIGTERM);
    return waitExit(timeout);
}

std::string ModemsimProcess::errorOutput() {
    std::string text;
    char buffer[512];
    ::fcntl(err_, F_SETFL, O_NONBLOCK);
    ssize_t n;
    while ((n = ::read(err_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool waitForFileText(const std::string& path, const std::string& text, milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    for (;;) {
        if (readFile(path).find(text) != std::string::npos) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(milliseconds{10});
    }
}

}  // namespace modemsim::systest

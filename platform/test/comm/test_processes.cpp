#include "test_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace zv::testing {
namespace {

struct Spawned {
    pid_t pid;
    int in;   // the child's standard input (write end), -1 if not wanted
    int out;  // the child's standard output (read end)
};

Spawned spawn(const std::vector<std::string>& args, bool wantInput) {
    int outPipe[2], inPipe[2] = {-1, -1};
    if (::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (wantInput && ::pipe2(inPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    if (wantInput) posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    if (wantInput) ::close(inPipe[0]);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
    return {pid, wantInput ? inPipe[1] : -1, outPipe[0]};
}

std::string readLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

void reap(pid_t pid) {
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::string probeOpen(const std::string& port) {
    Spawned probe = spawn({COMM_OPEN_PROBE, port}, false);
    std::string line = readLine(probe.out);
    ::close(probe.out);
    reap(probe.pid);
    return line;
}

HoldingProbe::HoldingProbe(const std::string& port) {
    Spawned probe = spawn({COMM_OPEN_PROBE, port, "hold"}, true);
    pid_ = probe.pid;
    toProbe_ = probe.in;
    status_ = readLine(probe.out);
    ::close(probe.out);
}

HoldingProbe::~HoldingProbe() { kill(); }

void HoldingProbe::finish() {
    if (pid_ < 0) return;
    ::close(toProbe_);
    reap(pid_);
    pid_ = -1;
}

void HoldingProbe::kill() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGKILL);
    ::close(toProbe_);
    reap(pid_);
    pid_ = -1;
}

pid_t startSleeper() {
    Spawned sleeper = spawn({"sleep", "60"}, false);
    ::close(sleeper.out);
    return sleeper.pid;
}

void stopProcess(pid_t pid) {
    ::kill(pid, SIGKILL);
    reap(pid);
}

pid_t deadPid() {
    Spawned ended = spawn({"true"}, false);
    ::close(ended.out);
    reap(ended.pid);
    return ended.pid;
}

}  // namespace zv::testing

// zvsys reboot | wait
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "cli.h"
#include "zv/programs.h"

namespace zvsys {

int runReboot(std::vector<std::string> args) {
    bool missing = false;
    auto requestedBy = takeOption(args, "--requested-by", missing);
    bool noRunOnce = takeFlag(args, "--no-run-once");
    if (missing) return usageError("--requested-by needs a process id");
    if (!args.empty()) return usageError("unexpected argument '" + args.front() + "'");
    zv::RestartOptions options;
    options.runOnce = !noRunOnce;
    if (requestedBy) options.requestedBy = static_cast<pid_t>(std::atol(requestedBy->c_str()));
    std::string report;
    bool ok = zv::performRestart(options, report);
    // Started by a program (ExitWindowsEx), the report would land in that program's terminal.
    if (!requestedBy) std::fputs(report.c_str(), stdout);
    return ok ? kOk : kFailed;
}

int runWait(std::vector<std::string> args) {
    bool missing = false;
    auto timeout = takeOption(args, "--timeout", missing);
    if (missing) return usageError("--timeout needs seconds");
    if (!args.empty()) return usageError("unexpected argument '" + args.front() + "'");
    double seconds = timeout ? std::atof(timeout->c_str()) : -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    // A restart in progress counts as running: the programs it starts are on their way.
    while (!zv::runningPrograms().empty() || zv::restartInProgress()) {
        if (seconds >= 0 && std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "zvsys: programs still running after %g s\n", seconds);
            return kFailed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return kOk;
}

}  // namespace zvsys

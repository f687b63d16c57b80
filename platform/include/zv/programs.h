// Programs of the installation root: which are running, starting them, and the restart emulation.
//
// A program of the suite (a process that entered through WinMain) is listed in the root's
// run/programs/ while it runs. `zvsys wait` and the restart emulation use that list; entries of
// processes that died are ignored and cleaned up.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct RunningProgram {
    pid_t pid;
    std::string name;
};

// Enters the calling process in the list (removed again at exit).
void registerProgram(const std::string& name);
void unregisterProgram();
std::vector<RunningProgram> runningPrograms();
// True while the process exists and has not ended (a zombie has ended).
bool processAlive(pid_t pid);
// True while a restart is being carried out in this root.
bool restartInProgress();

// Asks a program to close as a session end would (its windows get WM_CLOSE where the window
// system knows them; otherwise it is sent SIGTERM). Returns false when it is already gone.
bool askProgramToClose(pid_t pid);

// Resolves a command line's program (a Windows path, or a bare name looked up beside the calling
// program): the path is translated, a trailing ".exe" dropped and the file name matched without
// regard to case. Fills the host path and the arguments.
struct ResolvedCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments;  // without the program
};
std::optional<ResolvedCommand> resolveCommandLine(const std::string& commandLine, unsigned long& error);

// Starts a program; the child keeps this process's standard input, output and error (so a
// program started from a terminal program keeps its terminal). Returns the pid or -1.
pid_t spawnProgram(const ResolvedCommand& command, bool detached);

// The restart: asks every program of the root to close, waits for them to end, then (for a
// restart, not a shutdown) removes the RunOnce values of both hives and starts their commands.
// Progress lines go to `log` when given.
struct RestartOptions {
    bool runOnce = true;
    pid_t requestedBy = 0;       // the program that asked (informational; it is closed like the rest)
    int closeTimeoutMs = 10000;  // host time before a program that ignores the request is killed
};
bool performRestart(const RestartOptions& options, std::string& report);

// The path of the zvsys tool that carries out restarts (ZAVERAV_ZVSYS, else beside this program).
std::filesystem::path zvsysPath();

}  // namespace zv

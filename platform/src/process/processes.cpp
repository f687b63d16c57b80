// Starting programs of the suite: WinExec, CreateProcessA and the process objects they return.
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "win32_errors.h"
#include "win32_process.h"
#include "win32_system.h"
#include "zv/paths.h"
#include "zv/programs.h"
#include "zv/waitable.h"

extern char** environ;

namespace zv {
namespace fs = std::filesystem;
namespace {

std::vector<std::string> splitArguments(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    bool inQuotes = false, any = false;
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            any = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (any) out.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) out.push_back(current);
    return out;
}

fs::path selfDir() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return fs::current_path();
    return fs::path(std::string(path, static_cast<size_t>(n))).parent_path();
}

// The executable for a translated path: the file itself, or the name without ".exe", matched
// without regard to case in its directory.
std::optional<fs::path> findExecutable(const fs::path& host) {
    std::error_code ec;
    fs::path dir = host.parent_path();
    std::string name = host.filename().string();
    std::vector<std::string> candidates{name};
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0)
        candidates.insert(candidates.begin(), name.substr(0, name.size() - 4));
    for (const auto& candidate : candidates) {
        auto found = findEntryNoCase(dir, candidate);
        if (!found) continue;
        fs::path full = dir / *found;
        if (fs::is_regular_file(full, ec) && ::access(full.c_str(), X_OK) == 0) return full;
    }
    return std::nullopt;
}

std::optional<fs::path> programFor(const std::string& token, unsigned long& error) {
    bool hasDir = token.find('\\') != std::string::npos || token.find('/') != std::string::npos ||
                  (token.size() >= 2 && token[1] == ':');
    if (!hasDir) {
        if (auto found = findExecutable(selfDir() / token)) return found;
        error = ERROR_FILE_NOT_FOUND;
        return std::nullopt;
    }
    DWORD why = 0;
    auto host = toHostPath(token, why);
    if (!host) {
        error = why;
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_directory(host->parent_path(), ec)) {
        error = ERROR_PATH_NOT_FOUND;
        return std::nullopt;
    }
    if (auto found = findExecutable(*host)) return found;
    error = ERROR_FILE_NOT_FOUND;
    return std::nullopt;
}

class ProcessObject : public Waitable {
public:
    explicit ProcessObject(pid_t p) : Waitable(false, false), pid(p) {}
    pid_t pid;
    std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

}  // namespace

std::optional<ResolvedCommand> resolveCommandLine(const std::string& commandLine, unsigned long& error) {
    size_t start = commandLine.find_first_not_of(" \t");
    if (start == std::string::npos) {
        error = ERROR_FILE_NOT_FOUND;
        return std::nullopt;
    }
    std::string line = commandLine.substr(start);
    if (line[0] == '"') {
        size_t close = line.find('"', 1);
        std::string token = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        auto program = programFor(token, error);
        if (!program) return std::nullopt;
        return ResolvedCommand{*program, splitArguments(close == std::string::npos ? "" : line.substr(close + 1))};
    }
    // An unquoted path may hold blanks ("C:\Program Files\x.exe a"): try each blank in turn.
    unsigned long firstError = ERROR_FILE_NOT_FOUND;
    size_t end = 0;
    for (;;) {
        end = line.find(' ', end + 1);
        std::string token = line.substr(0, end);
        unsigned long why = 0;
        if (auto program = programFor(token, why)) {
            return ResolvedCommand{*program, splitArguments(end == std::string::npos ? "" : line.substr(end))};
        }
        if (firstError == ERROR_FILE_NOT_FOUND && why != 0 && end == line.find(' ')) firstError = why;
        if (end == std::string::npos) break;
    }
    error = firstError;
    return std::nullopt;
}

pid_t spawnProgram(const ResolvedCommand& command, bool detached) {
    std::vector<std::string> args{command.program.string()};
    args.insert(args.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, command.program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return -1;
    if (detached) {
        // Nobody waits for it: reap it in the background so that it leaves no zombie.
        std::thread([pid] {
            int status;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    return pid;
}

fs::path zvsysPath() {
    if (const char* env = std::getenv("ZAVERAV_ZVSYS"); env && *env) return env;
    return selfDir() / "zvsys";
}

}  // namespace zv

UINT WINAPI WinExec(LPCSTR commandLine, UINT) {
    unsigned long error = ERROR_FILE_NOT_FOUND;
    auto command = zv::resolveCommandLine(commandLine ? commandLine : "", error);
    if (!command) {
        SetLastError(static_cast<DWORD>(error));
        return static_cast<UINT>(error == ERROR_PATH_NOT_FOUND ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
    }
    pid_t pid = zv::spawnProgram(*command, true);
    if (pid < 0) {
        SetLastError(ERROR_BAD_FORMAT);
        return ERROR_BAD_FORMAT;
    }
    return 33;
}

BOOL WINAPI CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                           BOOL, DWORD, LPVOID, LPCSTR, LPSTARTUPINFOA, LPPROCESS_INFORMATION info) {
    unsigned long error = ERROR_FILE_NOT_FOUND;
    std::optional<zv::ResolvedCommand> command;
    if (application && *application) {
        // The command line then starts with the program's name by convention; skip that token.
        std::string rest = commandLine ? commandLine : "";
        size_t start = rest.find_first_not_of(" \t");
        if (start == std::string::npos) {
            rest.clear();
        } else if (rest[start] == '"') {
            size_t close = rest.find('"', start + 1);
            rest = close == std::string::npos ? "" : rest.substr(close + 1);
        } else {
            size_t blank = rest.find(' ', start);
            rest = blank == std::string::npos ? "" : rest.substr(blank);
        }
        command = zv::resolveCommandLine(std::string("\"") + application + "\"" + rest, error);
    } else {
        command = zv::resolveCommandLine(commandLine ? commandLine : "", error);
    }
    if (!command) {
        SetLastError(static_cast<DWORD>(error));
        return FALSE;
    }
    pid_t pid = zv::spawnProgram(*command, false);
    if (pid < 0) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return FALSE;
    }
    auto object = std::make_shared<zv::ProcessObject>(pid);
    std::thread([object] {
        int status = 0;
        while (::waitpid(object->pid, &status, 0) < 0 && errno == EINTR) {
        }
        DWORD code = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1;
        object->exitCode.store(code);
        object->signal();
    }).detach();
    if (info) {
        info->hProcess = zv::insertHandle(object);
        info->hThread = zv::insertHandle(std::make_shared<zv::Waitable>(false, false));
        info->dwProcessId = static_cast<DWORD>(pid);
        info->dwThreadId = static_cast<DWORD>(pid);
    }
    return TRUE;
}

BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    auto object = zv::findHandleAs<zv::ProcessObject>(process);
    if (!object || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = object->exitCode.load();
    return TRUE;
}

BOOL WINAPI TerminateProcess(HANDLE process, UINT exitCode) {
    if (process == GetCurrentProcess()) ExitProcess(exitCode);
    auto object = zv::findHandleAs<zv::ProcessObject>(process);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ::kill(object->pid, SIGKILL);
    return TRUE;
}

void WINAPI ExitProcess(UINT exitCode) { std::exit(static_cast<int>(exitCode)); }

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

HANDLE WINAPI GetCurrentProcess() { return INVALID_HANDLE_VALUE; }

// The restart emulation behind ExitWindowsEx and `zvsys reboot`.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "win32_errors.h"
#include "win32_registry.h"
#include "win32_system.h"
#include "zv/atomic_file.h"
#include "zv/debug_trace.h"
#include "zv/hive_store.h"
#include "zv/programs.h"
#include "zv/root.h"

namespace zv {
namespace {

constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// Takes the RunOnce values out of a hive (they run once) and returns their commands.
std::vector<std::string> takeRunOnce(HiveId id) {
    std::vector<std::string> commands;
    writeHive(id, [&](Hive& hive) -> LONG {
        RegKey* key = hive.find(kRunOnceKey);
        if (!key || key->values().empty()) return ERROR_NO_MORE_ITEMS;  // nothing to store
        for (const RegValue& value : key->values()) {
            std::string text(value.data.begin(), value.data.end());
            while (!text.empty() && text.back() == '\0') text.pop_back();
            if (!text.empty()) commands.push_back(text);
        }
        std::vector<std::string> names;
        for (const RegValue& value : key->values()) names.push_back(value.name);
        for (const auto& name : names) key->removeValue(name);
        return ERROR_SUCCESS;
    });
    return commands;
}

std::string startTimeField(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return "";
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && (fields >> field); ++i) {
    }
    return field;
}

}  // namespace

bool performRestart(const RestartOptions& options, std::string& report) {
    std::filesystem::path marker = currentRoot().runDir() / "restart.pid";
    std::string ignored;
    std::error_code ec;
    std::filesystem::create_directories(marker.parent_path(), ec);
    writeFileAtomically(marker, std::to_string(getpid()) + " " + startTimeField(getpid()) + "\n", ignored);

    // 1. Every program is asked to close; one that does not end in time is stopped.
    auto programs = runningPrograms();
    for (const auto& program : programs) {
        if (program.pid == getpid()) continue;
        report += "closing " + program.name + " (" + std::to_string(program.pid) + ")\n";
        askProgramToClose(program.pid);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.closeTimeoutMs);
    for (const auto& program : programs) {
        if (program.pid == getpid()) continue;
        while (processAlive(program.pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (processAlive(program.pid)) {
            report += "stopping " + program.name + ", which did not close\n";
            ::kill(program.pid, SIGKILL);
        }
    }
    runningPrograms();  // drops the entries of the programs that ended

    bool ok = true;
    if (options.runOnce) {
        // 2. As at the next logon: the machine's RunOnce commands, then the user's.
        for (HiveId id : {HiveId::Machine, HiveId::User}) {
            for (const std::string& command : takeRunOnce(id)) {
                unsigned long error = 0;
                auto resolved = resolveCommandLine(command, error);
                if (!resolved || spawnProgram(*resolved, true) < 0) {
                    report += "cannot start \"" + command + "\" (error " + std::to_string(error) + ")\n";
                    debugTrace("restart: cannot start " + command);
                    ok = false;
                    continue;
                }
                report += "started \"" + command + "\"\n";
            }
        }
    }
    std::filesystem::remove(marker, ec);
    return ok;
}

}  // namespace zv

namespace {
std::atomic<bool> shutdownPrivilegeEnabled{false};
}

namespace zv {
void enableShutdownPrivilege(bool enabled) { shutdownPrivilegeEnabled.store(enabled); }
}  // namespace zv

BOOL WINAPI ExitWindowsEx(UINT flags, DWORD) {
    bool nt = zv::isNtFlavour(zv::currentRoot().config().os);
    if (nt && !shutdownPrivilegeEnabled.load()) {
        SetLastError(ERROR_PRIVILEGE_NOT_HELD);
        return FALSE;
    }
    UINT action = flags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF);
    zv::ResolvedCommand command;
    command.program = zv::zvsysPath();
    if (::access(command.program.c_str(), X_OK) != 0) {
        zv::debugTrace("ExitWindowsEx: no zvsys at " + command.program.string());
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    command.arguments = {"reboot", "--requested-by", std::to_string(getpid())};
    if (!(action & EWX_REBOOT)) command.arguments.push_back("--no-run-once");
    if (zv::spawnProgram(command, true) < 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return TRUE;  // as on Windows, the restart happens after this returns
}

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "zv/atomic_file.h"
#include "zv/program_windows.h"
#include "zv/programs.h"
#include "zv/root.h"

namespace zv {
namespace fs = std::filesystem;
namespace {

std::mutex& registrationMutex() {
    static std::mutex m;
    return m;
}
fs::path& registeredEntry() {
    static fs::path entry;
    return entry;
}

// The start time of a process in clock ticks since boot (field 22 of /proc/PID/stat), which
// tells a live process from a later one that reuses its pid.
std::string startTimeOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return "";
    size_t close = stat.rfind(')');  // the command name may hold blanks and parentheses
    if (close == std::string::npos) return "";
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return "";
        if (i == 3 && field == "Z") return "";  // a zombie has ended
    }
    return field;
}

void removeAtExit() { unregisterProgram(); }

}  // namespace

void registerProgram(const std::string& name) {
    fs::path dir = currentRoot().runDir() / "programs";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(currentRoot().runDir(), fs::perms::owner_all, ec);
    pid_t pid = getpid();
    fs::path entry = dir / std::to_string(pid);
    std::string error;
    if (!writeFileAtomically(entry, "name=" + name + "\nstart=" + startTimeOf(pid) + "\n", error)) return;
    std::lock_guard lock(registrationMutex());
    if (registeredEntry().empty()) std::atexit(removeAtExit);
    registeredEntry() = entry;
}

void unregisterProgram() {
    std::lock_guard lock(registrationMutex());
    if (registeredEntry().empty()) return;
    std::error_code ec;
    fs::remove(registeredEntry(), ec);
    registeredEntry().clear();
}

std::vector<RunningProgram> runningPrograms() {
    std::vector<RunningProgram> out;
    fs::path dir = currentRoot().runDir() / "programs";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string file = entry.path().filename().string();
        if (file.find_first_not_of("0123456789") != std::string::npos) continue;
        pid_t pid = static_cast<pid_t>(std::stol(file));
        std::ifstream in(entry.path());
        std::string line, name, start;
        while (std::getline(in, line)) {
            if (line.rfind("name=", 0) == 0) name = line.substr(5);
            if (line.rfind("start=", 0) == 0) start = line.substr(6);
        }
        std::string now = startTimeOf(pid);
        if (now.empty() || now != start) {
            fs::remove(entry.path(), ec);  // the program died without saying goodbye
            continue;
        }
        out.push_back({pid, name});
    }
    return out;
}

bool restartInProgress() {
    fs::path marker = currentRoot().runDir() / "restart.pid";
    std::ifstream in(marker);
    pid_t pid = 0;
    std::string start;
    if (!(in >> pid >> start)) return false;
    return startTimeOf(pid) == start;
}

bool processAlive(pid_t pid) { return !startTimeOf(pid).empty(); }

bool askProgramToClose(pid_t pid) {
    if (::kill(pid, 0) != 0) return false;  // already gone
    // A program with windows is asked through them, as a session end asks it; one without is
    // sent SIGTERM.
    if (closeProgramWindows(pid)) return true;
    return ::kill(pid, SIGTERM) == 0;
}

}  // namespace zv

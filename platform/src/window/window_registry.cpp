// The root's window registry: run/windows/<pid> lists a program's top-level windows.
#include "window_registry.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "ipc.h"
#include "window_state.h"
#include "zv/root.h"

namespace zv::win {
namespace fs = std::filesystem;
namespace {

// The start time of a process (field 22 of /proc/PID/stat): tells a live program from a later
// process that reuses its pid. "" when the process is gone.
std::string startTimeOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return "";
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return "";
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return "";
        if (i == 3 && (field == "Z" || field == "X")) return "";
    }
    return field;
}

std::mutex& publishMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

fs::path registryDir() { return currentRoot().runDir() / "windows"; }

std::string handleText(HWND h) {
    std::ostringstream out;
    out << std::hex << reinterpret_cast<uintptr_t>(h);
    return out.str();
}

// Replaces the file without fsync: the registry is run-time state, rebuilt by every program.
void writeQuickly(const fs::path& path, const std::string& content) {
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << content;
        if (!out) return;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
}

struct Entry {
    std::string start;
    std::string address;
    std::vector<RegisteredWindow> windows;
};

std::optional<Entry> readEntry(const fs::path& path, DWORD pid) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    Entry e;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("start=", 0) == 0) e.start = line.substr(6);
        else if (line.rfind("socket=", 0) == 0) e.address = line.substr(7);
        else if (line.rfind("window=", 0) == 0) {
            auto words = splitWords(line.substr(7));
            if (words.size() < 4) continue;
            RegisteredWindow w;
            w.handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(words[0], nullptr, 16)));
            w.pid = pid;
            w.visible = words[1] == "1";
            w.className = unescapeWord(words[2]);
            w.title = unescapeWord(words[3]);
            e.windows.push_back(w);
        }
    }
    return e;
}

}  // namespace

void publishTopLevelWindows() {
    registerWindowRequests();
    registerAutomationRequests();
    std::string address = ensureServer();
    std::ostringstream out;
    out << "start=" << startTimeOf(::getpid()) << "\n";
    out << "socket=" << address << "\n";
    {
        StateLock lock(stateMutex());
        for (HWND h : topLevelOrderLocked()) {
            auto w = findWindowLocked(h);
            if (!w || w->destroying) continue;
            out << "window=" << handleText(h) << ' ' << ((w->style & WS_VISIBLE) ? 1 : 0) << ' '
                << escapeWord(w->windowClass->name) << ' ' << escapeWord(w->text) << "\n";
        }
    }
    std::lock_guard lock(publishMutex());
    static std::string last;
    static fs::path lastPath;
    fs::path path = registryDir() / std::to_string(::getpid());
    std::string content = out.str();
    if (content == last && path == lastPath && fs::exists(path)) return;
    std::error_code ec;
    fs::create_directories(registryDir(), ec);
    writeQuickly(path, content);
    last = content;
    lastPath = path;
    static bool cleanup = false;
    if (!cleanup) {
        cleanup = true;
        std::atexit([] {
            std::error_code ec;
            fs::remove(registryDir() / std::to_string(::getpid()), ec);
        });
    }
}

std::vector<RegisteredWindow> otherProgramsWindows() {
    std::vector<RegisteredWindow> out;
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(registryDir(), ec)) {
        std::string name = file.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        auto pid = static_cast<pid_t>(std::stol(name));
        if (pid == ::getpid()) continue;
        auto entry = readEntry(file.path(), static_cast<DWORD>(pid));
        if (!entry) continue;
        if (entry->start.empty() || startTimeOf(pid) != entry->start) {
            // The program died without removing its entry.
            fs::remove(file.path(), ec);
            fs::remove(registryDir() / (name + ".sock"), ec);
            continue;
        }
        out.insert(out.end(), entry->windows.begin(), entry->windows.end());
    }
    return out;
}

std::string socketOfProcess(DWORD pid) {
    fs::path path = registryDir() / std::to_string(pid);
    auto entry = readEntry(path, pid);
    if (!entry || entry->start.empty() || startTimeOf(static_cast<pid_t>(pid)) != entry->start) return "";
    return entry->address;
}

}  // namespace zv::win

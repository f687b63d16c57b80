#include "zv/tty_port_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "win32_errors.h"
#include "zv/debug_trace.h"
#include "zv/root.h"

namespace zv {
namespace fs = std::filesystem;
namespace {

// A lock file whose content cannot be read as a pid is taken for one being written right now,
// until it is this old.
constexpr time_t kUnreadableGraceSeconds = 10;

std::mutex& dirMutex() {
    static std::mutex m;
    return m;
}
fs::path& dirOverride() {
    static fs::path dir;
    return dir;
}

bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

std::optional<std::string> readLockFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    char buffer[64];
    ssize_t n;
    do n = ::read(fd, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

enum class Holder { None, Running, Stale };

// Who holds an existing lock file. A file naming this very process is stale: the caller holds
// the device's own lock, so no other handle of this process can be using the device.
Holder holderOf(const fs::path& file, pid_t& pid) {
    pid = 0;
    auto text = readLockFile(file);
    if (!text) return Holder::None;
    if (auto named = parseUucpLockContent(*text)) {
        pid = *named;
        return *named != ::getpid() && isRunning(*named) ? Holder::Running : Holder::Stale;
    }
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return Holder::None;
    return std::time(nullptr) - st.st_mtime < kUnreadableGraceSeconds ? Holder::Running : Holder::Stale;
}

std::string holderName(pid_t pid) {
    return pid > 0 ? "process " + std::to_string(pid) : std::string("a program that left no readable pid");
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates the lock file with its whole content at once: written under a temporary name and
// linked into place, so that no reader ever sees it empty. Returns 0 or an errno (EEXIST: the
// lock file exists).
int createLockFile(const fs::path& dir, const fs::path& file, const std::string& content) {
    static std::atomic<unsigned> serial{0};
    fs::path temp = dir / ("LTMP." + std::to_string(::getpid()) + "." + std::to_string(serial++));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    ::fchmod(fd, 0644);  // readable by every program that honours the lock, whatever the umask
    bool written = writeAll(fd, content);
    int err = written ? 0 : errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return err ? err : EIO;
    }
    int rc = ::link(temp.c_str(), file.c_str());
    err = rc == 0 ? 0 : errno;
    ::unlink(temp.c_str());
    if (err != EPERM && err != ENOSYS) return err;
    // A file system without hard links: create the file in place.
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    ::fchmod(fd, 0644);
    written = writeAll(fd, content);
    err = written ? 0 : errno ? errno : EIO;
    ::close(fd);
    if (!written) ::unlink(file.c_str());
    return err;
}

enum class Take { Taken, Held, CannotWrite };

Take take(const fs::path& dir, const fs::path& file, pid_t& holder, int& err) {
    std::string content = formatUucpLockContent(::getpid());
    for (int attempt = 0; attempt < 4; ++attempt) {
        err = createLockFile(dir, file, content);
        if (err == 0) return Take::Taken;
        if (err != EEXIST) return Take::CannotWrite;
        switch (holderOf(file, holder)) {
            case Holder::Running:
                return Take::Held;
            case Holder::Stale:
                debugTrace("serial lock " + file.string() + " of " + holderName(holder) + " is stale; removed");
                ::unlink(file.c_str());
                break;
            case Holder::None:
                break;  // gone in the meantime
        }
    }
    return Take::Held;  // another program keeps taking it
}

}  // namespace

std::string uucpLockName(const fs::path& device) {
    std::string path = device.lexically_normal().string();
    size_t start = path.rfind("/dev/", 0) == 0 ? 5 : path.find_first_not_of('/');
    std::string name = start == std::string::npos ? path : path.substr(start);
    for (char& c : name)
        if (c == '/') c = '_';
    return "LCK.." + name;
}

std::string formatUucpLockContent(pid_t pid) {
    char line[32];
    std::snprintf(line, sizeof line, "%10d\n", static_cast<int>(pid));
    return line;
}

std::optional<pid_t> parseUucpLockContent(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long long value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
        if (value > 0x7fffffff) return std::nullopt;
    }
    while (i < text.size() && (text[i] == '\n' || text[i] == '\r' || text[i] == ' ')) ++i;
    if (digits == 0 || i != text.size() || value <= 0) return std::nullopt;
    return static_cast<pid_t>(value);
}

fs::path systemLockDir() {
    std::lock_guard lock(dirMutex());
    return dirOverride().empty() ? fs::path("/var/lock") : dirOverride();
}

void setSystemLockDir(const fs::path& dir) {
    std::lock_guard lock(dirMutex());
    dirOverride() = dir;
}

fs::path uucpLockDir() {
    fs::path system = systemLockDir();
    std::error_code ec;
    if (fs::is_directory(system, ec) && ::access(system.c_str(), W_OK) == 0) return system;
    fs::path own = currentRoot().runDir() / "lock";
    fs::create_directories(own, ec);
    return own;
}

std::unique_ptr<UucpLock> UucpLock::acquire(const fs::path& device, DWORD& error) {
    const std::string name = uucpLockName(device);
    const fs::path system = systemLockDir();
    fs::path dir = uucpLockDir();
    pid_t holder = 0;
    int err = 0;
    auto held = [&](const fs::path& file) {
        debugTrace(device.string() + " is in use by " + holderName(holder) + " (" + file.string() + ")");
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    };

    Take result = Take::CannotWrite;
    if (dir == system) {
        result = take(dir, dir / name, holder, err);
        if (result == Take::CannotWrite) {
            dir = currentRoot().runDir() / "lock";
            std::error_code ec;
            fs::create_directories(dir, ec);
        }
    }
    if (dir != system) {
        debugTrace("serial lock files go to " + dir.string() + ": " + system.string() + " cannot be written" +
                   (err ? std::string(" (") + std::strerror(err) + ")" : std::string()));
        // Other programs still lock the device there.
        if (holderOf(system / name, holder) == Holder::Running) return held(system / name);
        result = take(dir, dir / name, holder, err);
    }
    if (result == Take::Held) return held(dir / name);
    if (result == Take::CannotWrite)
        debugTrace(device.string() + " is used without a lock file: " + dir.string() + " cannot be written (" +
                   std::strerror(err) + ")");
    std::unique_ptr<UucpLock> lock(new UucpLock(result == Take::Taken ? dir / name : fs::path()));
    lock->owner_ = ::getpid();
    error = ERROR_SUCCESS;
    return lock;
}

UucpLock::~UucpLock() { release(); }

void UucpLock::release() {
    // Only the process that took the lock gives it back (not a child that inherited this object).
    if (path_.empty() || ::getpid() != owner_) return;
    auto text = readLockFile(path_);
    if (text && parseUucpLockContent(*text) == owner_) ::unlink(path_.c_str());
    owner_ = 0;
}

}  // namespace zv

#include "zv/hive_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "win32_errors.h"
#include "zv/atomic_file.h"
#include "zv/debug_trace.h"
#include "zv/root.h"

namespace zv {
namespace {

struct Signature {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    struct timespec mtime {};
    bool operator==(const Signature& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

Signature signatureOf(const struct stat& st) {
    Signature s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    return s;
}

struct HiveSlot {
    std::mutex mutex;
    std::unique_ptr<Hive> hive;
    bool loaded = false;       // `hive` matches `signature`
    bool missing = false;      // the file did not exist when loaded
    Signature signature;
    std::string problem;
};

HiveSlot& slot(HiveId id) {
    static HiveSlot slots[2];
    return slots[id == HiveId::Machine ? 0 : 1];
}

void forgetAll() {
    for (HiveId id : {HiveId::Machine, HiveId::User}) {
        HiveSlot& s = slot(id);
        std::lock_guard lock(s.mutex);
        s.loaded = false;
        s.hive.reset();
        s.problem.clear();
    }
}

std::filesystem::path hivePath(HiveId id) {
    Root& root = currentRoot();
    return id == HiveId::Machine ? root.machineHive() : root.userHive();
}

// Brings the slot up to date with the file. Returns ERROR_SUCCESS, or ERROR_BADDB for a corrupt
// hive, or ERROR_CANTREAD.
LONG refresh(HiveId id, HiveSlot& s) {
    static std::once_flag listenerOnce;
    std::call_once(listenerOnce, [] { addRootChangeListener(forgetAll); });

    std::filesystem::path path = hivePath(id);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            s.problem = path.string() + ": " + std::strerror(errno);
            return ERROR_CANTREAD;
        }
        if (!s.loaded || !s.missing) {
            s.hive = std::make_unique<Hive>(hiveRootName(id));
            s.loaded = true;
            s.missing = true;
            s.problem.clear();
        }
        return ERROR_SUCCESS;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return ERROR_CANTREAD;
    }
    Signature sig = signatureOf(st);
    if (s.loaded && !s.missing && sig == s.signature) {
        ::close(fd);
        return s.problem.empty() ? ERROR_SUCCESS : ERROR_BADDB;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            s.problem = path.string() + ": " + std::strerror(errno);
            return ERROR_CANTREAD;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    auto hive = std::make_unique<Hive>(hiveRootName(id));
    ParseProblem problem;
    s.signature = sig;
    s.loaded = true;
    s.missing = false;
    if (!parseRegedit4(text, *hive, problem)) {
        s.hive.reset();
        std::string message =
            path.string() + ": line " + std::to_string(problem.line) + ": " + problem.message;
        if (s.problem != message) debugTrace("registry: corrupt hive " + message);
        s.problem = message;
        return ERROR_BADDB;
    }
    s.hive = std::move(hive);
    s.problem.clear();
    return ERROR_SUCCESS;
}

class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool hiveWritable(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A hive that does not exist yet is writable when its directory is.
        return ::access(path.parent_path().c_str(), W_OK) == 0;
    }
    // The write bits decide, for root as for everyone else.
    return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

const char* hiveRootName(HiveId id) { return id == HiveId::Machine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"; }

LONG readHive(HiveId id, const std::function<LONG(const Hive&)>& reader) {
    HiveSlot& s = slot(id);
    std::lock_guard lock(s.mutex);
    LONG status = refresh(id, s);
    if (status != ERROR_SUCCESS) return status;
    return reader(*s.hive);
}

LONG writeHive(HiveId id, const std::function<LONG(Hive&)>& writer) {
    HiveSlot& s = slot(id);
    std::lock_guard lock(s.mutex);
    std::filesystem::path path = hivePath(id);
    FileLock fileLock(path.string() + ".lock");
    if (!fileLock.held()) return ERROR_ACCESS_DENIED;
    LONG status = refresh(id, s);
    if (status != ERROR_SUCCESS) return status;
    if (!hiveWritable(path)) return ERROR_ACCESS_DENIED;
    status = writer(*s.hive);
    if (status != ERROR_SUCCESS) {
        s.loaded = false;  // the writer may have changed the copy in memory: read it again next time
        return status;
    }
    std::string error;
    if (!writeFileAtomically(path, s.hive->toText(), error)) {
        debugTrace("registry: cannot write " + error);
        s.loaded = false;
        return ERROR_CANTWRITE;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        s.signature = signatureOf(st);
        s.missing = false;
    } else {
        s.loaded = false;
    }
    return ERROR_SUCCESS;
}

std::string hiveProblem(HiveId id) {
    HiveSlot& s = slot(id);
    std::lock_guard lock(s.mutex);
    refresh(id, s);
    return s.problem;
}

}  // namespace zv

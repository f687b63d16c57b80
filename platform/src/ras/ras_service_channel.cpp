// Sessions with the dial-up service over its unix socket: the client's connection (which starts
// rasd when nobody answers) and rasd's listener. Both sides check the peer's user.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "zv/debug_trace.h"
#include "zv/ras_service.h"

namespace zv::ras {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxLine = 65536;

bool fillAddress(const fs::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::geteuid();
}

// One attempt; -1 with errno when nobody listens.
int connectOnce(const fs::path& socketPath, std::string& why) {
    sockaddr_un address;
    if (!fillAddress(socketPath, address)) {
        why = socketPath.string() + ": path too long for a socket";
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    if (!peerIsThisUser(fd)) {
        ::close(fd);
        why = socketPath.string() + " is served by another user; not talking to it";
        errno = EACCES;
        return -1;
    }
    return fd;
}

// Starts rasd for the root, detached from this process: its own session, standard streams on
// /dev/null and none of this process's descriptors (a port or a pipe held open by the service
// would outlive this program).
bool startService(const fs::path& root, std::string& why) {
    const fs::path program = serviceProgram();
    if (::access(program.c_str(), X_OK) != 0) {
        why = "no dial-up service program at " + program.string() + " (set ZAVERAV_RASD)";
        return false;
    }
    const std::string programText = program.string(), rootText = root.string();
    char* argv[] = {const_cast<char*>(programText.c_str()), const_cast<char*>("--root"),
                    const_cast<char*>(rootText.c_str()), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        why = std::string("cannot start the dial-up service: ") + std::strerror(errno);
        return false;
    }
    if (child == 0) {
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::close_range(3, ~0u, 0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace

MessageChannel::~MessageChannel() {
    if (fd_ >= 0) ::close(fd_);
}

bool MessageChannel::send(const Message& message) {
    const std::string line = encodeMessage(message);
    size_t sent = 0;
    while (sent < line.size()) {
        ssize_t n = ::send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::optional<Message> MessageChannel::receive(std::optional<int> hostMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(hostMs.value_or(0));
    for (;;) {
        size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return decodeMessage(line);
        }
        if (buffer_.size() > kMaxLine) return std::nullopt;
        int wait = -1;
        if (hostMs) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait = static_cast<int>(std::max<int64_t>(left.count(), 0));
        }
        pollfd p{fd_, POLLIN, 0};
        int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[4096];
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

void MessageChannel::shutdown() { ::shutdown(fd_, SHUT_RDWR); }

std::unique_ptr<MessageChannel> connectToService(const fs::path& root, bool start, std::string& why) {
    const fs::path socketPath = serviceSocketPath(root);
    int fd = connectOnce(socketPath, why);
    if (fd >= 0) return std::make_unique<MessageChannel>(fd);
    if (errno != ENOENT && errno != ECONNREFUSED) {
        if (why.empty()) why = socketPath.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (!start) {
        why = "the dial-up service is not running";
        return nullptr;
    }
    if (!startService(root, why)) return nullptr;
    // The service needs a moment to take its socket.
    for (int attempt = 0; attempt < 500; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fd = connectOnce(socketPath, why);
        if (fd >= 0) return std::make_unique<MessageChannel>(fd);
        if (errno != ENOENT && errno != ECONNREFUSED) break;
    }
    if (why.empty()) why = "the dial-up service did not come up at " + socketPath.string();
    return nullptr;
}

ServiceListener::~ServiceListener() { close(); }

bool ServiceListener::open(const fs::path& root, bool& alreadyRunning, std::string& why) {
    alreadyRunning = false;
    const fs::path run = root / "run";
    std::error_code ec;
    if (!fs::is_directory(run, ec)) {
        fs::create_directories(run, ec);
        ::chmod(run.c_str(), 0700);
    }
    lockFd_ = ::open(serviceLockPath(root).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        why = serviceLockPath(root).string() + ": " + std::strerror(errno);
        return false;
    }
    // A service of the root that is just ending still holds the lock for a moment; a running one
    // keeps it.
    bool locked = false;
    for (int attempt = 0; attempt < 60 && !locked; ++attempt) {
        locked = ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
        if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!locked) {
        alreadyRunning = true;
        why = "another dial-up service runs for " + root.string();
        ::close(lockFd_);
        lockFd_ = -1;
        return false;
    }
    socketPath_ = serviceSocketPath(root);
    sockaddr_un address;
    if (!fillAddress(socketPath_, address)) {
        why = socketPath_.string() + ": path too long for a socket";
        return false;
    }
    ::unlink(socketPath_.c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath_.c_str(), 0600) != 0 || ::listen(listenFd_, 16) != 0) {
        why = socketPath_.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::unique_ptr<MessageChannel> ServiceListener::accept(int hostMs) {
    if (listenFd_ < 0) return nullptr;
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, hostMs) <= 0) return nullptr;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return nullptr;
    if (!peerIsThisUser(fd)) {
        debugTrace("dial-up service: turned away a session of another user");
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<MessageChannel>(fd);
}

void ServiceListener::close() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        ::unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

}  // namespace zv::ras

#include "ipc.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "zv/debug_trace.h"
#include "zv/root.h"

namespace zv::win {
namespace fs = std::filesystem;
namespace {

std::mutex& handlersMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::map<std::string, RequestHandler>& handlers() {
    static auto* h = new std::map<std::string, RequestHandler>;
    return *h;
}

struct Server {
    std::string address;
    std::string socketPath;  // "" for an abstract address
    int listenFd = -1;
    int wakePipe[2] = {-1, -1};
    std::thread thread;
};

std::mutex& serverMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::unique_ptr<Server>& server() {
    static auto* s = new std::unique_ptr<Server>;
    return *s;
}

// Fills a socket address: a path when it fits, else an abstract name derived from it.
socklen_t makeAddress(const std::string& address, sockaddr_un& out) {
    std::memset(&out, 0, sizeof out);
    out.sun_family = AF_UNIX;
    if (address[0] == '@') {
        size_t n = std::min(address.size() - 1, sizeof out.sun_path - 2);
        std::memcpy(out.sun_path + 1, address.data() + 1, n);
        return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    }
    std::memcpy(out.sun_path, address.c_str(), address.size() + 1);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size() + 1);
}

bool readAll(int fd, std::string& out, std::optional<int> timeoutMs) {
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, timeoutMs ? *timeoutMs : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, static_cast<size_t>(n));
    }
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool readLine(int fd, std::string& line) {
    char c;
    while (true) {
        ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (c == '\n') return true;
        line += c;
        if (line.size() > (1u << 20)) return false;
    }
}

void serveConnection(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || !peerAllowed(peer.uid)) {
        debugTrace("window server: refused a peer of uid " + std::to_string(peer.uid));
        ::close(fd);
        return;
    }
    std::string line;
    IpcReply reply;
    if (readLine(fd, line)) {
        auto words = splitWords(line);
        RequestHandler handler;
        if (!words.empty()) {
            std::lock_guard lock(handlersMutex());
            auto it = handlers().find(words[0]);
            if (it != handlers().end()) handler = it->second;
        }
        if (handler)
            reply = handler(words);
        else
            reply.error = "unknown request";
    } else {
        reply.error = "no request";
    }
    std::string answer = reply.ok ? "ok\n" + reply.data : "error " + reply.error + "\n";
    writeAll(fd, answer);
    ::close(fd);
}

void acceptLoop(Server* s) {
    for (;;) {
        pollfd p[2] = {{s->listenFd, POLLIN, 0}, {s->wakePipe[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents) return;
        if (!(p[0].revents & POLLIN)) continue;
        int fd = ::accept4(s->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::thread(serveConnection, fd).detach();
    }
}

void onRootChange() { stopServer(); }

}  // namespace

std::string escapeWord(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c <= ' ' || c == '%' || c >= 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out.empty() ? "%" : out;  // a lone % is the empty text
}

std::string unescapeWord(const std::string& word) {
    if (word == "%") return "";
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '%' && i + 2 < word.size()) {
            out += static_cast<char>(std::stoi(word.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += word[i];
        }
    }
    return out;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

IpcReply localRequest(const std::vector<std::string>& words) {
    RequestHandler handler;
    if (!words.empty()) {
        std::lock_guard lock(handlersMutex());
        auto it = handlers().find(words[0]);
        if (it != handlers().end()) handler = it->second;
    }
    if (!handler) {
        IpcReply r;
        r.error = "unknown request";
        return r;
    }
    return handler(words);
}

void registerRequestHandler(const std::string& verb, RequestHandler handler) {
    std::lock_guard lock(handlersMutex());
    handlers()[verb] = std::move(handler);
}

uid_t rootOwnerUid() {
    struct stat st {};
    if (::stat(currentRoot().dir().c_str(), &st) != 0) return ::geteuid();
    return st.st_uid;
}

bool peerAllowed(uid_t peerUid) { return peerUid == rootOwnerUid(); }

std::string ensureServer() {
    std::lock_guard lock(serverMutex());
    if (server()) return server()->address;
    static bool listening = false;
    if (!listening) {
        addRootChangeListener(onRootChange);
        std::atexit([] { stopServer(); });
        listening = true;
    }
    fs::path dir = currentRoot().runDir() / "windows";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(currentRoot().runDir(), fs::perms::owner_all, ec);
    fs::permissions(dir, fs::perms::owner_all, ec);
    auto s = std::make_unique<Server>();
    s->socketPath = (dir / (std::to_string(::getpid()) + ".sock")).string();
    s->address = s->socketPath;
    sockaddr_un probe{};
    if (s->socketPath.size() + 1 > sizeof probe.sun_path) {
        s->address = "@zaverav-" + std::to_string(std::hash<std::string>{}(s->socketPath));
        s->socketPath.clear();
    }
    s->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s->listenFd < 0) return "";
    if (!s->socketPath.empty()) ::unlink(s->socketPath.c_str());
    sockaddr_un addr{};
    socklen_t length = makeAddress(s->address, addr);
    mode_t old = ::umask(0077);
    bool bound = ::bind(s->listenFd, reinterpret_cast<sockaddr*>(&addr), length) == 0;
    ::umask(old);
    if (!bound || ::listen(s->listenFd, 16) != 0 || ::pipe2(s->wakePipe, O_CLOEXEC) != 0) {
        debugTrace("window server: cannot listen at " + s->address + ": " + std::strerror(errno));
        ::close(s->listenFd);
        return "";
    }
    s->thread = std::thread(acceptLoop, s.get());
    server() = std::move(s);
    return server()->address;
}

void stopServer() {
    std::unique_ptr<Server> s;
    {
        std::lock_guard lock(serverMutex());
        s = std::move(server());
    }
    if (!s) return;
    char c = 1;
    (void)!::write(s->wakePipe[1], &c, 1);
    if (s->thread.joinable()) s->thread.join();
    ::close(s->listenFd);
    ::close(s->wakePipe[0]);
    ::close(s->wakePipe[1]);
    if (!s->socketPath.empty()) ::unlink(s->socketPath.c_str());
}

std::optional<IpcReply> ipcRequest(const std::string& address, const std::string& line, std::optional<int> timeoutMs) {
    if (address.empty()) return std::nullopt;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    sockaddr_un addr{};
    socklen_t length = makeAddress(address, addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0 || !writeAll(fd, line + "\n")) {
        ::close(fd);
        return std::nullopt;
    }
    ::shutdown(fd, SHUT_WR);
    std::string answer;
    bool complete = readAll(fd, answer, timeoutMs);
    ::close(fd);
    if (!complete || answer.empty()) return std::nullopt;
    IpcReply reply;
    size_t eol = answer.find('\n');
    std::string first = answer.substr(0, eol);
    reply.data = eol == std::string::npos ? "" : answer.substr(eol + 1);
    if (first == "ok") {
        reply.ok = true;
    } else {
        reply.error = first.rfind("error ", 0) == 0 ? first.substr(6) : first;
    }
    return reply;
}

}  // namespace zv::win

// The root's dial-up service (services/rasd) and how the RAS functions talk to it.
//
// One rasd runs per installation root. It listens on the unix socket <root>/run/rasd.sock (the
// run/ directory is private to the root's user, mode 0700; the socket itself 0600) and both
// sides check that the peer runs as the same user. The first RAS call that finds nobody
// listening starts rasd (ZAVERAV_RASD, else "rasd" beside the running program) and waits for it.
//
// Messages are single lines: fields separated by TAB, ending in LF; inside a field "%", TAB,
// CR and LF are written %25, %09, %0D and %0A. Every request opens its own session:
//
//   request                          answer
//   dial ENTRY PHONE                 ok HANDLE | error CODE; then, on the same session, one
//                                    "event HANDLE STATE ERROR" per progress notice and finally
//                                    "closed HANDLE" when the connection is gone
//   hangup HANDLE                    ok | error CODE
//   status HANDLE                    status STATE ERROR DEVICETYPE DEVICENAME | error CODE
//   list                             conn HANDLE ENTRY STATE ERROR DEVICETYPE DEVICENAME COMn
//                                    (one per connection being dialled or up), then end
//   ping                             pong PID
//
// HANDLE, STATE (RASCONNSTATE) and CODE/ERROR are decimal numbers.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::ras {

using Message = std::vector<std::string>;

std::filesystem::path serviceSocketPath(const std::filesystem::path& root);
std::filesystem::path serviceLockPath(const std::filesystem::path& root);
// ZAVERAV_RASD, else "rasd" beside the running program.
std::filesystem::path serviceProgram();

std::string encodeMessage(const Message& fields);               // with the final LF
std::optional<Message> decodeMessage(std::string_view line);    // without it; nullopt if malformed

// One session over a connected unix stream socket. Owns the descriptor.
class MessageChannel {
public:
    explicit MessageChannel(int fd) : fd_(fd) {}
    ~MessageChannel();
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    bool send(const Message& message);
    // The next message; nullopt when the peer closed the session, the line was malformed or
    // (with a limit, in host milliseconds) nothing came in time.
    std::optional<Message> receive(std::optional<int> hostMs = std::nullopt);
    // Closes the session from another thread too: a receive in progress returns.
    void shutdown();
    int fd() const { return fd_; }

private:
    int fd_;
    std::string buffer_;
};

// A session with the root's service; nullptr when it cannot be reached (and, with `start`, could
// not be started either). `why` says what went wrong.
std::unique_ptr<MessageChannel> connectToService(const std::filesystem::path& root, bool start, std::string& why);

// The service's listening socket: created by rasd, which holds the root's service lock while it
// runs (a second rasd of the root ends at once).
class ServiceListener {
public:
    ~ServiceListener();
    // False with `why` when another rasd holds the root (alreadyRunning) or the socket cannot be made.
    bool open(const std::filesystem::path& root, bool& alreadyRunning, std::string& why);
    // The next session of a peer that runs as this user; nullptr on time-out (host milliseconds)
    // or when the listener was closed. Peers of other users are turned away.
    std::unique_ptr<MessageChannel> accept(int hostMs);
    // Removes the socket file and releases the lock.
    void close();

private:
    int listenFd_ = -1;
    int lockFd_ = -1;
    std::filesystem::path socketPath_;
};

}  // namespace zv::ras

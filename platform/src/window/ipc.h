// The request channel between the programs of a root: each program with windows listens on a
// Unix socket in the root's run/windows/; a request is one line of words, the answer is "ok"
// or "error TEXT" on its first line, then data lines. Only peers of the root owner's user are
// served (SO_PEERCRED).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zv::win {

// Words of a request; texts are escaped so that they hold no blank or line break.
std::string escapeWord(const std::string& text);
std::string unescapeWord(const std::string& word);
std::vector<std::string> splitWords(const std::string& line);

struct IpcReply {
    bool ok = false;
    std::string error;
    std::string data;  // the lines after the first
};

using RequestHandler = std::function<IpcReply(const std::vector<std::string>& words)>;

// Handlers by the request's first word (the window layer and automation register theirs).
void registerRequestHandler(const std::string& verb, RequestHandler handler);
// Runs a request with this process's own handlers (no socket).
IpcReply localRequest(const std::vector<std::string>& words);
// Starts this process's server (once per root); returns its socket address.
std::string ensureServer();
// Stops the server and removes its socket (at exit, or when the process changes roots).
void stopServer();

// Sends a request to the program listening at `address` and waits for the answer (host
// milliseconds; nullopt waits for ever). nullopt when the program cannot be reached.
std::optional<IpcReply> ipcRequest(const std::string& address, const std::string& line, std::optional<int> timeoutMs);

// The uid that owns the root (its directory); only this user's peers are served.
uid_t rootOwnerUid();
// True when a peer with this uid may use the windows of the root.
bool peerAllowed(uid_t peerUid);

}  // namespace zv::win

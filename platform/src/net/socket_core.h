// The host side of the layer's sockets. The Winsock functions (winsock_api.cpp, which sees only
// win32_net.h) call these; these (which see only the host's socket headers) do the work. Failures
// are reported as host errno values, which the Winsock side turns into WSA codes; ENOTSOCK means
// "not a socket of this process".
//
// A SOCKET is the host descriptor number, accepted only while it is in the layer's table, so a
// stale or foreign number never reaches another open file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win32_types.h"

struct HWND__;
typedef HWND__* HWND;

namespace zv::net {

// An IPv4 address and port, both in host byte order.
struct Peer {
    uint32_t address = 0;
    uint16_t port = 0;
};

// The socket library's start count.
void startup();
// False when it was not started. The last cleanup closes every socket.
bool cleanup();
bool started();

// A datagram socket (SOCK_DGRAM = 2 of Winsock and of the host alike). Returns it or -1.
int openDatagramSocket(int& error);
int bindSocket(int s, Peer local, int& error);
// Returns the bytes sent or -1.
int sendTo(int s, const void* data, size_t length, Peer to, int& error);
// Returns the bytes received or -1; EMSGSIZE when the datagram was longer than the buffer (the
// buffer is then full and the rest is lost).
int receiveFrom(int s, void* buffer, size_t length, bool peek, Peer* from, int& error);
// Leaves in each list the sockets that are ready; returns their total count, 0 on time-out, -1.
// timeoutMs in program time; nullopt waits without limit.
int selectSockets(std::vector<int>& readable, std::vector<int>& writable, std::vector<int>& exceptional,
                  std::optional<uint64_t> timeoutMs, int& error);
int closeSocket(int s, int& error);
int setNonBlocking(int s, bool nonBlocking, int& error);
int bytesWaiting(int s, unsigned long& bytes, int& error);
// Readable notices to a window; events 0 cancels. Makes the socket non-blocking.
int asyncSelect(int s, HWND window, UINT message, long events, int& error);
bool isSocket(int s);
// Re-arms the readable notice of a socket after a read (no-op for sockets without one).
void rearmNotice(int s);

// IPv4 addresses of a host name, host byte order. Empty with `error` one of EAI_* mapped by the
// caller: 1 not found, 2 try again, 3 no recovery, 4 no data.
std::vector<uint32_t> lookupHost(const std::string& name, int& error, std::string& canonicalName);

}  // namespace zv::net

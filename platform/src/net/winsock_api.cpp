// The Winsock functions of win32_net.h: argument checks and Winsock error codes around the
// host side in socket_core.h. This file sees no host socket header.
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "socket_core.h"
#include "win32_errors.h"
#include "win32_net.h"
#include "win32_system.h"

namespace {

using zv::net::Peer;

int wsaErrorFromErrno(int error) {
    switch (error) {
        case EINTR: return WSAEINTR;
        case EBADF: return WSAENOTSOCK;
        case ENOTSOCK: return WSAENOTSOCK;
        case EACCES: case EPERM: return WSAEACCES;
        case EFAULT: return WSAEFAULT;
        case EINVAL: return WSAEINVAL;
        case EMFILE: case ENFILE: return WSAEMFILE;
        case EAGAIN: return WSAEWOULDBLOCK;
        case EINPROGRESS: return WSAEINPROGRESS;
        case EALREADY: return WSAEALREADY;
        case EDESTADDRREQ: return WSAEDESTADDRREQ;
        case EMSGSIZE: return WSAEMSGSIZE;
        case EPROTOTYPE: return WSAEPROTOTYPE;
        case ENOPROTOOPT: return WSAENOPROTOOPT;
        case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
        case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
        case EOPNOTSUPP: return WSAEOPNOTSUPP;
        case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
        case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
        case EADDRINUSE: return WSAEADDRINUSE;
        case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
        case ENETDOWN: return WSAENETDOWN;
        case ENETUNREACH: return WSAENETUNREACH;
        case ENETRESET: return WSAENETRESET;
        case ECONNABORTED: return WSAECONNABORTED;
        case ECONNRESET: return WSAECONNRESET;
        case ENOBUFS: case ENOMEM: return WSAENOBUFS;
        case EISCONN: return WSAEISCONN;
        case ENOTCONN: return WSAENOTCONN;
        case ESHUTDOWN: return WSAESHUTDOWN;
        case ETIMEDOUT: return WSAETIMEDOUT;
        case ECONNREFUSED: return WSAECONNREFUSED;
        case EHOSTUNREACH: return WSAEHOSTUNREACH;
        default: return WSAENETDOWN;
    }
}

int fail(int wsaError) {
    WSASetLastError(wsaError);
    return SOCKET_ERROR;
}

int failErrno(int error) { return fail(wsaErrorFromErrno(error)); }

// The socket number as the host descriptor; -1 for values no socket can have.
int hostSocket(SOCKET s) { return s > static_cast<SOCKET>(INT_MAX) ? -1 : static_cast<int>(s); }

bool readPeer(const sockaddr* name, int length, Peer& peer, int& wsaError) {
    if (!name || length < static_cast<int>(sizeof(sockaddr_in))) {
        wsaError = WSAEFAULT;
        return false;
    }
    sockaddr_in in;
    std::memcpy(&in, name, sizeof in);
    if (in.sin_family != AF_INET) {
        wsaError = WSAEAFNOSUPPORT;
        return false;
    }
    peer = Peer{ntohl(in.sin_addr.s_addr), ntohs(in.sin_port)};
    return true;
}

void writePeer(const Peer& peer, sockaddr* to, int* length) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(peer.port);
    in.sin_addr.s_addr = htonl(peer.address);
    std::memcpy(to, &in, sizeof in);
    *length = sizeof in;
}

std::vector<int> setToList(const fd_set* set) {
    std::vector<int> list;
    if (!set) return list;
    for (u_int i = 0; i < set->fd_count && i < FD_SETSIZE; ++i) list.push_back(hostSocket(set->fd_array[i]));
    return list;
}

void listToSet(const std::vector<int>& list, fd_set* set) {
    if (!set) return;
    set->fd_count = 0;
    for (int s : list) set->fd_array[set->fd_count++] = static_cast<SOCKET>(s);
}

}  // namespace

int WINAPI WSAStartup(WORD versionRequested, LPWSADATA data) {
    BYTE major = LOBYTE(versionRequested), minor = HIBYTE(versionRequested);
    if (major < 1) return WSAVERNOTSUPPORTED;
    if (!data) return WSAEFAULT;
    std::memset(data, 0, sizeof *data);
    data->wVersion = (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : versionRequested;
    data->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(data->szDescription, "Zaverav Windows Sockets");
    std::strcpy(data->szSystemStatus, "Running");
    data->iMaxSockets = 32767;
    data->iMaxUdpDg = 65467;
    zv::net::startup();
    return 0;
}

int WINAPI WSACleanup() {
    if (!zv::net::cleanup()) return fail(WSANOTINITIALISED);
    return 0;
}

int WINAPI WSAGetLastError() { return static_cast<int>(GetLastError()); }
void WINAPI WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

SOCKET WINAPI socket(int af, int type, int protocol) {
    if (!zv::net::started()) return fail(WSANOTINITIALISED), INVALID_SOCKET;
    if (af != AF_INET) return fail(WSAEAFNOSUPPORT), INVALID_SOCKET;
    if (type != SOCK_DGRAM) return fail(WSAESOCKTNOSUPPORT), INVALID_SOCKET;
    if (protocol != 0 && protocol != IPPROTO_UDP) return fail(WSAEPROTONOSUPPORT), INVALID_SOCKET;
    int error = 0;
    int s = zv::net::openDatagramSocket(error);
    if (s < 0) return failErrno(error), INVALID_SOCKET;
    return static_cast<SOCKET>(s);
}

int WINAPI bind(SOCKET s, const sockaddr* name, int nameLength) {
    if (!zv::net::started()) return fail(WSANOTINITIALISED);
    Peer local;
    int wsaError = 0, error = 0;
    if (!readPeer(name, nameLength, local, wsaError)) return fail(wsaError);
    if (zv::net::bindSocket(hostSocket(s), local, error) != 0) return failErrno(error);
    return 0;
}

int WINAPI sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength) {
    if (!zv::net::started()) return fail(WSANOTINITIALISED);
    if (length < 0 || (length > 0 && !buffer)) return fail(WSAEFAULT);
    if (flags & ~MSG_DONTROUTE) return fail(WSAEOPNOTSUPP);
    if (!to) return fail(WSAEDESTADDRREQ);
    Peer target;
    int wsaError = 0, error = 0;
    if (!readPeer(to, toLength, target, wsaError)) return fail(wsaError);
    int n = zv::net::sendTo(hostSocket(s), buffer, static_cast<size_t>(length), target, error);
    return n < 0 ? failErrno(error) : n;
}

int WINAPI recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength) {
    if (!zv::net::started()) return fail(WSANOTINITIALISED);
    if (length < 0 || (length > 0 && !buffer)) return fail(WSAEFAULT);
    if (from && (!fromLength || *fromLength < static_cast<int>(sizeof(sockaddr_in)))) return fail(WSAEFAULT);
    if (flags & ~MSG_PEEK) return fail(WSAEOPNOTSUPP);
    Peer source;
    int error = 0;
    int n = zv::net::receiveFrom(hostSocket(s), buffer, static_cast<size_t>(length), (flags & MSG_PEEK) != 0,
                                 from ? &source : nullptr, error);
    if (from && (n >= 0 || error == EMSGSIZE)) writePeer(source, from, fromLength);
    return n < 0 ? failErrno(error) : n;
}

int WINAPI recv(SOCKET s, char* buffer, int length, int flags) {
    return recvfrom(s, buffer, length, flags, nullptr, nullptr);
}

int __WSAFDIsSet(SOCKET s, fd_set* set) {
    if (!set) return 0;
    for (u_int i = 0; i < set->fd_count && i < FD_SETSIZE; ++i)
        if (set->fd_array[i] == s) return 1;
    return 0;
}

int WINAPI select(int, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout) {
    if (!zv::net::started()) return fail(WSANOTINITIALISED);
    std::optional<uint64_t> ms;
    if (timeout) {
        if (timeout->tv_sec < 0 || timeout->tv_usec < 0) return fail(WSAEINVAL);
        ms = static_cast<uint64_t>(timeout->tv_sec) * 1000 + (static_cast<uint64_t>(timeout->tv_usec) + 999) / 1000;
    }
    std::vector<int> readable = setToList(readSet), writable = setToList(writeSet),
                     exceptional = setToList(exceptSet);
    int error = 0;
    int n = zv::net::selectSockets(readable, writable, exceptional, ms, error);
    if (n < 0) return failErrno(error);
    listToSet(readable, readSet);
    listToSet(writable, writeSet);
    listToSet(exceptional, exceptSet);
    return n;
}

int WINAPI closesocket(SOCKET s) {
    if (!zv::net::started()) return fail(WSANOTINITIALISED);
    int error = 0;
    return zv::net::closeSocket(hostSocket(s), error) == 0 ? 0 : failErrno(error);
}

int WINAPI ioctlsocket(SOCKET s, long command, u_long* argument) {
    if (!zv::net::started()) return fail(WSANOTINITIALISED);
    if (!argument) return fail(WSAEFAULT);
    int error = 0;
    if (command == FIONBIO) {
        return zv::net::setNonBlocking(hostSocket(s), *argument != 0, error) == 0 ? 0 : failErrno(error);
    }
    if (command == FIONREAD) {
        unsigned long bytes = 0;
        if (zv::net::bytesWaiting(hostSocket(s), bytes, error) != 0) return failErrno(error);
        *argument = bytes;
        return 0;
    }
    return fail(WSAEINVAL);
}

int WINAPI WSAAsyncSelect(SOCKET s, HWND window, u_int message, long events) {
    if (!zv::net::started()) return fail(WSANOTINITIALISED);
    if (events != 0 && !window) return fail(WSAEINVAL);
    int error = 0;
    return zv::net::asyncSelect(hostSocket(s), window, message, events, error) == 0 ? 0 : failErrno(error);
}

struct hostent* WINAPI gethostbyname(const char* name) {
    if (!zv::net::started()) return fail(WSANOTINITIALISED), nullptr;
    if (!name) return fail(WSAEFAULT), nullptr;
    // The record of the calling thread, rebuilt by each call.
    thread_local struct Record {
        std::string name;
        std::vector<ULONG> addresses;  // network order
        std::vector<char*> list;
        char* aliases[1] = {nullptr};
        hostent entry{};
    } record;
    std::vector<uint32_t> found;
    std::string canonical = name;
    ULONG dotted = inet_addr(name);
    if (dotted != INADDR_NONE || std::strcmp(name, "255.255.255.255") == 0) {
        found.push_back(ntohl(dotted));
    } else {
        int error = 0;
        found = zv::net::lookupHost(name, error, canonical);
        if (found.empty()) {
            static const int codes[] = {WSAHOST_NOT_FOUND, WSAHOST_NOT_FOUND, WSATRY_AGAIN, WSANO_RECOVERY, WSANO_DATA};
            return fail(codes[error >= 1 && error <= 4 ? error : 1]), nullptr;
        }
    }
    record.name = canonical;
    record.addresses.clear();
    for (uint32_t a : found) record.addresses.push_back(htonl(a));
    record.list.clear();
    for (ULONG& a : record.addresses) record.list.push_back(reinterpret_cast<char*>(&a));
    record.list.push_back(nullptr);
    record.entry.h_name = record.name.data();
    record.entry.h_aliases = record.aliases;
    record.entry.h_addrtype = AF_INET;
    record.entry.h_length = 4;
    record.entry.h_addr_list = record.list.data();
    return &record.entry;
}

u_short WINAPI htons(u_short value) {
    if constexpr (std::endian::native == std::endian::little) return static_cast<u_short>((value << 8) | (value >> 8));
    return value;
}
u_short WINAPI ntohs(u_short value) { return htons(value); }
ULONG WINAPI htonl(ULONG value) {
    if constexpr (std::endian::native == std::endian::little)
        return ((value & 0xffu) << 24) | ((value & 0xff00u) << 8) | ((value >> 8) & 0xff00u) | (value >> 24);
    return value;
}
ULONG WINAPI ntohl(ULONG value) { return htonl(value); }

#include "modemlink/modem_link.h"

namespace {

sockaddr_in MakeAddress(ULONG networkAddress, WORD port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = networkAddress;
    return address;
}

}  // namespace

bool ModemLink::Open(HWND window, WORD localPort) {
    WSADATA data;
    if (WSAStartup(kSocketVersion, &data) != 0) return false;
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    bool noticesAsked = window != nullptr;
    sockaddr_in modem = MakeAddress(inet_addr(kModemAddressText), kLinkPort);
    sockaddr_in local = MakeAddress(htonl(INADDR_ANY), localPort);
    bool ok = s != INVALID_SOCKET &&
              (!noticesAsked || WSAAsyncSelect(s, window, WM_MODEM_DATAGRAM, FD_READ) == 0) &&
              bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
    if (!ok) {
        // The socket is closed here rather than left to the library's release: while another
        // user of the library in this process (the wizard's ping) holds it started, the release
        // would not close the socket, and every failed Open would lose one.
        int error = WSAGetLastError();
        if (s != INVALID_SOCKET) closesocket(s);
        WSACleanup();
        WSASetLastError(error);
        return false;
    }
    Close();   // only reached by a second Open on a different port: the new socket replaces the old
    socket_ = s;
    notices_ = noticesAsked;
    modemAddress_ = modem;
    localAddress_ = local;
    return true;
}

bool ModemLink::Attach(HWND window, UINT message) {
    if (!IsOpen()) return false;
    if (WSAAsyncSelect(socket_, window, message, FD_READ) != 0) return false;
    notices_ = true;
    return true;
}

bool ModemLink::Send(const BYTE* bytes, int length) {
    if (!IsOpen() || !bytes || length < 0) return false;
    int sent = sendto(socket_, reinterpret_cast<const char*>(bytes), length, 0,
                      reinterpret_cast<const sockaddr*>(&modemAddress_), sizeof modemAddress_);
    return sent == length;
}

bool ModemLink::WaitReadable(long seconds, long microseconds) {
    fd_set readable = {};
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    timeval timeout = {};
    timeout.tv_sec = seconds;
    timeout.tv_usec = microseconds;
    return select(0, &readable, nullptr, nullptr, &timeout) > 0;
}

int ModemLink::Receive(BYTE* buffer, int size, int waitSeconds) {
    if (!IsOpen() || !buffer || size <= 0) return 0;
    if (waitSeconds > 0) {
        if (!WaitReadable(waitSeconds, 0)) return 0;
    } else if (!notices_) {
        // A socket without notices blocks: look first, so that a read "at once" never hangs.
        if (!WaitReadable(0, 0)) return 0;
    }
    // A socket with notices does not block: nothing to read fails with WSAEWOULDBLOCK (a stale
    // notice), a datagram longer than the buffer with WSAEMSGSIZE (it is dropped). Both give 0.
    int received = recv(socket_, reinterpret_cast<char*>(buffer), size, 0);
    return received == SOCKET_ERROR ? 0 : received;
}

void ModemLink::Close() {
    if (!IsOpen()) return;
    closesocket(socket_);
    WSACleanup();
    socket_ = INVALID_SOCKET;
    notices_ = false;
}

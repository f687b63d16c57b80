// ModemLink: the UDP socket to the modem at 192.0.2.1 port 20480, which answers while a CDPD
// dial-up connection runs through it. The link neither dials nor checks the connection: with no
// connection up, datagrams go nowhere and nothing comes back.
//
// Call order: Open (and Attach where used), any number of Send and Receive, Close. A program may
// Close and Open again at any time. The object has no lock: one thread at a time (the wizard's
// receiver, which is used from two threads, adds its own).
//
// Only one socket of the installation can hold the local port: a second Open, by this or another
// object or program, fails at the bind. An object that is already open stays open and usable when
// such a second Open fails.
#pragma once

#include "modemlink/status_datagram.h"
#include "win32.h"

class ModemLink {
public:
    ModemLink() = default;
    ~ModemLink() { Close(); }
    ModemLink(const ModemLink&) = delete;
    ModemLink& operator=(const ModemLink&) = delete;

    // Starts the socket library (1.1), creates the datagram socket, asks for message 1025 to be
    // posted to `window` (when given) whenever a datagram can be read, and binds the wildcard
    // address at `localPort` (the wizard passes it; everybody uses 20480). False when any step
    // fails; the link is then closed (or, when it was open, unchanged).
    bool Open(HWND window = nullptr, WORD localPort = kLinkPort);
    // Asks for `message` to be posted to `window` when a datagram can be read. The socket then
    // no longer blocks. False on a closed link or when the library refuses.
    bool Attach(HWND window, UINT message);
    // Sends one datagram to the modem. True only when the link is open and all bytes went out.
    bool Send(const BYTE* bytes, int length);
    bool Send(const StatusRequest& request) { return Send(request.data(), request.size()); }
    // Reads one datagram from any sender into the buffer (callers pass 128 bytes). With
    // waitSeconds above 0 it first waits that long for one to arrive. Returns its length; 0 when
    // the link is closed, nothing arrived (also a stale notice: no wait, no block), the read
    // failed, or the datagram did not fit into the buffer (it is dropped).
    int Receive(BYTE* buffer, int size, int waitSeconds);
    // Closes the socket and releases the socket library. Harmless on a closed link.
    void Close();

    bool IsOpen() const { return socket_ != INVALID_SOCKET; }

private:
    bool WaitReadable(long seconds, long microseconds);

    SOCKET socket_ = INVALID_SOCKET;
    bool notices_ = false;           // registered for window notices: the socket does not block
    sockaddr_in modemAddress_ = {};  // 192.0.2.1:20480, destination of every datagram
    sockaddr_in localAddress_ = {};  // wildcard address and the local port, used to bind
};

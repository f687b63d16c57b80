#include "server_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <string>

namespace modemsim {

namespace {

constexpr Millis kIdleWake{1000};

// Everything waiting on the master, read without handing it to the modem.
std::string readWaiting(PtyPort& port) {
    std::string bytes;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(port.masterFd(), buffer, sizeof buffer);
        if (n > 0) bytes.append(buffer, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR) continue;
        else return bytes;
    }
}

bool contains(const std::deque<ClientEvent>& events, ClientEvent event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Opens and closes, in order. What a client wrote before it closed still reaches the modem
// (its commands run, their answers go nowhere), then the line drops. Bytes waiting when the
// port has already been opened again may be the new client's first command: they are kept for
// it, fed in after the open.
void handleClientEvents(Modem& modem, PtyPort& port, ClientWatch& watch, const SteadyClock& clock) {
    std::deque<ClientEvent> events;
    for (const ClientEvent e : watch.readEvents()) events.push_back(e);
    std::string forNewClient;
    while (!events.empty()) {
        const ClientEvent event = events.front();
        events.pop_front();
        if (event == ClientEvent::Opened) {
            port.discardUnread();  // nothing stale for the new client
            modem.portOpened(clock.now());
            continue;
        }
        if (!contains(events, ClientEvent::Opened)) {
            // (Not when the port is open again: the exclusive mode may be the new client's.)
            port.releaseExclusive();
            std::string bytes = readWaiting(port);
            // Read the events again: only if nobody opened the port meanwhile are the bytes
            // surely the closing client's.
            for (const ClientEvent e : watch.readEvents()) events.push_back(e);
            if (contains(events, ClientEvent::Opened)) forNewClient += bytes;
            else if (!bytes.empty()) modem.receive(bytes, clock.now());
        }
        modem.portClosed(clock.now());
        port.discardUnread();
    }
    if (!forNewClient.empty()) modem.receive(forNewClient, clock.now());
}

// Reads one chunk from the master; false when the master reports a hang-up. One chunk at a
// time, so that opens and closes are looked at between chunks: a client that answers every reply
// at once must not keep the loop reading past its own close and reopen.
bool readChunk(Modem& modem, PtyPort& port, const SteadyClock& clock) {
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(port.masterFd(), buffer, sizeof buffer);
        if (n > 0) {
            modem.receive(std::string_view(buffer, static_cast<size_t>(n)), clock.now());
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && errno == EAGAIN;  // otherwise EIO: no slave open (not while we hold it)
    }
}

// Every datagram waiting on the link's socket.
void readDatagrams(LinkSide& link, const SteadyClock& clock) {
    while (auto datagram = link.transport.receive()) link.service.receive(datagram->bytes, datagram->from, clock.now());
}

}  // namespace

void runServer(Modem& modem, PtyPort& port, ClientWatch& watch, LinkSide link, int stopFd, const SteadyClock& clock) {
    for (;;) {
        Millis wait = kIdleWake;
        for (const auto deadline : {modem.nextDeadline(), link.service.nextDeadline()}) {
            if (deadline) wait = std::clamp(*deadline - clock.now(), Millis{0}, wait);
        }
        pollfd fds[4] = {
            {stopFd, POLLIN, 0},
            {port.masterFd(), static_cast<short>(POLLIN | (port.hasPending() ? POLLOUT : 0)), 0},
            {watch.fd(), POLLIN, 0},           // a negative fd is skipped by poll
            {link.transport.fd(), POLLIN, 0},  // closed (-1) while no CDPD call is up
        };
        const int ready = ::poll(fds, 4, static_cast<int>(wait.count()));
        if (ready < 0 && errno != EINTR) return;
        if (fds[0].revents) return;
        // Open and close events first: data that follows a reopen belongs to the new client.
        handleClientEvents(modem, port, watch, clock);
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            if (!readChunk(modem, port, clock)) ::usleep(50'000);
        }
        if (fds[3].revents & POLLIN) readDatagrams(link, clock);
        modem.advance(clock.now());
        link.service.advance(clock.now());
        port.flushPending();
    }
}

}  // namespace modemsim

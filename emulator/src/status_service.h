// The link side of the modem: while a CDPD call is up it answers the status protocol
// (status_protocol.h, status_catalogue.h) and echo requests (echo_datagram.h) on its own UDP
// socket, published for the computer in the installation root, and sends reports while reports
// are on. It hears about calls through the modem's CallHook; a call in another mode, or a call
// that ends (ATH, DTR drop, the port closing, the process ending), leaves it silent with its
// socket closed and the notice withdrawn.
//
// Replies go to the address the request came from; reports go to the address of the last status
// request (echo requests come from sockets of their own). The scenario's link rules, silences and
// report settings shape what is answered; every delay is scaled by the time scale.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "call_hook.h"
#include "cdpd_radio.h"
#include "link_transport.h"
#include "scenario.h"
#include "status_catalogue.h"
#include "status_protocol.h"
#include "transcript.h"

namespace modemsim {

class Modem;

// Transcript kinds of datagrams; the number after the kind is the other end's UDP port.
inline constexpr std::string_view kUdpIn = "udp-rx";
inline constexpr std::string_view kUdpOut = "udp-tx";
inline constexpr std::string_view kUdpDropped = "udp-drop";  // due, but not sent (silence, call ended)

// TTL of the carrier network's echo replies.
inline constexpr uint8_t kEchoReplyTtl = 58;

class StatusService : public CallHook {
public:
    StatusService(Modem& modem, const Scenario& scenario, double timeScale, LinkTransport& transport,
                  EndpointNotice& notice);

    void setTranscript(Transcript* transcript) { transcript_ = transcript; }

    void connected(const CallInfo& call, Millis now) override;
    void hungUp(const CallInfo& call, Millis now) override;
    // Ends the service as the process ends.
    void shutDown(Millis now);

    void receive(std::string_view bytes, const Peer& from, Millis now);
    void advance(Millis now);
    std::optional<Millis> nextDeadline() const;

    bool active() const { return active_; }
    bool reportsOn() const { return reportsOn_; }
    const CdpdRadio& radio() const { return radio_; }

private:
    struct Outgoing {
        Millis due;
        Peer to;
        std::string bytes;
        uint32_t echoBytes = 0;  // an echo reply: user data that crossed the air both ways
    };

    void stop(Millis now, std::string_view why);
    void handleStatus(std::string_view bytes, const Peer& from, Millis now);
    void handleEcho(std::string_view bytes, const Peer& from, Millis now);
    StatusDatagram execute(const StatusDatagram& request, Millis now, Notices& notices);
    void dispatch(const Notices& notices, Millis now);
    void report(uint8_t msgId, std::string payload, Millis now);
    void queue(Millis due, const Peer& to, std::string bytes, uint32_t echoBytes = 0);
    void flush(Millis now);
    bool silentAt(Millis now) const;
    const DatagramRule* matchRule(DatagramKind kind, std::optional<uint8_t> msgId);
    RadioAccount account() const;
    void changeSettings(const std::function<void(ModemSettings&)>& change, Millis now);
    Millis scaledBy(Millis d) const { return scaled(d, timeScale_); }
    void note(Millis now, std::string_view text);
    void record(Millis now, std::string_view kind, int port, std::string_view bytes);

    Modem& modem_;
    LinkBehaviour link_;
    double timeScale_;
    LinkTransport& transport_;
    EndpointNotice& notice_;
    Transcript* transcript_ = nullptr;
    CdpdRadio radio_;

    bool active_ = false;
    Millis callStart_{0};
    bool reportsOn_ = false;
    std::optional<Millis> reportsOffDue_;
    std::optional<Peer> reportPeer_;
    bool wirelineRequested_ = false;
    std::deque<Outgoing> output_;  // by due time; equal times in the order queued
    std::vector<int> ruleUses_;
};

}  // namespace modemsim

// The wizard's side of the status protocol during its CDPD test: the link, the decoded status, and
// the request schedule that asks for what has not been answered yet.
//
// WizardRequestSchedule keeps four marks of replies still awaited (EID, version, radio state,
// registration state) and says what to send on each poll tick. WizardStatusReceiver joins it to a
// ModemLink and a ModemStatus.
//
// Threads: the test's worker thread opens and closes the receiver and reads the status, while
// the page's timer ticks and datagram notices run on the interface thread. The receiver therefore
// guards the status with a lock (the worker reads a copy, Snapshot) and serialises the link's
// calls, so that a Close on the worker never races a Receive on the interface thread.
#pragma once

#include <mutex>
#include <vector>

#include "modemlink/modem_link.h"
#include "modemlink/modem_status.h"

enum class WizardReport { Eid, Version, RadioState, Registration };

class WizardRequestSchedule {
public:
    // Link opened: every reply is awaited again.
    void Reset();
    // A decoded message clears its mark (MOB_EID, MOB_VERSION, MOB_RRM_STATE, MOB_SN_STATE; the
    // others clear none).
    void Decoded(int msgId);
    bool Awaiting(WizardReport report) const;
    // The requests of one tick, in order: get MOB_EID while the EID is awaited; get MOB_VERSION
    // while the version is awaited; reports on while the radio or registration state is awaited;
    // gets of MOB_TEMPERATURE and MOB_BLER while the channel is in service.
    std::vector<StatusRequest> TickRequests(int channelState) const;

private:
    bool eid_ = false;
    bool version_ = false;
    bool radio_ = false;
    bool registration_ = false;
};

class WizardStatusReceiver {
public:
    // registered = false; Open the link (no window, the given local port); on success send
    // reports on and await all four replies. False when the link cannot be opened.
    bool Open(WORD localPort = kLinkPort);
    // Notices of waiting datagrams go to the test page (message 1025).
    bool Attach(HWND window, UINT message = WM_MODEM_DATAGRAM);
    // Message 1025: receive one datagram (waiting at most 1 second) and decode it with the
    // wizard's rules. Returns the message handled or kNothingHandled.
    int OnDatagram();
    // Timer tick: sends the schedule's requests.
    void Tick();
    void Close();

    ModemStatus Snapshot() const;
    bool Awaiting(WizardReport report) const;

private:
    mutable std::mutex statusMutex_;   // status_ and schedule_
    std::mutex linkMutex_;             // every call of link_
    ModemLink link_;
    ModemStatus status_;
    WizardRequestSchedule schedule_;
};

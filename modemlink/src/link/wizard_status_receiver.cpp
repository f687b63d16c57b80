#include "modemlink/wizard_status_receiver.h"

#include "modemlink/status_decoder.h"
#include "modemlink/status_requests.h"

void WizardRequestSchedule::Reset() { eid_ = version_ = radio_ = registration_ = true; }

void WizardRequestSchedule::Decoded(int msgId) {
    switch (msgId) {
    case MOB_EID: eid_ = false; break;
    case MOB_VERSION: version_ = false; break;
    case MOB_RRM_STATE: radio_ = false; break;
    case MOB_SN_STATE: registration_ = false; break;
    default: break;
    }
}

bool WizardRequestSchedule::Awaiting(WizardReport report) const {
    switch (report) {
    case WizardReport::Eid: return eid_;
    case WizardReport::Version: return version_;
    case WizardReport::RadioState: return radio_;
    case WizardReport::Registration: return registration_;
    }
    return false;
}

std::vector<StatusRequest> WizardRequestSchedule::TickRequests(int channelState) const {
    std::vector<StatusRequest> requests;
    if (eid_) requests.push_back(BuildGet(MOB_EID));
    if (version_) requests.push_back(BuildGet(MOB_VERSION));
    if (radio_ || registration_) requests.push_back(BuildReportsRequest(true));
    if (channelState == kChannelInService) {
        requests.push_back(BuildGet(MOB_TEMPERATURE));
        requests.push_back(BuildGet(MOB_BLER));
    }
    return requests;
}

bool WizardStatusReceiver::Open(WORD localPort) {
    {
        std::lock_guard lock(statusMutex_);
        status_.registered = false;
    }
    {
        std::lock_guard lock(linkMutex_);
        if (!link_.Open(nullptr, localPort)) return false;
        link_.Send(BuildReportsRequest(true));
    }
    std::lock_guard lock(statusMutex_);
    schedule_.Reset();
    return true;
}

bool WizardStatusReceiver::Attach(HWND window, UINT message) {
    std::lock_guard lock(linkMutex_);
    return link_.Attach(window, message);
}

int WizardStatusReceiver::OnDatagram() {
    BYTE buffer[kLinkBufferSize];
    int length;
    {
        std::lock_guard lock(linkMutex_);
        length = link_.Receive(buffer, sizeof buffer, kWizardReceiveWaitSeconds);
    }
    if (length <= 0) return kNothingHandled;
    std::lock_guard lock(statusMutex_);
    int handled = Decode(buffer, length, status_, DecodeRules::Wizard);
    if (handled != kNothingHandled) schedule_.Decoded(handled);
    return handled;
}

void WizardStatusReceiver::Tick() {
    std::vector<StatusRequest> requests;
    {
        std::lock_guard lock(statusMutex_);
        requests = schedule_.TickRequests(status_.channelState);
    }
    std::lock_guard lock(linkMutex_);
    for (const StatusRequest& request : requests) link_.Send(request);
}

void WizardStatusReceiver::Close() {
    std::lock_guard lock(linkMutex_);
    link_.Close();
}

ModemStatus WizardStatusReceiver::Snapshot() const {
    std::lock_guard lock(statusMutex_);
    return status_;
}

bool WizardStatusReceiver::Awaiting(WizardReport report) const {
    std::lock_guard lock(statusMutex_);
    return schedule_.Awaiting(report);
}

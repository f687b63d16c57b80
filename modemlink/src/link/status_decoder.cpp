// The three programs' header checks and Decode.
#include "modemlink/status_decoder.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr BYTE kCatalogue[] = {
    MOB_VERSION, MOB_EID,         MOB_REPORTS, MOB_MODE,      MOB_COUNTERS, MOB_ACQ_PREF,    MOB_SPNI_LIST,
    MOB_RRM_STATE, MOB_RSSI,      MOB_TEMPERATURE, MOB_BLER,  MOB_POWER_CFG, MOB_SN_STATE,   MOB_TRAFFIC,
    MOB_NEI_LIST, MOB_ACCOUNT,    MOB_REMOTE_CFG, MOB_AUTO_REG, MOB_CARD_STATE,
};

// The only messages the wizard decodes.
constexpr BYTE kWizardMessages[] = {MOB_VERSION, MOB_EID, MOB_RRM_STATE, MOB_RSSI, MOB_SN_STATE, MOB_TRAFFIC};

// The gets whose replies the configuration tool reads into its record.
constexpr BYTE kToolkitGets[] = {MOB_EID,      MOB_ACQ_PREF, MOB_SPNI_LIST, MOB_POWER_CFG,
                                 MOB_NEI_LIST, MOB_ACCOUNT,  MOB_REMOTE_CFG};

template <size_t N>
bool Holds(const BYTE (&ids)[N], BYTE msgId) {
    return std::find(std::begin(ids), std::end(ids), msgId) != std::end(ids);
}

bool IsReplyOrReport(BYTE op) { return op == OP_GET_REPLY || op == OP_REPORT; }

}  // namespace

bool IsCatalogueMessage(BYTE msgId) { return Holds(kCatalogue, msgId); }

MonitorVerdict CheckMonitorHeader(const BYTE* datagram, int length) {
    auto header = ReadHeader(datagram, length);
    if (!header) return MonitorVerdict::Drop;
    if (header->status != kStatusDone && header->status != kStatusRefused) return MonitorVerdict::Drop;
    if (!IsReplyOrReport(header->op)) return MonitorVerdict::Drop;
    return header->status == kStatusDone ? MonitorVerdict::Decode : MonitorVerdict::Refused;
}

bool CheckWizardHeader(const BYTE* datagram, int length) {
    auto header = ReadHeader(datagram, length);
    return header && IsReplyOrReport(header->op) && header->status == kStatusDone &&
           Holds(kWizardMessages, header->msgId);
}

ToolkitReply CheckToolkitReply(const BYTE* datagram, int length) {
    auto header = ReadHeader(datagram, length);
    if (!header) return ToolkitReply::NotAnAnswer;
    if (header->status != kStatusDone) return ToolkitReply::Failed;
    if (header->op == OP_SET_REPLY) return ToolkitReply::SetAnswered;
    if (header->op == OP_GET_REPLY && Holds(kToolkitGets, header->msgId)) return ToolkitReply::GetAnswered;
    return ToolkitReply::NotAnAnswer;
}

int Decode(const BYTE* datagram, int length, ModemStatus& status, DecodeRules rules) {
    if (rules == DecodeRules::Wizard) {
        if (!CheckWizardHeader(datagram, length)) return kNothingHandled;
    } else {
        switch (CheckMonitorHeader(datagram, length)) {
        case MonitorVerdict::Drop: return kNothingHandled;
        case MonitorVerdict::Refused: return kRefusedReplyEvent;
        case MonitorVerdict::Decode: break;
        }
    }
    BYTE msgId = datagram[1];
    if (!IsCatalogueMessage(msgId)) return kUnknownMessageEvent;   // monitor only: the wizard's ids are known
    ApplyStatusMessage(msgId, PayloadView::OfDatagram(datagram, length), status);
    return msgId;
}

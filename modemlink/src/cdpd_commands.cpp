#include "modemlink/cdpd_commands.h"

#include <algorithm>
#include <string>

#include "modemlink/at_command_texts.h"
#include "modemlink/register_commands.h"
#include "modemlink/reply_parsers.h"
#include "text_format.h"
#include "win32.h"

using namespace mdm;

namespace {

std::string copyReply(const MdmAtCmd& channel) {
    char reply[kReplyCopySize];
    channel.getResponse(reply, sizeof reply);
    return reply;
}

int linkProtocol(bool ppp) { return ppp ? kLinkPpp : kLinkSlip; }

}  // namespace

void setCdpdBaudRate(CdpdCommandGroup& group, DWORD rate) { group.baudRate = rate; }

void closeCdpd(CdpdCommandGroup& group) {
    Sleep(kCdpdPauseMs);
    group.channel.close();
    Sleep(kCloseSettleMs);
}

int openCdpd(CdpdCommandGroup& group, CdpdAccount& account, ProgressSink* progress, const char* portName,
             bool trace, bool ppp) {
    MdmAtCmd& channel = group.channel;
    if (!channel.open(portName, trace, group.baudRate)) return kMsgCannotOpenPort;
    reportProgress(progress, progress::kOpenCdpdOpened);
    Sleep(kCdpdPauseMs);
    channel.command(kCmdAt, kTimeoutAt);
    reportProgress(progress, progress::kOpenCdpdAtDone);
    if (!setCdpdMode(channel)) {
        closeCdpd(group);
        return kMsgCdpdModeRefused;
    }
    Sleep(kCdpdPauseMs);
    reportProgress(progress, progress::kOpenCdpdModeSet);
    channel.command(kCmdEchoOffVerbose, kTimeoutCommand);
    Sleep(kCdpdPauseMs);
    reportProgress(progress, progress::kOpenCdpdEchoOff);
    setRegister(channel, kRegLinkProtocol, linkProtocol(ppp));
    Sleep(kCdpdPauseMs);
    reportProgress(progress, progress::kOpenCdpdProtocolSet);
    // The EID is parsed from whatever arrived, also when the command failed.
    channel.command(kCmdReadEid, kTimeoutCommand);
    account.setEid(parseEidReply(copyReply(channel)).c_str());
    Sleep(kCdpdPauseMs);
    reportProgress(progress, progress::kOpenCdpdEidRead);
    account.activeAccount = queryRegister(channel, kRegActiveNei);
    Sleep(kCdpdPauseMs);
    return 1;
}

int prepareCdpd(CdpdCommandGroup& group, const CdpdAccount&, const char* portName, bool trace, bool ppp) {
    MdmAtCmd& channel = group.channel;
    if (!channel.open(portName, trace, group.baudRate)) return kMsgCannotOpenPort;
    Sleep(kCdpdPauseMs);
    channel.command(kCmdAt, kTimeoutAt);
    if (!setCdpdMode(channel)) {
        closeCdpd(group);
        return kMsgCdpdModeRefused;
    }
    Sleep(kCdpdPauseMs);
    channel.command(kCmdEchoOffVerbose, kTimeoutCommand);
    Sleep(kCdpdPauseMs);
    setRegister(channel, kRegLinkProtocol, linkProtocol(ppp));
    Sleep(kCdpdPauseMs);
    return 1;
}

int readNei(CdpdCommandGroup& group, CdpdAccount& account, ProgressSink* progress, const char* portName,
            bool trace, bool ppp) {
    int opened = openCdpd(group, account, progress, portName, trace, ppp);
    if (opened != 1) return opened;
    MdmAtCmd& channel = group.channel;
    reportProgress(progress, progress::kReadNeiStart);
    channel.command(kCmdReadNei, kTimeoutCommand);
    std::string reply = copyReply(channel);
    Sleep(kCdpdPauseMs);
    // Parsed straight into the active account's slot: bytes accepted before a bad part stay.
    BYTE address[4] = {};
    if (account.getNei(account.activeAccount, address)) {
        parseNeiReply(reply, address);
        account.setNei(account.activeAccount, address);
    }
    reportProgress(progress, progress::kReadNeiAddressRead);
    int side = queryRegister(channel, kRegSidePreference);
    if (side < kSideMin || side > kSideMax) side = kSideMin;
    account.sidePreference = static_cast<uint16_t>(side);
    Sleep(kCdpdPauseMs);
    reportProgress(progress, progress::kReadNeiSideRead);
    channel.command(kCmdStoreProfile, kTimeoutCommand);
    Sleep(kCdpdPauseMs);
    closeCdpd(group);
    return 1;
}

int writeNei(CdpdCommandGroup& group, const CdpdAccount& account, const char* portName, bool trace, bool ppp) {
    int prepared = prepareCdpd(group, account, portName, trace, ppp);
    if (prepared != 1) return prepared;
    MdmAtCmd& channel = group.channel;
    BYTE address[4] = {};
    // Without a valid account index the record holds no address for the modem's current NEI:
    // writing one would overwrite it with 0.0.0.0, so nothing is sent.
    if (account.getNei(account.activeAccount, address)) {
        std::string text = formatText(kFmtWriteNei, address[0], address[1], address[2], address[3]);
        text.resize(std::min(text.size(), static_cast<size_t>(kNeiCommandCopyChars)));
        channel.command(text.c_str(), kTimeoutCommand);
    }
    Sleep(kCdpdPauseMs);
    setRegister(channel, kRegSidePreference, account.sidePreference);
    Sleep(kCdpdPauseMs);
    channel.command(kCmdStoreProfile, kTimeoutCommand);
    Sleep(kCdpdPauseMs);
    Sleep(kCdpdPauseMs);
    setRegister(channel, kRegNeiSlotZero, static_cast<int32_t>(account.slotZeroValue()));
    Sleep(kCdpdPauseMs);
    channel.close();
    return 1;
}

#include "modemlink/csc_commands.h"

#include <mutex>

#include "modemlink/at_command_texts.h"
#include "modemlink/modem_constants.h"
#include "modemlink/register_commands.h"
#include "modemlink/reply_framing.h"
#include "modemlink/reply_parsers.h"
#include "text_format.h"
#include "win32.h"

using namespace mdm;

namespace {

// The CSC monitor's About box reads the ESN on its interface thread while the polling thread
// may be reading it again: guard it.
std::mutex& esnMutex() {
    static std::mutex m;
    return m;
}
std::string& lastEsn() {
    static std::string esn;
    return esn;
}

bool isWizard(const MdmAtCmd& channel) { return channel.build() == ChannelBuild::Zurazed; }

std::string copyReply(const MdmAtCmd& channel) {
    char reply[kReplyCopySize];
    channel.getResponse(reply, sizeof reply);
    return reply;
}

std::string namWriteCommand(const NamRecord& record, int nam) {
    return formatText(kFmtWriteNam, record.phone(nam), record.systemId(nam), record.side(nam));
}

// Reads "AT+WPNAM?" into NAM `nam`: missing tokens keep their fields; the phone normalised.
void storeNamReply(const std::string& reply, NamRecord& record, int nam, bool systemIdAtLeastOne) {
    NamReply parsed = parseNamReply(reply);
    if (parsed.phone) record.setPhone(nam, parsed.phone->c_str());
    if (parsed.systemId) record.setSystemId(nam, systemIdAtLeastOne && *parsed.systemId < 1 ? 1 : *parsed.systemId);
    if (parsed.side) record.setSide(nam, *parsed.side);
    record.setPhone(nam, normalisePhoneNumber(record.phone(nam)).c_str());
}

}  // namespace

int cscOpen(MdmAtCmd& channel, const char* portName, bool trace) {
    if (!channel.open(portName, trace, kBaud19200)) return 0;
    if (!setCdpdMode(channel)) return 0;
    Sleep(kCscPauseMs);
    return 1;
}

int cscClose(MdmAtCmd& channel) {
    channel.close();
    return 1;
}

int prepareCsc(MdmAtCmd& channel) {
    if (isWizard(channel)) {
        Sleep(kCscPauseMs);
        if (!channel.command(kCmdAt, kTimeoutAt)) return 0;
        Sleep(kCscPauseMs);
    }
    if (!setCscMode(channel)) return 0;
    Sleep(kCscPauseMs);
    if (!channel.command(kCmdEchoOffVerbose, kTimeoutCommand)) return 0;
    Sleep(kCscPauseMs);
    return 1;
}

int readEsn(MdmAtCmd& channel, NamRecord& record) {
    if (isWizard(channel)) {
        if (!channel.command(kCmdAt, kTimeoutAt)) return 0;
        Sleep(kCscPauseMs);
    }
    if (!setCscMode(channel)) return 0;
    Sleep(kCscPauseMs);
    if (!channel.command(kCmdEchoOffVerbose, kTimeoutCommand)) return 0;
    Sleep(kCscPauseMs);
    if (!channel.command(kCmdReadEsn, kTimeoutCommand)) return 0;
    // The wizard has switched echo off and takes the first line as it is.
    std::string esn = parseEsnReply(copyReply(channel), !isWizard(channel));
    record.setEsn(esn.c_str());
    {
        std::lock_guard lock(esnMutex());
        lastEsn() = record.esn;
    }
    Sleep(kCscPauseMs);
    return 1;
}

std::string lastReadEsn() {
    std::lock_guard lock(esnMutex());
    return lastEsn();
}

int readNam(MdmAtCmd& channel, NamRecord& record, ProgressSink* progress) {
    if (!readEsn(channel, record)) return 0;
    reportProgress(progress, progress::kReadNamEsnDone);
    if (!channel.command(kCmdReadNam, kTimeoutCommand)) return 0;
    reportProgress(progress, progress::kReadNamNamDone);
    Sleep(kCscPauseMs);
    storeNamReply(copyReply(channel), record, 1, false);
    return 1;
}

int writeNam(MdmAtCmd& channel, const NamRecord& record) {
    if (!prepareCsc(channel)) return 0;
    std::string text = namWriteCommand(record, 1);
    if (!channel.command(text.c_str(), kTimeoutCommand)) return 0;
    copyReply(channel);
    Sleep(kNamWritePauseMs);
    return 1;
}

int readNams(MdmAtCmd& channel, NamRecord& record, ProgressSink* progress) {
    if (!readEsn(channel, record)) return 0;
    reportProgress(progress, progress::kReadNamsEsnDone);
    record.activeNam = queryRegister(channel, kRegActiveNam);
    Sleep(kNamSelectPauseMs);
    for (int nam = 1; nam <= NamRecord::kNamCount; ++nam) {
        if (!setRegister(channel, kRegActiveNam, nam)) continue;
        if (!channel.command(kCmdReadNam, kTimeoutCommand)) return 0;
        Sleep(kCscPauseMs);
        // The Toolkit keeps a system ID of at least 1.
        storeNamReply(copyReply(channel), record, nam, true);
    }
    reportProgress(progress, progress::kReadNamsLoopDone);
    setRegister(channel, kRegActiveNam, record.activeNam);
    reportProgress(progress, progress::kReadNamsDone);
    return 1;
}

int writeNams(MdmAtCmd& channel, const NamRecord& record, ProgressSink* progress) {
    if (!prepareCsc(channel)) return 0;
    reportProgress(progress, progress::kWriteNamsPrepared);
    for (int nam = 1; nam <= NamRecord::kNamCount; ++nam) {
        if (!setRegister(channel, kRegActiveNam, nam)) continue;
        std::string text = namWriteCommand(record, nam);
        channel.command(text.c_str(), kTimeoutCommand);
        Sleep(kCscPauseMs);
    }
    reportProgress(progress, progress::kWriteNamsLoopDone);
    if (!setRegister(channel, kRegActiveNam, record.activeNam)) return 0;
    Sleep(kCscPauseMs);
    reportProgress(progress, progress::kWriteNamsDone);
    return 1;
}

int readNamText(MdmAtCmd& channel, std::string& phone, std::string& systemId, std::string& side) {
    if (!channel.command(kCmdEchoOffVerbose, kTimeoutCommand)) return 0;
    Sleep(kCscPauseMs);
    if (!channel.command(kCmdReadNam, kTimeoutCommand)) return 0;
    Sleep(kCscPauseMs);
    NamTextReply parsed = parseNamTextReply(copyReply(channel));
    if (!parsed.phone || !parsed.systemId || !parsed.side) return 0;
    phone = *parsed.phone;
    systemId = *parsed.systemId;
    side = *parsed.side;
    return 1;
}

int readRssi(MdmAtCmd& channel, int& signal, int& state, int& service, int& channelNumber) {
    if (!channel.command(kCmdReadRssi, kTimeoutCommand)) return 0;
    Sleep(kCscPauseMs);
    RssiReply parsed = parseRssiReply(copyReply(channel));
    if (parsed.signal) signal = *parsed.signal;
    if (parsed.state) state = *parsed.state;
    if (parsed.service) service = *parsed.service;
    if (parsed.channel) channelNumber = *parsed.channel;
    return 1;
}

bool dialNumber(MdmAtCmd& channel, const char* number) {
    std::string text = formatText(kFmtDial, number ? number : "");
    if (!channel.send(text.c_str())) return false;
    if (!channel.waitResponse(kDialWaitMs, kDialMinReply)) {
        // No result yet: the call is on its way (the number rings).
        channel.send(kCmdHangUp);
        return true;
    }
    std::string reply = copyReply(channel);
    bool connected = replyIsConnect(reply);
    channel.send(kCmdHangUp);
    return connected;
}

#include "modemlink/modem_detection.h"

#include <cstring>
#include <string>

#include "modemlink/at_command_texts.h"
#include "modemlink/modem_constants.h"
#include "modemlink/modem_messages.h"
#include "modemlink/register_commands.h"
#include "modemlink/reply_parsers.h"
#include "text_format.h"
#include "win32.h"

using namespace mdm;

namespace {

void showStatus(StatusSink* status, int id, const char* argument = "") {
    if (status) status->showStatus(id, formatModemMessage(id, argument));
}

// Probes the open port at 19200 (first time-out as given), then 9600, then 38400, each after the
// escape sequence. Leaves the group's rate at the speed that answered; false when none did.
bool findSpeed(CdpdCommandGroup& group, DWORD firstTimeoutMs, ProgressSink* progress, int progress9600,
               int progress38400, bool absoluteProgress) {
    MdmAtCmd& channel = group.channel;
    if (channel.command(kCmdAt, firstTimeoutMs)) return true;
    struct Retry {
        DWORD rate;
        int progress;
    };
    const Retry retries[] = {{kBaud9600, progress9600}, {kBaud38400, progress38400}};
    for (const Retry& retry : retries) {
        group.baudRate = retry.rate;
        channel.setBaudRate(retry.rate);
        sendEscape(channel, kTimeoutEscapeInit);
        if (absoluteProgress) reportProgress(progress, retry.progress);
        if (channel.command(kCmdAt, kTimeoutAtRetry)) return true;
    }
    return false;
}

// A modem found at another speed is told to use 19200 (its answer is not looked at).
void switchTo19200(CdpdCommandGroup& group, DWORD& outBaud) {
    if (group.baudRate == kBaud19200) return;
    std::string text = formatText(kFmtSetSpeed, static_cast<int>(kBaud19200));
    group.channel.command(text.c_str(), kTimeoutSpeedSwitch);
    outBaud = kBaud19200;
    group.channel.setBaudRate(kBaud19200);
    group.baudRate = kBaud19200;
}

void copyPortName(char* out, int size, const char* name) {
    if (out && size > 0) lstrcpynA(out, name, size);
}

}  // namespace

int identifyModel(MdmAtCmd& channel, MODEM_TYPE type) {
    channel.command(kCmdIdentify, kTimeoutIdentify);
    char reply[kModelReplyCopySize];
    channel.getResponse(reply, sizeof reply);
    std::optional<std::string> line = parseModelLine(reply);
    if (!line) return 1;
    if (!isValidModemType(type)) return 0;
    const char* expected = expectedModelLineOf(type);
    return line->compare(0, std::strlen(expected), expected) == 0 ? 1 : 0;
}

int checkModemOnPort(CdpdCommandGroup& group, ProgressSink* progress, StatusSink* status, const char* portName,
                     MODEM_TYPE type, DWORD& outBaud, BYTE& outPppCapable, bool trace) {
    MdmAtCmd& channel = group.channel;
    group.baudRate = kBaud19200;
    bool slowStarter = type == MODEM_RV60 || type == MODEM_RV70 || type == MODEM_RV80;
    DWORD firstTimeout = slowStarter ? kTimeoutAt : kTimeoutAtDetectShort;

    showStatus(status, kStatusOpening, portName);
    reportProgress(progress, progress::kCheckOpening);
    if (!channel.open(portName, trace, kBaud19200)) return kMsgCannotOpenPort;

    sendEscape(channel, kTimeoutEscapeInit);
    reportProgress(progress, progress::kCheckEscapeSent);
    showStatus(status, kStatusCheckingPort);
    if (!findSpeed(group, firstTimeout, progress, progress::kCheckTrying9600, progress::kCheckTrying38400, true)) {
        showStatus(status, kStatusNoAnswer);
        channel.close();
        return kMsgNoAnswer;
    }
    showStatus(status, kStatusCommunicating);

    if (type == MODEM_KT45) {
        // Circuit-switched only: no CDPD mode, no link protocol, no speed switch.
        if (!identifyModel(channel, type)) {
            showStatus(status, kStatusNotConnected, portName);
            reportProgress(progress, progress::kCheckWrongModelKt45);
            channel.close();
            return kMsgWrongModel;
        }
        channel.close();
        return 1;
    }

    reportProgress(progress, progress::kCheckModeSwitching);
    if (!setCdpdMode(channel)) {
        channel.close();
        return kMsgCdpdModeRefused;
    }
    Sleep(kCdpdPauseMs);
    outPppCapable = setRegister(channel, kRegLinkProtocol, kLinkPpp) ? 1 : 0;
    reportProgress(progress, progress::kCheckProtocolSet);
    Sleep(kCdpdPauseMs);
    switchTo19200(group, outBaud);

    reportProgress(progress, progress::kCheckIdentifying);
    if (!identifyModel(channel, type)) {
        showStatus(status, kStatusNotConnected, portName);
        channel.close();
        return kMsgWrongModel;
    }
    showStatus(status, kStatusModemFound);
    reportProgress(progress, progress::kCheckFound);
    channel.close();
    return 1;
}

int autoDetectModem(CdpdCommandGroup& group, ProgressSink* progress, StatusSink* status, char* outPort,
                    int outPortSize, MODEM_TYPE type, DWORD& outBaud, BYTE& outPppCapable) {
    MdmAtCmd& channel = group.channel;
    reportProgress(progress, progress::kAutoStart);
    group.baudRate = kBaud19200;
    for (int number = kFirstComPort; number <= kLastComPort; ++number) {
        std::string portName = formatText("COM%d", number);
        group.baudRate = kBaud19200;
        showStatus(status, kStatusOpening, portName.c_str());
        advanceProgress(progress, progress::kAutoPerPort);
        if (!channel.open(portName.c_str(), false, kBaud19200)) continue;

        sendEscape(channel, kTimeoutEscapeInit);
        showStatus(status, kStatusCheckingPort);
        if (!findSpeed(group, kTimeoutAt, progress, 0, 0, false)) {
            channel.close();
            continue;
        }
        showStatus(status, kStatusCommunicating);
        switchTo19200(group, outBaud);

        if (type == MODEM_KT45) {
            if (!identifyModel(channel, type)) {
                channel.close();
                continue;
            }
            channel.close();
            showStatus(status, kStatusModemFound);
            copyPortName(outPort, outPortSize, portName.c_str());
            return 1;
        }

        advanceProgress(progress, progress::kAutoPerStep);
        if (!setCdpdMode(channel)) {
            channel.close();
            continue;
        }
        advanceProgress(progress, progress::kAutoPerStep);
        Sleep(kCdpdPauseMs);
        outPppCapable = setRegister(channel, kRegLinkProtocol, kLinkPpp) ? 1 : 0;
        if (!identifyModel(channel, type)) {
            showStatus(status, kStatusNotConnected, portName.c_str());
            channel.close();
            continue;
        }
        // The status line keeps " Communicating with modem...".
        advanceProgress(progress, progress::kAutoPerStep);
        copyPortName(outPort, outPortSize, portName.c_str());
        channel.close();
        return 1;
    }
    copyPortName(outPort, outPortSize, "");
    showStatus(status, kStatusNotConnected, kNoPortFound);
    reportProgress(progress, progress::kAutoNothingFound);
    return kMsgNotFoundOnAnyPort;
}

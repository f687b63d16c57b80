#include "modemlink/open_commands.h"

#include "modemlink/at_command_texts.h"
#include "modemlink/modem_constants.h"
#include "modemlink/register_commands.h"
#include "win32.h"

using namespace mdm;

int monitorOpen(MdmAtCmd& channel, const char* portName, bool trace, DWORD baudRate) {
    if (!channel.open(portName, trace, baudRate)) return 0;
    sendEscape(channel, kTimeoutEscapeMonitor);
    return channel.command(kCmdAt, kTimeoutAt);
}

int toolkitOpenInit(MdmAtCmd& channel, const char* portName) {
    if (!channel.open(portName, false, kBaud19200)) return 0;
    sendEscape(channel, kTimeoutEscapeInit);
    if (!channel.command(kCmdAt, kTimeoutAt)) return 0;
    Sleep(kToolkitPauseMs);
    channel.command(kCmdEchoOffVerbose, kTimeoutCommand);
    Sleep(kToolkitPauseMs);
    return 1;
}

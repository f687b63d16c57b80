#include "modemlink/register_commands.h"

#include "modemlink/at_command_texts.h"
#include "modemlink/modem_constants.h"
#include "modemlink/reply_parsers.h"
#include "text_format.h"

using namespace mdm;

int queryRegister(MdmAtCmd& channel, int reg) {
    std::string text = formatText(kFmtQueryRegister, reg);
    if (!channel.command(text.c_str(), kTimeoutCommand)) return kQueryRegisterFailed;
    char reply[kReplyCopySize];
    channel.getResponse(reply, sizeof reply);
    return parseRegisterReply(reply);
}

int setRegister(MdmAtCmd& channel, int reg, int value) {
    std::string text = formatText(kFmtSetRegister, reg, value);
    return channel.command(text.c_str(), kTimeoutCommand);
}

int setCdpdMode(MdmAtCmd& channel) { return setRegister(channel, kRegOperatingMode, kModeCdpd); }
int setCscMode(MdmAtCmd& channel) { return setRegister(channel, kRegOperatingMode, kModeCsc); }
int setWirelineMode(MdmAtCmd& channel) { return setRegister(channel, kRegOperatingMode, kModeWireline); }

void sendEscape(MdmAtCmd& channel, DWORD timeoutMs) { channel.command(kCmdEscape, timeoutMs); }

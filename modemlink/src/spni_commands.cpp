#include "modemlink/spni_commands.h"

#include <algorithm>
#include <string>

#include "modemlink/at_command_texts.h"
#include "modemlink/modem_constants.h"
#include "modemlink/register_commands.h"
#include "modemlink/reply_parsers.h"
#include "text_format.h"
#include "win32.h"

using namespace mdm;

int SpniSession::readSpni(MdmAtCmd& channel, SpniProfile& profile, uint32_t& powerOffMinutes, ProgressSink* progress) {
    Sleep(kToolkitPauseMs);
    if (!setCdpdMode(channel)) return 0;
    powerOffMinutes = static_cast<uint32_t>(queryRegister(channel, kRegPowerOffMinutes));
    Sleep(kToolkitPauseMs);
    channel.command(kCmdEchoOff, kTimeoutCommand);
    reportProgress(progress, progress::kSpniCommandsSent);
    channel.command(kCmdReadSpni, kTimeoutCommand);
    char reply[kReplyCopySize];
    channel.getResponse(reply, sizeof reply);
    Sleep(kToolkitPauseMs);
    SpniReply parsed = parseSpniReply(reply);
    listRead_ = parsed.listPresent;
    if (parsed.listPresent) {
        for (int i = 0; i < kSpniCount; ++i)
            if (parsed.values[i]) lastRead_[i] = *parsed.values[i];
        profile.present = 1;
        for (int i = 0; i < kSpniCount; ++i) profile.spni[i] = static_cast<uint32_t>(lastRead_[i]);
    }
    Sleep(kToolkitPauseMs);
    reportProgress(progress, progress::kSpniReadDone);
    return 1;
}

int SpniSession::writeSpni(MdmAtCmd& channel, const SpniProfile& profile, uint32_t powerOffMinutes,
                           ProgressSink* progress) {
    Sleep(kToolkitPauseMs);
    if (!setCdpdMode(channel)) return 0;
    setRegister(channel, kRegPowerOffMinutes, static_cast<int>(powerOffMinutes));
    Sleep(kToolkitPauseMs);
    reportProgress(progress, progress::kSpniCommandsSent);
    std::string text = profile.present
                           ? formatText(kFmtWriteSpni, static_cast<int>(profile.spni[0]), static_cast<int>(profile.spni[1]),
                                        static_cast<int>(profile.spni[2]), static_cast<int>(profile.spni[3]))
                           : std::string(kCmdClearSpni);
    text.resize(std::min(text.size(), static_cast<size_t>(kSpniCommandCopyChars)));
    channel.command(text.c_str(), kTimeoutCommand);
    listSent_ = profile.present != 0;
    return 1;
}

// "AT+WPRSSI": in CSC mode, SIGNAL,STATE,SERVICE,CHANNEL from the radio (radio.h); ERROR in any
// other mode.
#include "command_handlers.h"

namespace modemsim {

Step rssiCommand(const AtCommand& command, CommandContext& c, Outcome& outcome) {
    if (command.op != AtOp::Action || c.settings.reg46 != kModeCsc) return Step::Fail;
    const RssiReport r = c.radio.report(c.now);
    outcome.info.push_back({std::to_string(r.signal) + "," + std::to_string(r.state) + "," +
                            std::to_string(r.service) + "," + std::to_string(r.channel)});
    return Step::Continue;
}

}  // namespace modemsim

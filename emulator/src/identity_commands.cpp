// Identity: "ATI3" the model line followed by the firmware text, "ATI"/"ATI0" the model code,
// "AT+WVESN" the ESN line, "AT+WPEID" the equipment identifier (CDPD models).
#include "command_handlers.h"

namespace modemsim {

Step identityCommand(const AtCommand& command, CommandContext& c, Outcome& outcome) {
    if (command.name == "I") {
        if (command.arg == "3") {
            outcome.info.push_back({std::string(c.model.modelLine) + " " + std::string(kFirmwareText)});
            return Step::Continue;
        }
        if (command.arg.empty() || command.arg == "0") {
            outcome.info.push_back({std::string(c.model.code)});
            return Step::Continue;
        }
        return Step::Fail;
    }
    if (command.op != AtOp::Action) return Step::Fail;
    if (command.name == "+WVESN") {
        outcome.info.push_back({c.settings.esn});
        return Step::Continue;
    }
    if (!c.model.cdpd) return Step::Fail;
    outcome.info.push_back({c.settings.eid});  // +WPEID
    return Step::Continue;
}

}  // namespace modemsim
